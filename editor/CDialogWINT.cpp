/*
 * Shows a modal list of a document's layouts by id and name, with buttons to open, rename,
 * duplicate, delete and create them, and the application entry that runs it. Handlers record an id
 * in mChosenID and set mDone. Exec then hands the id to QuillformApp::DialogWINT, which fronts or
 * opens that layout's edit window. Each edit action asks for an id and name through AskAttributes
 * and changes the document, which writes the file. It then refills the list and reselects the id.
 * InterfaceButtons follows every list change so the ghosting matches the selection.
 */
#include "CDialogWINT.h"

#include "BaseDlg.h"
#include "CQF_Document.h"
#include "EditText.h"
#include "EditWindow.h"
#include "FWUserMsg.h"
#include "ListBox.h"
#include "MakeFWItemGhosted.h"
#include "QuillformApp.h"

#include <cstdio>
#include <vector>

namespace {

// Compact rows of names only: no icons, columns, twist-downs, horizontal scrolling, renaming in
// place or dragging.
constexpr uint32_t kListFlags = FWOutlineView::kCompact | FWOutlineView::kFlat | FWOutlineView::kNoActiveColumn |
                                FWOutlineView::kNoVisibilityColumn | FWOutlineView::kNoLockColumn |
                                FWOutlineView::kNoRowNumbers | FWOutlineView::kNoHScrollArea |
                                FWOutlineView::kNoRename | FWOutlineView::kNoDrag;
// The range of ids the attributes dialog accepts; proposedID keeps its proposals inside it when it
// can.
constexpr int32_t kLowestID = 1;
constexpr int32_t kHighestID = 32767;
// Where new ids are proposed from; a new layout with exactly this id also gets the default shader
// interface.
constexpr int32_t kShaderLayoutID = 21000;

// Output longer than 127 characters is cut by snprintf.
std::string format(const char* pattern, int32_t number)
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, int(number));
    return text;
}

// The id proposed for a new or duplicated layout: the map's next id when the dialog takes it, else
// the lowest id the dialog takes that no layout has (the map's next id may lie below 1, above a -1
// layout).
int32_t proposedID(const CResMap& map, int32_t start)
{
    // NextID ignores start unless the map is empty; it counts up from the smallest id. For
    // example, {1,2,5} gives 3.
    const int32_t next = map.NextID(start);
    if (next >= kLowestID && next <= kHighestID)
        return next;
    // Counts up through consecutive ids from 1. For example, {-5,-4,1,2} makes NextID answer -3,
    // and then 1 and 2 are skipped, giving 3.
    int32_t free = kLowestID;
    for (auto found = map.lower_bound(kLowestID); found != map.end() && found->first == free; ++found)
        ++free;
    // With every id from 1 to 32767 taken, the out-of-range next is proposed and the dialog will
    // refuse it.
    return free <= kHighestID ? free : next;
}

// A layout's id and name; an id out of range or taken by another layout is refused with the
// dialog left open.
class AttributesDialog : public FWModalDialog {
public:
    AttributesDialog(CQF_Document* document, int32_t id) : mDocument(document), mID(id) {}

    // Returning false keeps the dialog open for another try.
    bool DialogAccepted(FWView*) override
    {
        int32_t typed = 0;
        if (!BaseDlg::TypedNumber(this, CDialogWINT::kAttributesID, kLowestID, kHighestID, "The ID", typed))
            return false;
        // The layout's own id passes, so a rename may keep its id.
        if (typed != mID && mDocument->ResMap().Exists(typed)) {
            QuillformApp::WarningMessage(format("The ID %d is already taken. Please specify other ID", typed).c_str());
            return false;
        }
        return true;
    }

private:
    CQF_Document* mDocument;
    int32_t mID;
};

} // namespace

CDialogWINT::CDialogWINT(CQF_Document* document) : mDocument(document)
{
    FWStr<255> documentName;
    document->DocName(documentName);
    const FWStr<255> title(("WINT [" + std::string(documentName.GetCString()) + "]").c_str());
    SetName(&title, false);
    Initialize(document, kLayoutID);
    // Null when the view is missing or is not a ListBox; every use of mList checks for that.
    mList = dynamic_cast<ListBox*>(ViewMngr().GetView(kList));
    if (mList != nullptr) {
        mList->SetFlag(kListFlags);
        mList->AddVScroller();
    }
    // Filling here also ghosts the buttons before the first event.
    InterfaceFillList();
}

CDialogWINT::~CDialogWINT() = default;

std::optional<int32_t> CDialogWINT::Exec(CQF_Document* document)
{
    CDialogWINT dialog(document);
    dialog.Execute();
    // Copied out before the dialog is told it is going away.
    const std::optional<int32_t> chosen = dialog.mChosenID;
    dialog.SendMessage(Dependable::IsBeingDeleted);
    return chosen;
}

