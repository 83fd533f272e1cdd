// The Shader dialog and the "Shader.. " command that runs it on the front layout 21000.
#include "ShaderDialog.h"

#include "BaseDlg.h"
#include "CDataPTKC.h"
#include "CItemPTKC.h"
#include "CheckBox.h"
#include "DiskImage.h"
#include "EditText.h"
#include "EditWindow.h"
#include "FWAppColor.h"
#include "FWClipboard.h"
#include "FWDrawContext.h"
#include "FWDrawContextSavers.h"
#include "FWOpItem.h"
#include "FWOpMenu.h"
#include "FWProgrammerMessage.h"
#include "HostEvents.h"
#include "ImageBuffer.h"
#include "ListBox.h"
#include "MakeFWItemGhosted.h"
#include "Popup.h"
#include "PreorderTraversal.h"
#include "QuillformApp.h"
#include "RadioButtonSet.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

// Kept across runs of the dialog, since it is static. When true, the list shows every record,
// including the first three (OK, Cancel and the preview) and the inactive ones. The constructor
// sets the List Mode popup from it, and only the kListMode event changes it.
bool ShaderDialog::mShowAllControls = false;
// InterfaceShader clears this after its first notice about newly auto-named controls, so that
// notice is shown at most once per run of the program.
bool ShaderDialog::notifyItalic = true;

namespace {

// The resource type passed with each of kIconIDs to DiskImage::Acquire when the constructor loads
// the seven list icons.
constexpr uint32_t kPICT = FOUR_CHAR_CODE("PICT");
constexpr uint32_t kPopupMenuFlags = 128;

// Each table ends with a {0, nullptr} row, which rowCount and Type2Index stop at. A row's index is
// its popup row. In thePopupCustom the value of each row equals its index, so the chosen row and
// the custom type are the same number.
const CPMenu thePopupEdit[] = {{CItemPTKC::kREAL, "Signed Float"},
                               {CItemPTKC::kUREL, "Unsigned Float"},
                               {CItemPTKC::kSINT, "Signed Integer"},
                               {CItemPTKC::kUINT, "Unsigned Integer"},
                               {0, nullptr}};
const CPMenu thePopupBool[] = {{CItemPTKC::kBOOL, "Boolean"}, {0, nullptr}};
const CPMenu thePopupPopup[] = {{CItemPTKC::kPOPU, "Popup"}, {0, nullptr}};
const CPMenu thePopupColor[] = {{CItemPTKC::kCRGB, "Color (RGB)"}, {CItemPTKC::kARGB, "Color (ARGB)"}, {0, nullptr}};
const CPMenu thePopupCustom[] = {{0, "None"}, {1, "Memory Block"}, {2, "Graph"}, {3, "Gradient"}, {0, nullptr}};
// Shown when no single parameter is selected, or when the selected parameter's type is in no
// table.
const CPMenu thePopupNone[] = {{0, "None"}, {0, nullptr}};
// The tables a parameter's type is searched in, in this order.
const CPMenu* const theMenuCP[] = {thePopupEdit, thePopupBool, thePopupPopup, thePopupColor, thePopupCustom};

// Counts rows up to the null label, stopping at 100 as Type2Index does. For thePopupEdit the count
// is 4.
int32_t rowCount(const CPMenu* table)
{
    int32_t count = 0;
    while (count < 100 && table[count].mLabel != nullptr)
        ++count;
    return count;
}

// Why New Image takes no image: the reason it was refused, with its size and the limit it passed,
// or none on the clipboard.
std::string imageRefusalMessage(const FWImageRefusal* refusal)
{
    // Used when there is no clipboard image or the image carries no refusal, so the user is told
    // to place one.
    if (refusal == nullptr)
        return "Please place image to clipboard.\rThe recommended size is 127 x 127";
    // Starts empty, so a reason outside the three cases returns an empty message rather than stray
    // bytes.
    char text[160] = "";
    // Widened to long long so that the values match the %lld conversions.
    const long long width = refusal->width, height = refusal->height, limit = refusal->limit;
    switch (refusal->reason) {
    case FWImageRefusal::kPixels:
        std::snprintf(text, sizeof text, "The image is %lld x %lld pixels; at most %lld pixels can be taken.", width,
                      height, limit);
        break;
    case FWImageRefusal::kSide:
        std::snprintf(text, sizeof text, "The image is %lld x %lld pixels; at most %lld pixels a side can be taken.",
                      width, height, limit);
        break;
    case FWImageRefusal::kBytes:
        // limit >> 20 turns a byte count into whole MiB; for example, 67108864 bytes gives 64.
        std::snprintf(text, sizeof text, "The image is more than %lld MiB of data; at most %lld MiB can be taken.",
                      limit >> 20, limit >> 20);
        break;
    }
    return text;
}

// The first table holding the type, or null.
const CPMenu* tableOf(int32_t type)
{
    // Searches the tables in theMenuCP's order and returns the first that holds the type. A
    // parameter's popup therefore only offers types from the table its current type is in.
    for (const CPMenu* table : theMenuCP)
        if (CPMenu::Type2Index(table, type) >= 0)
            return table;
    return nullptr;
}

// An edit text's value type for a limited parameter's type.
FWString::Type valueTypeOf(uint32_t type)
{
    // kREAL, and any type not listed here, edits as a signed real.
    switch (type) {
    case CItemPTKC::kSINT:
        return FWString::kSignedInteger;
    case CItemPTKC::kUINT:
        return FWString::kUnsignedInteger;
    case CItemPTKC::kUREL:
        return FWString::kUnsignedReal;
    default:
        return FWString::kSignedReal;
    }
}

using NumberRange = BaseDlg::NumberRange;

// The bounds of a 32-bit signed integer, written as doubles so they can be compared with what
// ReadNumber produces.
constexpr double kLongLeast = -2147483648.0;
constexpr double kLongMost = 2147483647.0;
// Up to 2^24 a float holds every whole number, so the field shows again the number typed.
constexpr double kRealMost = 16777216.0;
// Whole numbers of 32 bits; those from 0 on.
constexpr NumberRange kLongRange = {false, kLongLeast, kLongMost};
constexpr NumberRange kNaturalRange = {false, 0, kLongMost};

// The range of a parameter's minimum and maximum, by its type: what its stored slot holds and the
// field shows back.
NumberRange limitRangeOf(uint32_t type)
{
    // For example, kSINT limits accept -2147483648 to 2147483647 and kUINT accepts 0 up. Float
    // limits stop at ±16777216, and kUREL starts at 0.
    switch (type) {
    case CItemPTKC::kSINT:
        return kLongRange;
    case CItemPTKC::kUINT:
        return kNaturalRange;
    case CItemPTKC::kUREL:
        return {true, 0, kRealMost};
    default:
        return {true, -kRealMost, kRealMost};
    }
}

// The slots of a parameter's default (its value), minimum and maximum.
constexpr int kValueSlot = 0, kMinimumSlot = 1, kMaximumSlot = 2;

// The parameter's default, minimum and maximum as numbers, in the slots its type uses.
std::array<double, 3> valueAndLimits(const CItemPTKC& item)
{
    // Reads each slot from mFloat or mLong by the item's type. A kSINT item whose mLong holds {5,
    // 0, 10} gives {5.0, 0.0, 10.0}.
    std::array<double, 3> slots{};
    for (int slot = 0; slot < 3; ++slot)
        slots[size_t(slot)] = CItemPTKC::IsFloatType(item.mType) ? double(item.mFloat[slot]) : double(item.mLong[slot]);
    return slots;
}

// A slot's number as the limit fields show it.
std::string shownNumber(const CItemPTKC& item, int slot)
{
    // Float types are formatted with the framework's floating-point precision; whole types are
    // formatted as they are.
    FWStr<63> text;
    if (CItemPTKC::IsFloatType(item.mType))
        text.Set(double(item.mFloat[slot]), 0, int16_t(FWString::GetFloatingPtPrecision()), false);
    else
        text.Set(item.mLong[slot]);
    return text.GetCString();
}

} // namespace