void CDialogWINT::InterfaceFillList()
{
    if (mList == nullptr)
        return;
    mList->KillAllItems();
    // The rows are counted once, when the first row is given back to the list at the end: every
    // row added while it has none costs the same.
    ListBoxItem* first = nullptr;
    for (const auto& [id, name] : mDocument->ResMap()) {
        char text[300];
        std::snprintf(text, sizeof text, "%d   %s", id, name.c_str());
        // The row's item id is the layout id, which firstSelectedID and SelectItemWithID read
        // back.
        ListBoxItem* item = mList->AddLast(FWStr<255>(text), id, nullptr);
        if (first == nullptr) {
            first = item;
            mList->SetFirstRoot(nullptr);
        }
    }
    if (first != nullptr) {
        mList->SetFirstRoot(first);
        // Shows the list from its top row.
        mList->ScrollToNode(first, false);
    }
    InterfaceButtons();
}

void CDialogWINT::InterfaceButtons()
{
    const bool one = mList != nullptr && mList->OneItemSelected();
    const bool any = mList != nullptr && mList->AnyItemSelected();
    MakeFWItemGhosted(this, kOpen, !one);
    MakeFWItemGhosted(this, kRename, !one);
    MakeFWItemGhosted(this, kDuplicate, !one);
    MakeFWItemGhosted(this, kDelete, !any);
}

void CDialogWINT::SelectItemWithID(int32_t id)
{
    if (mList == nullptr)
        return;
    // Only the first row with the id is selected; the view is refreshed even when none matches.
    for (ListBoxItem* item = mList->First(); item != nullptr; item = mList->Next()) {
        if (item->ID() == id) {
            item->Viewable_SetNodeSelected(true);
            break;
        }
    }
    mList->RefreshView();
}

std::optional<int32_t> CDialogWINT::firstSelectedID()
{
    // Empty when nothing is selected or there is no list.
    ListBoxItem* item = mList != nullptr ? mList->Item(mList->FirstSelectedItem()) : nullptr;
    return item != nullptr ? std::optional<int32_t>(int32_t(item->ID())) : std::nullopt;
}

bool CDialogWINT::InterfaceEvent(FWView* view)
{
    // A null view maps to 0 and goes to the base class.
    switch (view != nullptr ? view->ID() : 0) {
    case kList:
        // Another view that carries the list's id is left to the base class.
        if (view != mList)
            break;
        if (mList->Event() == FWOutlineView::kEventSelectionChanged) {
            InterfaceButtons();
        } else if (mList->Event() == FWOutlineView::kEventDoubleClick) {
            // A double-click opens the clicked row itself, whatever the selection.
            if (auto* item = dynamic_cast<ListBoxItem*>(mList->EventNode())) {
                mChosenID = int32_t(item->ID());
                mDone = true;
            }
        }
        return true;
    case kOpen:
        // Nothing selected leaves the dialog open.
        if (const std::optional<int32_t> id = firstSelectedID()) {
            mChosenID = id;
            mDone = true;
        }
        return true;
    case kRename:
        DoRename();
        return true;
    case kDuplicate:
        DoDuplicate();
        return true;
    case kDelete:
        DoDelete();
        return true;
    // Closing leaves mChosenID empty, so the caller opens nothing.
    case kClose:
        mDone = true;
        return true;
    case kNew:
        DoNew();
        return true;
    default:
        break;
    }
    return FWModalDialog::InterfaceEvent(view);
}

bool CDialogWINT::AskAttributes(int32_t& id, FWStr<255>& name, const char* title)
{
    // The starting id is what the duplicate check lets through.
    AttributesDialog dialog(mDocument, id);
    const FWStr<255> dialogTitle(title);
    dialog.SetName(&dialogTitle, false);
    dialog.Initialize(mDocument, kAttributesLayoutID);
    EditText::GSetLong(&dialog, kAttributesID, id, nullptr);
    EditText::GSetString(&dialog, kAttributesName, &name, nullptr);
    const bool accepted = dialog.Execute();
    // Both fields are read before the dialog goes away, but they reach id and name only when it
    // was accepted.
    const int32_t newID = EditText::GGetLong(&dialog, kAttributesID);
    FWStr<255> newName;
    EditText::GGetString(&dialog, kAttributesName, &newName);
    dialog.SendMessage(Dependable::IsBeingDeleted);
    if (!accepted)
        return false;
    id = newID;
    name = newName;
    return true;
}

void CDialogWINT::DoNew()
{
    // A new layout ends the dialog with its id, so the caller opens its window.
    int32_t id = proposedID(mDocument->ResMap(), kShaderLayoutID);
    FWStr<255> name("Interface");
    if (!AskAttributes(id, name, "New WINT Attributes"))
        return;
    // The new layout is what an empty edit window writes (the shader interface for its id).
    Handle layout = nullptr;
    try {
        EditWindow maker(mDocument, EditWindow::mDefaultRect);
        if (id == kShaderLayoutID)
            maker.DefaultShaderUI();
        // The handle passes to AddWINT, which disposes of it itself when adding the resource
        // fails.
        layout = maker.ViewMngr().SerializeViewTree();
        maker.SendMessage(Dependable::IsBeingDeleted);
    } catch (...) {
        QuillformApp::ErrorMessage("Unknown error. Can't save window");
        return;
    }
    // Failure leaves the dialog open with the list unchanged.
    if (!mDocument->AddWINT(layout, id, name)) {
        QuillformApp::ShowResError(CResMap::errCode);
        return;
    }
    mChosenID = id;
    mDone = true;
}

void CDialogWINT::DoDuplicate()
{
    const std::optional<int32_t> selected = firstSelectedID();
    if (!selected)
        return;
    const int32_t source = *selected;
    // The map holds the source, so the proposal starts from the map's smallest id, not from the
    // source.
    int32_t id = proposedID(mDocument->ResMap(), source);
    FWStr<255> name((mDocument->ResMap().Name(source) + " copy").c_str());
    if (!AskAttributes(id, name, format("Duplicate WINT %d", source).c_str()))
        return;
    // The list is refilled either way; after a failure, SelectItemWithID finds no row for the new
    // id.
    if (!mDocument->CopyWINT(source, id, name))
        QuillformApp::ShowResError(CResMap::errCode);
    InterfaceFillList();
    SelectItemWithID(id);
    InterfaceButtons();
}

void CDialogWINT::DoRename()
{
    const std::optional<int32_t> selected = firstSelectedID();
    if (!selected)
        return;
    const int32_t oldID = *selected;
    int32_t id = oldID;
    FWStr<255> name(mDocument->ResMap().Name(oldID).c_str());
    if (!AskAttributes(id, name, format("WINT %d Attributes", oldID).c_str()))
        return;
    // RenameWINT changes the map only after the file is written.
    if (mDocument->RenameWINT(oldID, id, name)) {
        // An open window of the layout follows it.
        if (EditWindow* window = mDocument->FindWindow(oldID))
            window->SetLayoutID(id);
    } else {
        QuillformApp::ShowResError(CResMap::errCode);
        // After a failure, the old row is reselected.
        id = oldID;
    }
    InterfaceFillList();
    SelectItemWithID(id);
    InterfaceButtons();
}

void CDialogWINT::DoDelete()
{
    // All selected ids are gathered before anything is removed.
    std::vector<int32_t> ids;
    if (mList != nullptr)
        for (ListBoxItem* item = mList->First(); item != nullptr; item = mList->Next())
            if (item->Viewable_NodeSelected())
                ids.push_back(int32_t(item->ID()));
    if (ids.empty())
        return;
    FWUserMsg question("%d resource(s) will be deleted", int(ids.size()));
    question.SetCancelTitle("Cancel");
    question.Execute();
    const bool accepted = question.Result() == FWUserMsg::kResultOK;
    question.SendMessage(Dependable::IsBeingDeleted);
    if (!accepted)
        return;
    // False when any id was not removed; the ones that were are already gone from the file and the
    // map.
    if (!mDocument->RemoveWINT(ids))
        QuillformApp::ShowResError(CResMap::errCode);
    // The windows of the layouts that went go with them, without a question; a layout that could
    // not be removed keeps its window and its unsaved changes.
    for (int32_t id : ids) {
        // Checked again each turn, so every window of a removed id is closed, not just the first.
        // Ids still in the map close nothing.
        while (EditWindow* window = mDocument->ResMap().Exists(id) ? nullptr : mDocument->FindWindow(id)) {
            window->SendMessage(Dependable::IsBeingDeleted);
            delete window;
        }
    }
    InterfaceFillList();
    InterfaceButtons();
}

// ---- The application's side ----------------------------------------------------------------

void QuillformApp::DialogWINT(CQF_Document* document)
{
    if (document == nullptr)
        return;
    const std::optional<int32_t> chosen = CDialogWINT::Exec(document);
    if (chosen) {
        const int32_t id = *chosen;
        // An open window is fronted rather than opened a second time.
        if (EditWindow* open = document->FindWindow(id)) {
            open->MakeToFront();
        } else {
            // mCreatedInstance is cleared before the constructor and again on every way out of it.
            EditWindow::mCreatedInstance = nullptr;
            EditWindow* window = nullptr;
            try {
                window = new EditWindow(document, id);
            } catch (const EditWindow::FileNotOpened&) {
                // Nothing was read: the document stays open for another try, and the user
                // learns why.
                EditWindow::mCreatedInstance = nullptr;
                ShowResError(CResMap::errCode);
                UpdateWindowMenu();
                return;
            } catch (...) {
                // Any other failure leaves the cleanup to RemoveBadWindow.
                RemoveBadWindow(document);
                return;
            }
            EditWindow::mCreatedInstance = nullptr;
            window->MakeToFront();
        }
    } else if (document->GetWindowList().First() == nullptr) {
        document->SendMessage(Dependable::IsBeingDeleted);
        delete document;
    }
    UpdateWindowMenu();
}