// Linear search that stops at the null label or after 100 rows. It returns the first row whose
// type matches, or -1. For example, Type2Index(thePopupColor, kARGB) is 1.
int32_t CPMenu::Type2Index(const CPMenu* table, int32_t type)
{
    for (int32_t i = 0; i < 100 && table[i].mLabel != nullptr; ++i)
        if (table[i].mType == type)
            return i;
    return -1;
}

// ---- Construction --------------------------------------------------------------------------

ShaderDialog::ShaderDialog(EditWindow* window, std::vector<RECOMPUTE_IDS::CItemInfo>& records)
    : mEditWindow(window), mData(window->GetShaderData()), mRecords(records)
{
    // Initialize must run before any view is read or set below, because it builds the dialog's
    // views from layout kLayoutID.
    const FWStr<31> title("Shader");
    SetName(&title, false);
    Initialize(window->GetDocument(), kLayoutID);
    // The icons are indexed as iconOf uses them: 0 to 3 for the plain kinds and 4 to 6 for custom
    // types 1 to 3. The destructor releases each one.
    for (int i = 0; i < 7; ++i)
        mIcons[i] = DiskImage::Acquire(kIconIDs[i], kPICT);
    for (RECOMPUTE_IDS::CItemInfo& record : mRecords)
        record.mItem = mData->GetItem(record.mView);

    // Radio button 0 means all parameters are counted; button 1 means the typed limit mParamLimit
    // is used.
    RadioButtonSet::GSetButton(this, kCountMode, mData->mAllParams ? 0 : 1, nullptr);
    InterfaceParamsCount();
    // The four tag bytes go into a five-byte buffer whose last byte stays zero. A zero inside the
    // tag therefore ends the text shown.
    char tag[5] = {};
    std::copy(mData->mTag, mData->mTag + 4, tag);
    const FWStr<4> tagText(tag);
    EditText::GSetString(this, kTag, &tagText, nullptr);
    EditText::GSetLong(this, kHeader, mData->mHeaderValue, nullptr);
    // The shown texts are recorded so that edited() can later tell typed changes from values left
    // as the dialog showed them.
    noteShown(kTag);
    noteShown(kHeader);
    CheckBox::GSetState(this, kMultiThread, mData->mMultiThread, nullptr);
    Popup::GSetItemSelected(this, kListMode, mShowAllControls ? 1 : 0, nullptr);
    ghost(kRemoveImage, !mData->HasNewImage());

    mList = dynamic_cast<ListBox*>(ViewMngr().GetView(kList));
    if (mList != nullptr) {
        mList->SetFlag(ListBox::kFlat | ListBox::kNoActiveColumn | ListBox::kNoVisibilityColumn |
                       ListBox::kNoLockColumn | ListBox::kNoHScrollArea);
        mList->ClearFlag(ListBox::kNoRowNumbers);
        mList->SetFlag(ListBox::kNoRename);
        if (!mList->HasVScroller())
            mList->AddVScroller();
    }
    // The list is filled before InterfaceParameter, which reads the list's selection. Since
    // nothing is selected yet, the parameter fields start ghosted.
    InterfaceFillList();
    InterfaceParameter();
    if (mList != nullptr && mList->First() != nullptr)
        mList->ScrollToNode(mList->First(), false);
}

// Releases each icon acquired in the constructor and clears its slot.
ShaderDialog::~ShaderDialog()
{
    for (DiskImage*& icon : mIcons) {
        DiskImage::Release(icon);
        icon = nullptr;
    }
}

void ShaderDialog::ghost(int32_t id, bool ghost)
{
    MakeFWItemGhosted(this, id, ghost);
}

// Records the field's current text under its id. edited() compares against this, so each call that
// sets a field's text is followed by noteShown.
void ShaderDialog::noteShown(int32_t id)
{
    EditText::GGetString(this, id, &mShownTexts[id]);
}

bool ShaderDialog::edited(int32_t id)
{
    FWStr<255> text;
    EditText::GGetString(this, id, &text);
    return !(text == mShownTexts[id]);
}

// ---- The list ------------------------------------------------------------------------------

void ShaderDialog::InterfaceFillList()
{
    // Each row's id is the record's position in mRecords, which is how GetSinglePTKC,
    // GetSelectedItems and ReorderItems map rows back to records.
    if (mList == nullptr)
        return;
    mList->KillAllItems();
    // Unless all controls are shown, the list starts at position 3, skipping the first three
    // records, and leaves out inactive records.
    for (size_t position = mShowAllControls ? 0 : 3; position < mRecords.size(); ++position) {
        if (!mShowAllControls && !mRecords[position].ActivePTKC())
            continue;
        FWStr<255> name;
        const ImageBuffer* icon = nullptr;
        bool italic = false;
        GetItemTextIcon(long(position), name, icon, &italic);
        ListBoxItem* row = mList->AddLast(name, long(position), icon);
        if (italic)
            row->SetTextFlags(2);
    }
}

// Index 0 is for float and integer types, 1 for kBOOL, 2 for kPOPU and 3 for colors. Custom types
// 1 to 3 map to 3 + type, so type 2 gives index 5. Any other custom value sets known to false.
// Other types give no icon while known stays true.
const ImageBuffer* ShaderDialog::iconOf(const CItemPTKC& item, bool& known) const
{
    known = true;
    int index = -1;
    if (CItemPTKC::IsFloatType(item.mType) || item.mType == CItemPTKC::kSINT || item.mType == CItemPTKC::kUINT)
        index = 0;
    else if (item.mType == CItemPTKC::kBOOL)
        index = 1;
    else if (item.mType == CItemPTKC::kPOPU)
        index = 2;
    else if (CItemPTKC::IsColorType(item.mType))
        index = 3;
    else if (item.mType == CItemPTKC::kCUST && item.mLong[0] >= 1 && item.mLong[0] <= 3)
        index = 3 + item.mLong[0];
    else if (item.mType == CItemPTKC::kCUST)
        known = false;
    return index >= 0 ? mIcons[index] : nullptr;
}

// The record's own name is the fallback. The first three positions, records without an item and
// inactive items keep it with no icon, and so does an unknown custom type. Otherwise the item's
// name is used, shown in italic when it was auto-named.
void ShaderDialog::GetItemTextIcon(long position, FWStr<255>& name, const ImageBuffer*& icon, bool* italic)
{
    icon = nullptr;
    if (italic != nullptr)
        *italic = false;
    if (position < 0 || size_t(position) >= mRecords.size())
        return;
    const RECOMPUTE_IDS::CItemInfo& record = mRecords[size_t(position)];
    name = record.GetName();
    const CItemPTKC* item = record.mItem;
    if (position < 3 || item == nullptr || !item->IsActive())
        return;
    bool known = true;
    icon = iconOf(*item, known);
    if (!known)
        return;
    name = item->GetName();
    if (italic != nullptr)
        *italic = item->mAutoName;
}

// Rereads the name, icon and italic flag of the single selected row after a rename or a type
// change, then redraws only that row.
void ShaderDialog::RefreshSelectedItem()
{
    ListBoxItem* row = mList != nullptr ? mList->SingleSelectedItem() : nullptr;
    if (row == nullptr)
        return;
    FWStr<255> name;
    const ImageBuffer* icon = nullptr;
    bool italic = false;
    GetItemTextIcon(row->ID(), name, icon, &italic);
    row->Viewable_SetName(name);
    row->Viewable_SetIcon(icon);
    row->SetTextFlags(italic ? 2 : 0);
    mList->InvalNode(row);
}

// Null when the list does not have exactly one row selected, when the row's id is out of range, or
// when the row is the preview's record.
CItemPTKC* ShaderDialog::GetSinglePTKC()
{
    ListBoxItem* row = mList != nullptr ? mList->SingleSelectedItem() : nullptr;
    if (row == nullptr || row->ID() < 0 || size_t(row->ID()) >= mRecords.size())
        return nullptr;
    const RECOMPUTE_IDS::CItemInfo& record = mRecords[size_t(row->ID())];
    if (record.mView->ID() == CDataPTKC::kPreviewID)
        return nullptr;
    return record.mItem;
}

// Collects the view of every selected row so the edit window can show the same selection.
void ShaderDialog::GetSelectedItems(std::vector<FWView*>& views)
{
    views.clear();
    if (mList == nullptr)
        return;
    for (ListBoxItem* row = mList->First(); row != nullptr; row = mList->Next())
        if (row->Viewable_NodeSelected() && row->ID() >= 0 && size_t(row->ID()) < mRecords.size())
            views.push_back(mRecords[size_t(row->ID())].mView);
}

// Only matters when all controls are shown. After a drag, the rows with ids 0, 1 and 2 are put
// back at the top in ascending order. For example, rows [5, 0, 1, 2, 7] become [0, 1, 2, 5, 7].
void ShaderDialog::InterfaceReorder()
{
    if (!mShowAllControls || mList == nullptr)
        return;
    bool inPlace = true;
    for (long i = 0; i < 3; ++i) {
        ListBoxItem* row = mList->Item(i);
        inPlace = inPlace && row != nullptr && row->ID() == i;
    }
    if (inPlace)
        return;
    std::vector<long> fixed;
    // The index only advances when a row is kept, because RemoveItem shifts the following rows up.
    for (long index = 0; index < mList->ListSize() && fixed.size() < 3;) {
        const long id = mList->Item(index)->ID();
        if (id >= 0 && id <= 2) {
            fixed.push_back(id);
            mList->RemoveItem(index);
        } else {
            ++index;
        }
    }
    std::sort(fixed.begin(), fixed.end());
    for (size_t i = 0; i < fixed.size(); ++i) {
        FWStr<255> name;
        const ImageBuffer* icon = nullptr;
        GetItemTextIcon(fixed[i], name, icon, nullptr);
        mList->InsertItem(long(i), fixed[i], name, icon);
    }
    mList->Inval();
}

void ShaderDialog::ReorderItems()
{
    if (mList == nullptr)
        return;
    // OK, Cancel and the preview first unless the list shows them, then the list's rows in their
    // order, then every record the list does not show, in its order: each record exactly once.
    std::vector<RECOMPUTE_IDS::CItemInfo> ordered;
    // The taken flags make each position enter ordered at most once, even when the list and the
    // final sweep both name it.
    std::vector<bool> taken(mRecords.size(), false);
    const auto take = [&](size_t position) {
        if (position < mRecords.size() && !taken[position]) {
            taken[position] = true;
            ordered.push_back(mRecords[position]);
        }
    };
    // In the filtered view the first three records are not listed, so they are placed first here
    // to stay in front.
    if (!mShowAllControls)
        for (size_t position = 0; position < 3; ++position)
            take(position);
    for (ListBoxItem* row = mList->First(); row != nullptr; row = mList->Next())
        if (row->ID() >= 0)
            take(size_t(row->ID()));
    for (size_t position = 0; position < mRecords.size(); ++position)
        take(position);
    // After this, positions in mRecords no longer match the list's row ids, so the list must be
    // refilled before its rows are used again.
    mRecords = ordered;
}

// ---- The parameter's fields ------------------------------------------------------------------

void ShaderDialog::InterfaceParameter()
{
    // The type popup is ghosted when no single parameter is selected. The popup and fields are
    // then refilled for the selected parameter, or for none.
    CItemPTKC* item = GetSinglePTKC();
    ghost(kType, item == nullptr);
    SetParamPopup(item);
    InterfaceParamType(item);
}

// A parameter that can be custom gets the custom table, with its custom type's row, or row 0 when
// the type is not found. Any other parameter gets the first table holding its type, and
// thePopupNone when no table does.
void ShaderDialog::SetParamPopup(CItemPTKC* item)
{
    if (item == nullptr) {
        FillParamPopup(thePopupNone, 0);
        return;
    }
    if (item->CanBeCustom()) {
        FillParamPopup(thePopupCustom, std::max(CPMenu::Type2Index(thePopupCustom, item->GetCustomType()), 0));
        return;
    }
    if (const CPMenu* table = tableOf(int32_t(item->mType))) {
        FillParamPopup(table, CPMenu::Type2Index(table, int32_t(item->mType)));
        return;
    }
    FillParamPopup(thePopupNone, 0);
}

// Builds a new menu from the table on every call, with each row's id equal to its index, and
// selects the given row.
void ShaderDialog::FillParamPopup(const CPMenu* table, long row)
{
    auto* popup = dynamic_cast<Popup*>(ViewMngr().GetView(kType));
    if (popup == nullptr)
        return;
    auto* menu = new FWOpMenu("", 0, kPopupMenuFlags, 0, 0, nullptr, nullptr, nullptr, nullptr, 0);
    const int32_t count = rowCount(table);
    for (int32_t i = 0; i < count; ++i)
        menu->AppendChild(new FWOpItem(table[i].mLabel, i, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0));
    popup->SetPopupMenu(menu, true);
    popup->SetItemSelected(int(row));
    popup->Inval();
}

// Returns true only when the item was changed. For a custom-capable item, the row becomes its
// custom type. Picking row 0 when GetCustomType() is 0 but mType is not 0 still counts as a
// change, because (row == 0) == (mType == 0) is then false. Other items change type only within
// the table of their current type.
bool ShaderDialog::GetParamType(CItemPTKC* item, long row)
{
    if (item == nullptr || row < 0)
        return false;
    if (item->CanBeCustom()) {
        if (row >= rowCount(thePopupCustom) || (row == item->GetCustomType() && (row == 0) == (item->mType == 0)))
            return false;
        item->SetCustomType(int32_t(row));
        return true;
    }
    const CPMenu* table = tableOf(int32_t(item->mType));
    if (table == nullptr || row >= rowCount(table) || uint32_t(table[row].mType) == item->mType)
        return false;
    item->mType = uint32_t(table[row].mType);
    return true;
}

void ShaderDialog::InterfaceParamType(const CItemPTKC* item)
{
    // Each ghost condition tests none first, so the short circuit means item is never dereferenced
    // when it is null.
    const bool none = item == nullptr || item->IsCustomNone();
    ghost(kName, none);
    ghost(kAnimated, none || !item->CanBeAnimated());
    ghost(kLimits, none || !item->CanHaveLimits());
    ghost(kMinimum, none || !item->Limited());
    ghost(kMaximum, none || !item->Limited());

    const FWStr<255> name(none ? FWStr<255>() : FWStr<255>(item->GetName()));
    EditText::GSetString(this, kName, &name, nullptr);
    CheckBox::GSetState(this, kAnimated, item != nullptr && item->Animated(), nullptr);
    CheckBox::GSetState(this, kLimits, item != nullptr && item->Limited(), nullptr);

    for (int32_t id : {int32_t(kMinimum), int32_t(kMaximum)}) {
        auto* field = dynamic_cast<EditText*>(ViewMngr().GetView(id));
        if (field == nullptr)
            continue;
        const int slot = id == kMinimum ? kMinimumSlot : kMaximumSlot;
        // Parameters that cannot have limits get empty fields. The others get the field's number
        // type and the slot's stored value.
        if (item == nullptr || !item->CanHaveLimits()) {
            field->SetText("");
        } else {
            field->Set(true, valueTypeOf(item->mType), false);
            if (CItemPTKC::IsFloatType(item->mType))
                field->SetFloat(item->mFloat[slot]);
            else
                field->SetLong(item->mLong[slot]);
            // Both the float and the whole-number value of the slot are kept, so that an unedited
            // field can restore the stored number exactly, whatever the field displays.
            mShownLimits[slot - kMinimumSlot] = {item->mFloat[slot], item->mLong[slot]};
        }
        noteShown(id);
        field->Inval();
    }
}

// Button 1 makes the count editable and shows mParamLimit. Button 0 shows the number of active
// parameters, ghosted.
void ShaderDialog::InterfaceParamsCount()
{
    const bool counted = RadioButtonSet::GGetButton(this, kCountMode) == 1;
    EditText::GSetLong(this, kCount, counted ? mData->mParamLimit : mData->NumActivePTKC(), nullptr);
    noteShown(kCount);
    ghost(kCount, !counted);
}

void ShaderDialog::InterfaceNewImage()
{
    FWClipboard* clipboard = FWClipboard::Instance();
    // The platform clipboard is imported before waiting for an image on it.
    clipboard->ImportPlatformClipboard();
    // A cancelled wait leaves the preview as it was.
    if (!clipboard->WaitForPlatformImage())
        return;
    // What was typed during the wait is this dialog's: a message about the image leaves it queued.
    const HostKeysHeld typedMeanwhile;
    auto* clip = dynamic_cast<FWClipboardImage*>(clipboard->GetClipData(&typeid(FWClipboardImage)));
    const ImageBuffer* image = clip != nullptr ? clip->Decode() : nullptr;
    // A missing or invalid image leaves the current preview and the Remove button as they were,
    // and shows why it was refused.
    if (image == nullptr || !image->Valid()) {
        QuillformApp::WarningMessage(imageRefusalMessage(clip != nullptr ? clip->Refusal() : nullptr).c_str());
        return;
    }
    mData->SetNewImage(image);
    if (FWView* preview = ViewMngr().GetView(kPreview))
        preview->Inval();
    ghost(kRemoveImage, false);
}

// ---- Events --------------------------------------------------------------------------------

bool ShaderDialog::InterfaceEvent(FWView* view)
{
    // Views without an id of their own here fall to the default case. Every event is still passed
    // to FWModalDialog::InterfaceEvent at the end.
    switch (view != nullptr ? view->ID() : -1) {
    case kType:
        if (CItemPTKC* item = GetSinglePTKC()) {
            if (GetParamType(item, Popup::GItemSelected(this, kType))) {
                InterfaceParamType(item);
                // A custom-type change can alter the row's icon and name. The active count shown
                // when the count is not typed is read again as well.
                if (item->CanBeCustom()) {
                    RefreshSelectedItem();
                    if (RadioButtonSet::GGetButton(this, kCountMode) == 0) {
                        EditText::GSetLong(this, kCount, mData->NumActivePTKC(), nullptr);
                        noteShown(kCount);
                    }
                }
            }
        }
        break;
    case kLimits:
        if (CItemPTKC* item = GetSinglePTKC()) {
            // The limit fields are enabled only while the parameter is limited.
            item->mLimited = CheckBox::GGetState(this, kLimits);
            ghost(kMinimum, !item->mLimited);
            ghost(kMaximum, !item->mLimited);
        }
        break;
    case kAnimated:
        if (CItemPTKC* item = GetSinglePTKC())
            item->mAnimated = CheckBox::GGetState(this, kAnimated);
        break;
    // ReorderItems runs while mShowAllControls still has its old value, so the list's rows and the
    // hidden first three records are merged by the mode they were filled in. Only then is the list
    // refilled in the new mode.
    case kListMode: {
        const bool all = Popup::GItemSelected(this, kListMode) == 1;
        if (all != mShowAllControls) {
            ReorderItems();
            mShowAllControls = all;
            InterfaceFillList();
            InterfaceParameter();
            if (mList != nullptr && mList->First() != nullptr)
                mList->ScrollToNode(mList->First(), false);
        }
        break;
    }
    case kList:
        // The selection in the list is mirrored onto the layout's views in the edit window.
        if (mList != nullptr && mList->Event() == ListBox::kEventSelectionChanged) {
            std::vector<FWView*> views;
            GetSelectedItems(views);
            mEditWindow->SelectViews(views);
            InterfaceParameter();
        } else if (mList != nullptr && mList->Event() == ListBox::kEventMoved) {
            InterfaceReorder();
            InterfaceParameter();
        }
        break;
    case kCountMode:
        InterfaceParamsCount();
        break;
    case kNewImage:
        InterfaceNewImage();
        break;
    case kRemoveImage:
        mData->DeleteNewImage();
        if (FWView* preview = ViewMngr().GetView(kPreview))
            preview->Inval();
        ghost(kRemoveImage, true);
        break;
    default:
        break;
    }
    return FWModalDialog::InterfaceEvent(view);
}

// Runs as a field's text changes. A name is copied into the item at once, limits are stored once
// they read as numbers, and the tag is cut to four characters.
bool ShaderDialog::InterfaceTextEvent(EditText* edit)
{
    const int32_t id = edit != nullptr ? static_cast<FWView*>(edit)->ID() : -1;
    CItemPTKC* item = (id == kName || id == kMinimum || id == kMaximum) ? GetSinglePTKC() : nullptr;
    if (id == kName && item != nullptr) {
        edit->GetText(&item->mName);
        RefreshSelectedItem();
    } else if ((id == kMinimum || id == kMaximum) && item != nullptr && item->CanHaveLimits()) {
        // Only a number the field takes reaches the item; OK names what is wrong with the rest.
        // The text shown again stands for the stored value, which it may not show exactly.
        const int slot = id == kMinimum ? kMinimumSlot : kMaximumSlot;
        // OK checks the limits typed against each other and the default.
        if (edited(kMinimum) || edited(kMaximum))
            mLimitsTyped.insert(item);
        else
            mLimitsTyped.erase(item);
        // A field returned to its shown text restores the stored number, undoing any value stored
        // from earlier typing in it.
        if (!edited(id)) {
            item->mFloat[slot] = mShownLimits[slot - kMinimumSlot].real;
            item->mLong[slot] = mShownLimits[slot - kMinimumSlot].whole;
            return true;
        }
        FWStr<255> text;
        edit->GetText(&text);
        double value = 0;
        // Text that is not yet a number in range leaves the last stored value. typedNumbersFit
        // reports it when OK is pressed.
        if (!BaseDlg::ReadNumber(text, limitRangeOf(item->mType), value))
            return true;
        if (CItemPTKC::IsFloatType(item->mType))
            item->mFloat[slot] = float(value);
        else
            item->mLong[slot] = int32_t(value);
    } else if (id == kTag && edit->GetTextLength() > 4) {
        FWStr<255> text;
        edit->GetText(&text);
        // Cuts the tag to four characters; for example, typing "ABCDE" leaves "ABCD".
        const FWStr<4> cut(text);
        EditText::GSetString(this, kTag, &cut, nullptr);
        edit->Inval();
    }
    return true;
}

// Checks only the fields the user changed and stops at the first one refused. The limit fields are
// checked only for a selected parameter with limits, and the count only when it is typed.
bool ShaderDialog::typedNumbersFit()
{
    struct Field {
        int32_t id;
        const char* what;
        NumberRange range;
    };
    std::vector<Field> fields;
    if (const CItemPTKC* item = GetSinglePTKC(); item != nullptr && item->Limited()) {
        fields.push_back({kMinimum, "The minimum", limitRangeOf(item->mType)});
        fields.push_back({kMaximum, "The maximum", limitRangeOf(item->mType)});
    }
    fields.push_back({kHeader, "The header value", kLongRange});
    if (RadioButtonSet::GGetButton(this, kCountMode) == 1)
        fields.push_back({kCount, "The parameter count", kNaturalRange});
    double value = 0;
    for (const Field& field : fields)
        // What the dialog showed stands for a stored value: only what the user typed is refused.
        if (edited(field.id) && !BaseDlg::TypedNumber(this, field.id, field.range, field.what, value))
            return false;
    return true;
}

// Checks only parameters whose limits were typed and that are still limited. For example, a
// minimum of 10 with a maximum of 5 names the minimum, and a value of 20 with limits of 0 to 10
// names the value.
bool ShaderDialog::typedLimitsFit()
{
    // In the layout's order, so that the first parameter at fault is the one named.
    for (const RECOMPUTE_IDS::CItemInfo& record : mRecords) {
        const CItemPTKC* item = record.mItem;
        if (item == nullptr || mLimitsTyped.count(item) == 0 || !item->Limited())
            continue;
        const std::array<double, 3> slots = valueAndLimits(*item);
        const double low = slots[kMinimumSlot], high = slots[kMaximumSlot], value = slots[kValueSlot];
        if (low <= high && value >= low && value <= high)
            continue;
        const std::string shown[3] = {shownNumber(*item, kValueSlot), shownNumber(*item, kMinimumSlot),
                                      shownNumber(*item, kMaximumSlot)};
        char text[500];
        if (low > high)
            std::snprintf(text, sizeof text, "The minimum of %s (%s) must not exceed its maximum (%s).",
                          item->GetName().GetCString(), shown[kMinimumSlot].c_str(), shown[kMaximumSlot].c_str());
        else
            std::snprintf(text, sizeof text, "The value of %s (%s) must lie between its minimum (%s) and maximum (%s).",
                          item->GetName().GetCString(), shown[kValueSlot].c_str(), shown[kMinimumSlot].c_str(),
                          shown[kMaximumSlot].c_str());
        QuillformApp::WarningMessage(text);
        return false;
    }
    return true;
}

// Returns false before anything is stored when a typed number or limit fails. Otherwise the
// records are reordered and the dialog's fields are written into the shader data.
bool ShaderDialog::DialogAccepted(FWView*)
{
    if (!typedNumbersFit() || !typedLimitsFit())
        return false;
    ReorderItems();
    // Fields left as shown keep what they stand for; the numbers were checked above, or are the
    // whole numbers the dialog showed.
    FWStr<255> text;
    EditText::GGetString(this, kTag, &text);
    // Copies up to four characters of the tag and pads the rest with zeros. For example, "AB" is
    // stored as 'A', 'B', 0, 0.
    if (edited(kTag))
        for (uint32_t i = 0; i < 4; ++i)
            mData->mTag[i] = i < text.GetCurrLength() ? text[i] : 0;
    double value = 0;
    EditText::GGetString(this, kHeader, &text);
    if (edited(kHeader) && BaseDlg::ReadNumber(text, kLongRange, value))
        mData->mHeaderValue = int32_t(value);
    EditText::GGetString(this, kCount, &text);
    // The count is read whether or not it was edited. When the count is not typed, it holds the
    // active-parameter count the dialog showed.
    if (BaseDlg::ReadNumber(text, kNaturalRange, value))
        mData->mParamLimit = int32_t(value);
    mData->mAllParams = RadioButtonSet::GGetButton(this, kCountMode) == 0;
    mData->mMultiThread = CheckBox::GGetState(this, kMultiThread);
    return true;
}

void ShaderDialog::DrawCustomView(FWDrawContext& context, const FWView* view)
{
    if (view == nullptr || view->ID() != kPreview)
        return;
    FWColorSaver colors(context);
    FWRect r = view->GetRect();
    // Three nested frames of one pixel each, so the image or the "No Image" text is drawn inside a
    // rectangle inset by 3.
    for (const FWArgb32& color : {FWArgb32::Black, FWArgb32::White, FWArgb32::Black}) {
        context.SetForeColor(color);
        context.FrameRect(&r);
        r.Inset(1, 1);
    }
    if (const ImageBuffer* image = mData->GetImage()) {
        context.DrawImage(image, &r, false);
        return;
    }
    context.EraseRect(&r, FWGetAppColor(0));
    const FWStr<31> text("No Image");
    const FWFont font = context.GetFont();
    const int32_t width = font.GetStringWidth(&text);
    context.SetForeColor(FWArgb32::Black);
    context.DrawString((r.left + r.right - width) / 2, (r.top + r.bottom) / 2 + 4, &text);
}

// ---- The command ---------------------------------------------------------------------------

void ShaderDialog::ApplyOrder(EditWindow& window, std::vector<RECOMPUTE_IDS::CItemInfo>& records)
{
    // The first three records keep their places. Active records follow, then inactive ones, each
    // group in its current order.
    std::vector<RECOMPUTE_IDS::CItemInfo> ordered(records.begin(), records.begin() + std::min<size_t>(3, records.size()));
    for (int pass = 0; pass < 2; ++pass)
        for (size_t position = 3; position < records.size(); ++position)
            if (records[position].ActivePTKC() == (pass == 0))
                ordered.push_back(records[position]);
    records = ordered;

    std::set<FWView*> listed;
    std::set<int32_t> used;
    int32_t top = 0;
    for (size_t position = 0; position < records.size(); ++position) {
        FWView* view = records[position].mView;
        // Records from position 3 on get the id position + 1; for example, the fourth record
        // (position 3) gets id 4.
        if (position >= 3)
            view->SetID(int32_t(position + 1));
        listed.insert(view);
        used.insert(view->ID());
        top = std::max(top, view->ID());
    }
    FWView* root = window.ViewMngr().GetViewTree();
    PreorderTraversal<FWView> walk(root, false);
    // Any other view in the tree whose id is already used gets the next id above the highest so
    // far. The root's own id does not raise that highest id.
    for (FWView* view = walk.First(); view != nullptr; view = walk.Next()) {
        if (listed.count(view) != 0)
            continue;
        if (used.count(view->ID()) != 0)
            view->SetID(++top);
        used.insert(view->ID());
        if (view != root)
            top = std::max(top, view->ID());
    }
    // The view manager's counter is set to the highest id given out.
    window.ViewMngr().SetCounterID(top);
}

void QuillformApp::InterfaceShader()
{
    EditWindow* window = GetFrontEditWindow();
    if (window == nullptr)
        return;
    if (window->ViewMngr().GetResID() != ShaderDialog::kLayoutID) {
        ErrorMessage("Shader options can be edited only for WINT 21000");
        return;
    }
    // Every window of layout 21000 has its shader data, however it came to that id.
    CDataPTKC* data = window->GetShaderData();
    if (data == nullptr) {
        fw_programmer_message("The window of WINT 21000 has no shader data", "editor/ShaderDialog", __LINE__);
        return;
    }
    std::vector<RECOMPUTE_IDS::CItemInfo> records;
    // The first OK button, Cancel button and preview group.
    enum SpecialView { kOKView, kCancelView, kPreviewView, kSpecialViews };
    const FWView* special[kSpecialViews] = {};
    // Fills the records and the special views, and returns true when the layout's items are out of
    // order.
    const bool unordered = RECOMPUTE_IDS::NeedRecomputeIDs(window, records, special);
    if (special[kOKView] == nullptr) {
        ErrorMessage("Shader interface requires Ok button. Please create it");
        return;
    }
    if (special[kCancelView] == nullptr) {
        ErrorMessage("Shader interface requires Cancel button. Please create it");
        return;
    }
    if (special[kPreviewView] == nullptr) {
        ErrorMessage("Shader interface requires Preview control that should be invisible group. Please create it");
        return;
    }
    if (unordered) {
        ErrorMessage("Items are not ordered. Use 'Recompute IDs' first");
        return;
    }
    // SetAutoNames returns how many controls it named. Only the first positive count in a run of
    // the program is reported.
    const int32_t named = data->SetAutoNames();
    if (named > 0 && ShaderDialog::notifyItalic) {
        ShaderDialog::notifyItalic = false;
        char text[120];
        std::snprintf(text, sizeof text, "You've %d newly added controls that will be drawn with italic font", int(named));
        WarningMessage(text);
    }
    // The parameter map and any pending image are copied first, so that Cancel can put both back.
    std::vector<CItemPTKC> saved;
    data->SaveMap(saved);
    // A preview pasted earlier and not saved yet survives a cancelled dialog.
    std::unique_ptr<ImageBuffer> pending = data->CopyNewImage();
    bool accepted = false;
    {
        // The dialog is scoped so it is torn down before its results are applied to the window.
        ShaderDialog dialog(window, records);
        accepted = dialog.Execute();
        dialog.SendMessage(Dependable::IsBeingDeleted);
    }
    // On Cancel, the image pasted in the dialog is deleted, and the earlier pending image and the
    // parameters are restored.
    if (!accepted) {
        data->DeleteNewImage();
        data->RestoreNewImage(std::move(pending));
        data->RestoreMap(saved);
        return;
    }
    window->SetDirty(true);
    // The auto-name marks are cleared only on OK; on Cancel, RestoreMap puts back the saved
    // parameters instead.
    data->ClrAutoNames();
    {
        FWDrawContext context(window);
        window->ClearAllSelection(context);
    }
    // The window's selection is cleared before the ids are changed, then the whole window is
    // redrawn.
    ShaderDialog::ApplyOrder(*window, records);
    window->Inval(nullptr);
}
