// The one-line edit field: layout, drawing, activation, edit commands, the check of every edit,
// typed access by view id and the stored record.
#include "EditText.h"

#include "CEditTextRec.h"
#include "ControlDialogs.h"
#include "DiskImage.h"
#include "FWApp.h"
#include "FWAppColor.h"
#include "FWClipboard.h"
#include "FWDrawContext.h"
#include "FWDrawContextSavers.h"
#include "FWEvent.h"
#include "FWPlatformUtils.h"
#include "FWProgrammerMessage.h"
#include "FWStoredDataNotice.h"
#include "FWStr.h"
#include "FWViewMngr.h"
#include "FWWindow.h"
#include "RELexer.h"
#include "SubClassFactory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <typeinfo>

namespace {

const FWStr<255> kDisplayName("EditText");
SubClassFactory<FWView, EditText> sFactory("EditText");

// A consumed key with one of these character codes posts no text event in KeyDownEvent; any other
// consumed key does.
bool isNavigation(int c)
{
    return c == 1 || c == 4 || c == 11 || c == 12 || (c >= 28 && c <= 31);
}

} // namespace

EditText::EditText()
{
    SetDebugName("EditText");
}

EditText::~EditText()
{
    // The window may already be gone when a field is deleted, so it is checked before this field's
    // posted text event is withdrawn; postTextEvent hands the window this pointer.
    FWWindow* window = GetWindow();
    if (window != nullptr && FWWindow::IsValidWindow(window))
        window->ForgetTextEvent(this);
    delete mFilter;
    delete mPET;
}

void EditText::Init(FWWindow* window, const FWRect& rect, FWString* title)
{
    FWView::Init(window);
    EnableKeyFocus();
    if (title != nullptr)
        mLabel.mText = *title;
    // The editing record is made before SetRect, so that SetRect can pass it the text rect; the
    // record made here is not international.
    AllocatePET(false);
    SetRect(rect);
}

void EditText::DefaultState()
{
    SetText("");
}

FWView* EditText::Duplicate(FWPoint offset)
{
    // The copy gets the offset rect, the label and the check settings, and Init lays it out afresh
    // from that rect.
    auto* copy = new EditText;
    FWRect rect = GetRect();
    rect.Offset(offset.h, offset.v);
    FWDynamicString title(mLabel.mText);
    copy->Init(GetWindow(), rect, &title);
    copy->Set(mValidate, mType, mAllowExpressions);
    return copy;
}

// Layout -----------------------------------------------------------------------------------

const FWFont& EditText::layoutFont() const
{
    // The font is taken from the field's window, else from the application's front window, else
    // from a default kept for the program's life, so a field not yet in a window can still be
    // measured.
    static const FWFont sDefault;
    if (GetWindow() != nullptr)
        return GetWindow()->Font();
    if (FWApp::Exists())
        if (FWWindow* front = FWApp::Instance()->GetFrontWindow())
            return front->Font();
    return sDefault;
}

int32_t EditText::fieldHeight() const
{
    FWFontMetrics metrics;
    layoutFont().GetFontMetrics(metrics);
    // Three pixels above and below the text, matching the Inset(3, 3) of the text rect; an ascent
    // of 12 and a descent of 3 give a height of 21.
    return metrics.ascent + metrics.descent + 6;
}

int32_t EditText::titleWidth() const
{
    if (mLabel.mText.GetCurrLength() == 0)
        return 0;
    // An empty label takes no room; any other label takes its width plus a gap of two.
    return layoutFont().GetStringWidth(&mLabel.mText) + 2;
}

void EditText::setTitlePoint()
{
    FWFontMetrics metrics;
    layoutFont().GetFontMetrics(metrics);
    const FWRect view = GetRect();
    // The label's baseline is the view top plus three plus the ascent, the same line the inset
    // text sits on.
    mLabel.mPoint = FWPoint(view.left, int16_t(view.top + metrics.ascent + 3));
}

void EditText::SetRect(const FWRect& rect)
{
    FWRect view = rect;
    // The height passed in is ignored: the field is always one line of the layout font high.
    view.bottom = int16_t(view.top + fieldHeight());
    mEditBounds = view;
    mEditBounds.left = int16_t(mEditBounds.left + titleWidth());
    // The edit box is at least 13 wide, and the view widens with it. For example, rect 10..55 with
    // a title width of 40 gives bounds 50..55, which widen to 50..63, and the view's right edge
    // becomes 63.
    if (mEditBounds.Width() < 13) {
        mEditBounds.right = int16_t(mEditBounds.left + 13);
        view.right = mEditBounds.right;
    }
    FWView::SetRect(view);
    setTitlePoint();
    // The text rect is the edit box less three pixels on each side, and the record is given it on
    // every layout.
    mTextRect = mEditBounds;
    mTextRect.Inset(3, 3);
    SetRectPET(mTextRect);
}

void EditText::SetEditBounds(const FWRect& bounds)
{
    mEditBounds = bounds;
    mEditBounds.bottom = int16_t(mEditBounds.top + fieldHeight());
    if (mEditBounds.Width() < 13)
        mEditBounds.right = int16_t(mEditBounds.left + 13);
    FWRect view = mEditBounds;
    // This works from the box outward: the view is the box extended leftward by the label width,
    // so the box stays where it was put.
    view.left = int16_t(view.left - titleWidth());
    FWView::SetRect(view);
    setTitlePoint();
    mTextRect = mEditBounds;
    mTextRect.Inset(3, 3);
    // AllocatePET does nothing when a record exists, so only a field without one gets a new record
    // here.
    AllocatePET(mInternational);
    SetRectPET(mTextRect);
}

void EditText::SetTitle(const FWString& title)
{
    mLabel.mText = title;
    // Laying out again from the current box keeps the box in place, and the view grows or shrinks
    // to the left for the new label.
    SetEditBounds(mEditBounds);
}

void EditText::SetInternational(bool international)
{
    if (international == mInternational)
        return;
    mInternational = international;
    // The new record keeps the text and selection of the old one.
    FWDynamicString text;
    int32_t start = 0;
    int32_t end = 0;
    if (mPET != nullptr) {
        text = mPET->Text();
        start = mPET->SelStart();
        end = mPET->SelEnd();
    }
    // The record takes its international flag only when it is made, so the old record is deleted
    // and a new one made; the text and selection carried over are put back into it.
    ReleasePET();
    AllocatePET(international);
    mPET->SetText(text.GetCurrLength(), text.GetCString());
    mPET->NewSelection(start, end);
    SetRectPET(mTextRect);
}

// The editing record -------------------------------------------------------------------------

void EditText::AllocatePET(bool international)
{
    // An existing record is kept, so the flag counts only when a record is created.
    if (mPET == nullptr)
        mPET = new CEditTextRec(this, international);
}

void EditText::ReleasePET()
{
    delete mPET;
    mPET = nullptr;
}

void EditText::SetRectPET(const FWRect& rect)
{
    if (mPET != nullptr)
        mPET->SetEditRect(rect);
}

void EditText::MouseDownPET(FWEvent& event)
{
    if (mPET == nullptr)
        return;
    FWPoint where = event.mWhere;
    // The record works in view coordinates.
    WindowToView(where);
    mPET->AcceptMouseDown(where, event.ShiftKeyDown());
}

// State ------------------------------------------------------------------------------------

void EditText::UseIdleTime()
{
    // The caret blinks only while the field and all its parents are visible.
    if (Visible() && AllParentsVisible())
        FlashInsertionPoint();
}

uint32_t EditText::TicksToIdleWork() const
{
    // Idle work is timed by the caret's blink; with no record there is none.
    return mPET != nullptr ? mPET->TicksToCaretBlink() : kNoIdleWork;
}

void EditText::FlashInsertionPoint()
{
    if (mPET != nullptr)
        mPET->IdleTime();
}

void EditText::SetVisibility(bool visible)
{
    FWView::SetVisibility(visible);
    // Hiding the field also hides the caret and takes key focus away, so keys stop reaching a
    // field that cannot be seen.
    if (visible)
        return;
    if (mPET != nullptr)
        mPET->SetCaretShown(false);
    if (FWViewMngr* manager = GetViewMngr(); manager != nullptr && manager->GetKeyFocus() == this)
        manager->SetKeyFocus(nullptr);
}

void EditText::ParentVisibilityChanged()
{
    FWView::ParentVisibilityChanged();
    // The same as hiding, applied when a parent's visibility leaves the field unseen.
    if (Visible() && AllParentsVisible())
        return;
    if (mPET != nullptr)
        mPET->SetCaretShown(false);
    if (FWViewMngr* manager = GetViewMngr(); manager != nullptr && manager->GetKeyFocus() == this)
        manager->SetKeyFocus(nullptr);
}

void EditText::SetGhosted(bool ghosted)
{
    FWView::SetGhosted(ghosted);
    // Ghosting takes key focus away; un-ghosting leaves the focus where it is.
    if (!ghosted)
        return;
    if (FWViewMngr* manager = GetViewMngr(); manager != nullptr && manager->GetKeyFocus() == this)
        manager->SetKeyFocus(nullptr);
}

bool EditText::SetCursor()
{
    FWWindow* window = GetWindow();
    bool inText = false;
    // Only in a highlighted window does the mouse position matter: the I-beam shows over the text
    // rect, and the arrow shows elsewhere and in any other window. Always reports the cursor as
    // set.
    if (window != nullptr && window->IsHighlighted()) {
        FWPoint where;
        FWGetMousePosition(where);
        window->GlobalToWindow(&where);
        WindowToView(where);
        inText = mTextRect.PtInRect(where);
    }
    FWSetCursor(inText ? kIBeamCursor : kArrowCursor);
    return true;
}

bool EditText::ActivateEvent(bool activate)
{
    if (mPET == nullptr)
        return false;
    // On losing activation, a field set to report loss of focus sends its interface event first,
    // before the ghosted case returns.
    if (!activate && mEventOnLoseFocus)
        SendInterfaceEvent(this);
    FWWindow* window = GetWindow();
    const bool shown = window != nullptr && Visible() && AllParentsVisible();
    // A ghosted field only redraws and stops idling; its activation state and its selection are
    // left unchanged.
    if (IsGhosted()) {
        if (shown) {
            FWDrawContext context(window);
            DrawView(context);
        }
        StopIdling();
        return true;
    }
    // Activation selects the whole text, but only while all parents are visible.
    if (activate && AllParentsVisible())
        SelectText();
    // Drawing happens only when the state really changes, so repeating an activate or a deactivate
    // draws nothing.
    if (mPET->IsActive() != activate) {
        mPET->SetActive(activate);
        if (shown) {
            const bool empty = mPET->SelStart() == mPET->SelEnd();
            if (activate) {
                // An empty selection is shown as the caret, brought up through the idle path; a
                // non-empty one is shown by inverting its range.
                if (empty) {
                    mPET->SetLastCaretTick(0);
                    FlashInsertionPoint();
                } else {
                    FWDrawContext context(static_cast<FWView*>(this));
                    mPET->InvertHilite(context, mPET->SelStart(), mPET->SelEnd());
                }
            } else if (!empty) {
                // On deactivation, a selection is cleared by redrawing the text; with an empty
                // selection and the caret showing, the caret is drawn once more.
                FWDrawContext context(static_cast<FWView*>(this));
                UpdateText(context);
            } else if (mPET->CaretShown()) {
                FWDrawContext context(static_cast<FWView*>(this));
                mPET->DrawCaret(context);
            }
        }
        // The record is told the caret is off only after the drawing above, which still sees the
        // old state.
        if (!activate)
            mPET->SetCaretShown(false);
    }
    // Idling, which drives the caret blink, runs only while the field is active.
    if (activate)
        StartIdling();
    else
        StopIdling();
    return true;
}

// Drawing ----------------------------------------------------------------------------------

void EditText::Draw(FWDrawContext& context) const
{
    // The label is drawn embossed, and greyed when the field is ghosted.
    if (mLabel.mText.GetCurrLength() != 0)
        context.DrawEmbossedString(mLabel.mPoint.h, mLabel.mPoint.v, &mLabel.mText, IsGhosted(), 0, false);
    FWForeColorSaver fore(context);
    FWPenLocSaver location(context);
    context.InsetRect(&mEditBounds, false);
    FWRect box = mEditBounds;
    box.Inset(1, 1);
    // The outer frame is black, or app color 10 when ghosted. Inside it a bevel is drawn, top and
    // left in app color 0 and bottom and right in app color 1, then a white fill, and the text
    // last.
    context.SetForeColor(IsGhosted() ? FWGetAppColor(10) : FWArgb32(255, 0, 0, 0));
    context.FrameRect(&box);
    box.Inset(2, 2);
    context.SetForeColor(FWGetAppColor(0));
    context.MoveTo(box.right, box.top);
    context.LineTo(box.left, box.top);
    context.LineTo(box.left, box.bottom);
    context.SetForeColor(FWGetAppColor(1));
    context.MoveTo(box.right, box.top);
    context.LineTo(box.right, box.bottom);
    context.LineTo(box.left, box.bottom);
    context.PaintRect(&box, FWArgb32(255, 255, 255, 255));
    UpdateText(context);
}

void EditText::UpdateText(FWDrawContext& context) const
{
    if (mPET == nullptr)
        return;
    // The text colour matches the frame; the saver puts back the previous colour on return.
    FWForeColorSaver fore(context, IsGhosted() ? FWGetAppColor(10) : FWArgb32(255, 0, 0, 0));
    mPET->DrawText(context);
}

// Keys and mouse -----------------------------------------------------------------------------

bool EditText::KeyEvent(FWEvent& event)
{
    // Command-key combinations return false so other handlers can take them; the exception is
    // Command-Z while undo is enabled, which goes to the record.
    if ((event.mModifiers & kFWCommandKey) != 0) {
        const char c = event.EventCharacter();
        if (!mUndoEnabled || (c != 'z' && c != 'Z'))
            return false;
    }
    if (mPET == nullptr)
        return false;
    // The lexer, the token mode and the filter go with every key, so the record can check the edit
    // that key makes.
    return mPET->AcceptKey(event, mLexer, mMultiToken, mFilter);
}

bool EditText::KeyDownEvent(FWEvent& event)
{
    const bool consumed = KeyEvent(event);
    // The character is read unsigned, so codes above 127 do not turn negative before they are
    // compared.
    const int c = uint8_t(event.EventCharacter());
    if (consumed) {
        SendValue();
        // SendValue runs for every consumed key. With mEventOnReturnOnly set, only codes 13 and 3,
        // which the dialog code names Return and Enter, send the interface event.
        if (!mEventOnReturnOnly || c == 13 || c == 3)
            SendInterfaceEvent(this);
        if (!isNavigation(c))
            postTextEvent();
    }
    // The window sees every key too (Return presses a dialog's default button). A key the
    // window takes is not offered to it a second time through the handler chain.
    bool windowTook = false;
    if (FWWindow* window = GetWindow())
        windowTook = static_cast<FWEventHandler*>(window)->KeyDownEvent(event);
    return consumed || windowTook;
}

bool EditText::AutoKeyEvent(FWEvent& event)
{
    // A repeated key sends the value, and the interface event unless the field reports on Return
    // only; it posts no text event and is not offered to the window.
    const bool consumed = KeyEvent(event);
    if (consumed) {
        SendValue();
        if (!mEventOnReturnOnly)
            SendInterfaceEvent(this);
    }
    return consumed;
}

bool EditText::MouseDownEvent(FWEvent& event)
{
    MouseDownPET(event);
    return true;
}

void EditText::postTextEvent()
{
    // Text events go out only when enabled, and reading a stored field turns them on.
    if (mPostTextEvents && GetWindow() != nullptr)
        GetWindow()->PostTextEvent(this);
}

// Edit commands ----------------------------------------------------------------------------

void EditText::redrawAfterEdit()
{
    // The text is redrawn only when the field is shown, but the text event is posted either way.
    if (GetWindow() != nullptr && Visible() && AllParentsVisible()) {
        FWDrawContext context(static_cast<FWView*>(this));
        UpdateText(context);
        mPET->ShowCaretNow();
    }
    postTextEvent();
}

bool EditText::CopyEvent(FWEvent&)
{
    FWDynamicString selected;
    GetSelectedText(&selected);
    FWClipboard* clipboard = FWClipboard::Instance();
    // The whole clipboard is cleared first, so items of other classes do not outlive the copy;
    // with no selection, an empty text item is stored.
    clipboard->ClearClipboard();
    clipboard->AddClipData(new FWClipboardText(selected));
    return true;
}

bool EditText::ClearEvent(FWEvent&)
{
    // With nothing selected, the event counts as handled and the text is left untouched.
    if (mPET == nullptr || mPET->SelStart() == mPET->SelEnd())
        return true;
    const int32_t start = mPET->SelStart();
    FWDynamicString text(mPET->Text());
    text.Erase(uint32_t(start), uint32_t(mPET->SelEnd()));
    // The selection is hidden before the text changes, and the caret is placed where the selection
    // began.
    mPET->HideSelection();
    mPET->ReplaceText(text, start);
    redrawAfterEdit();
    return true;
}

bool EditText::CutEvent(FWEvent& event)
{
    CopyEvent(event);
    // Copy comes before clear, since clearing removes the selected text.
    return ClearEvent(event);
}

bool EditText::pasteCandidate(FWDynamicString& candidate, int32_t& caret) const
{
    if (mPET == nullptr)
        return false;
    // Only an item of exactly FWClipboardText is found.
    auto* clip = static_cast<FWClipboardText*>(FWClipboard::Instance()->GetClipData(&typeid(FWClipboardText)));
    if (clip == nullptr)
        return false;
    candidate = mPET->Text();
    // The candidate is the text as it would read after the paste, with the caret after the
    // inserted text. For example, text "12" with the caret at 1 and clipboard text "34" gives
    // "1342" and a caret at 3.
    candidate.ReplaceInsert(&clip->Text(), uint32_t(mPET->SelStart()), uint32_t(mPET->SelEnd()));
    caret = mPET->SelStart() + int32_t(clip->Text().GetCurrLength());
    // The whole result must pass the same check as typed text; a refused paste changes nothing.
    return CheckText(candidate, mLexer, mMultiToken, mFilter);
}

bool EditText::PasteEvent(FWEvent&)
{
    // A copy another program just made pastes once its text came, not the copy before it; the
    // wait leaves the field as it was.
    if (mPET == nullptr || !FWClipboard::Instance()->WaitForPlatformText())
        return true;
    auto* clip = static_cast<FWClipboardText*>(FWClipboard::Instance()->GetClipData(&typeid(FWClipboardText)));
    // Empty clipboard text pastes nothing, even over a selection.
    if (clip == nullptr || clip->Text().GetCurrLength() == 0)
        return true;
    FWDynamicString candidate;
    int32_t caret = 0;
    if (!pasteCandidate(candidate, caret))
        return true;
    mPET->HideSelection();
    // Undo is marked before the replacement, so an undo brings back the text as it was before the
    // paste.
    mPET->MarkUndo();
    mPET->ReplaceText(candidate, caret);
    redrawAfterEdit();
    return true;
}

bool EditText::SelectAllEvent(FWEvent&)
{
    SelectText();
    return true;
}

bool EditText::SelectNoneEvent(FWEvent&)
{
    const int32_t length = GetTextLength();
    // Selecting nothing leaves the caret at the end of the text.
    SelectRange(length, length);
    return true;
}

bool EditText::CanCut()
{
    return HasSelection();
}

bool EditText::CanCopy()
{
    return HasSelection();
}

bool EditText::CanClear()
{
    return HasSelection();
}

bool EditText::CanPaste()
{
    // Text still on its way can be pasted: the paste waits for it.
    FWDynamicString candidate;
    int32_t caret = 0;
    // Paste is also offered while system text is still on its way and cannot be checked yet.
    return (mPET != nullptr && FWClipboard::Instance()->PlatformTextComing()) || pasteCandidate(candidate, caret);
}

bool EditText::CanSelectAll()
{
    return GetTextLength() != 0;
}

bool EditText::CanSelectNone()
{
    return GetTextLength() != 0;
}

// Text -------------------------------------------------------------------------------------

void EditText::GetText(FWString* out) const
{
    if (out == nullptr)
        return;
    if (mPET == nullptr)
        out->Set(uint32_t(0), "");
    else
        *out = mPET->Text();
}

int32_t EditText::GetTextLength() const
{
    return mPET != nullptr ? mPET->TextLength() : 0;
}

void EditText::SetText(int32_t length, const char* text)
{
    // The record is made if needed, so text can be set before Init. A negative length becomes 0
    // and null text becomes empty.
    AllocatePET(mInternational);
    mPET->SetText(uint32_t(std::max<int32_t>(length, 0)), text != nullptr ? text : "");
}

void EditText::SetText(const char* text)
{
    const char* p = text != nullptr ? text : "";
    SetText(int32_t(std::strlen(p)), p);
}

void EditText::SetText(const FWString* text)
{
    // A null string leaves the text as it was.
    if (text != nullptr)
        SetText(int32_t(text->GetCurrLength()), text->GetCString());
}

void EditText::GetSelectionRange(int32_t& start, int32_t& end) const
{
    start = mPET != nullptr ? mPET->SelStart() : 0;
    end = mPET != nullptr ? mPET->SelEnd() : 0;
}

void EditText::SelectRange(int32_t start, int32_t end)
{
    if (mPET == nullptr)
        return;
    const int32_t length = mPET->TextLength();
    // Both ends are clamped and then ordered. For example, with length 5, SelectRange(7, -2)
    // becomes 5..0 and is swapped to 0..5.
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (start > end)
        std::swap(start, end);
    mPET->NewSelection(start, end);
}

void EditText::SelectText()
{
    SelectRange(0, GetTextLength());
}

void EditText::GetTextRange(int32_t start, int32_t end, FWString* out) const
{
    if (out == nullptr)
        return;
    const int32_t length = GetTextLength();
    start = std::clamp(start, 0, length);
    // The end is clamped to no less than the start, so a reversed range gives empty text; with
    // length 5, start 4 and end 2 give 4..4.
    end = std::clamp(end, start, length);
    out->Set(uint32_t(end - start), mPET != nullptr ? mPET->Text().GetCString() + start : "");
}

void EditText::GetSelectedText(FWString* out) const
{
    int32_t start = 0;
    int32_t end = 0;
    GetSelectionRange(start, end);
    GetTextRange(start, end, out);
}

bool EditText::HasSelection(FWString* out) const
{
    int32_t start = 0;
    int32_t end = 0;
    GetSelectionRange(start, end);
    if (start == end)
        return false;
    if (out != nullptr)
        GetTextRange(start, end, out);
    return true;
}

// Typed access -----------------------------------------------------------------------------

int32_t EditText::GetLong() const
{
    FWStr<255> text;
    // The number is parsed from a copy of the text held in a 255-character string.
    GetText(&text);
    return text.GetLong();
}

float EditText::GetFloat() const
{
    FWStr<255> text;
    GetText(&text);
    return text.GetReal();
}

void EditText::SetLong(int32_t value)
{
    FWStr<255> text;
    text.Set(value);
    SetText(&text);
}

void EditText::SetFloat(float value)
{
    FWStr<255> text;
    // The value is formatted with the program-wide floating precision.
    text.Set(double(value), 0, int16_t(FWString::gFloatingPrecision), false);
    SetText(&text);
}

// The check --------------------------------------------------------------------------------

RELexer* EditText::LexerForType(FWString::Type type, bool allowExpression)
{
    // A stored type byte can hold any value; only the six value types have a lexer.
    if (type < FWString::kUnsignedInteger || type > FWString::kExpressionList)
        return nullptr;
    return FWString::GetLexerForType(type, allowExpression);
}

bool EditText::CheckText(const FWString& text, RELexer* lexer, bool multiToken, const EditTextFilter* filter)
{
    // A lexer takes precedence over the filter, so with a lexer set the filter is not consulted;
    // with neither, any text passes.
    if (lexer != nullptr)
        return multiToken ? lexer->AcceptsMultipleTokens(text.GetCString(), text.GetCurrLength())
                          : lexer->AcceptsOneToken(text.GetCString(), text.GetCurrLength());
    if (filter != nullptr)
        return filter->Accepts(text);
    return true;
}

void EditText::Set(bool validate, FWString::Type type, bool allowExpression)
{
    mValidate = validate;
    mType = type;
    mAllowExpressions = allowExpression;
    // Without validation no lexer is used, and a type outside the value types also gets none.
    mLexer = validate ? LexerForType(type, allowExpression) : nullptr;
    // Multi-token mode is reset here, which drops whatever UseLexer set; the field is then laid
    // out again from its current view rect.
    mMultiToken = false;
    SetRect(GetRect());
}

void EditText::UseLexer(RELexer* lexer, bool multiToken)
{
    // The check is set directly; mValidate and mType stay as they were, and a later Set or stored
    // read replaces this lexer.
    mLexer = lexer;
    mMultiToken = multiToken;
}

void EditText::SetFilter(EditTextFilter* filter)
{
    // Passing the current filter again keeps it rather than deleting it; in any other case the old
    // filter is deleted and the field owns the new one.
    if (filter == mFilter)
        return;
    delete mFilter;
    mFilter = filter;
}

// Fields by view id ------------------------------------------------------------------------

EditText* EditText::findField(FWWindow* window, int32_t id, FWView* view, const char* message, int line)
{
    // A view that is passed in is used as it is; the id is looked up only when there is none. A
    // missing view, or one of another class, reports the caller's message and line and yields
    // null.
    if (view == nullptr && window != nullptr)
        view = window->ViewMngr().GetView(id);
    auto* field = dynamic_cast<EditText*>(view);
    if (field == nullptr)
        fw_programmer_message(message, kSourcePath, line);
    return field;
}

void EditText::updateIfShown(FWDrawContext* context)
{
    // Only the text is redrawn, and only when a context is given and the field is shown; the
    // context is set up for this view around the drawing.
    if (context == nullptr || !Visible() || !AllParentsVisible())
        return;
    InitDrawContext(*context);
    UpdateText(*context);
    FinishDrawContext(*context);
}

int32_t EditText::GGetLong(FWWindow* window, int32_t id, FWView* view)
{
    EditText* field = findField(window, id, view, "Called 'GGetLong' on a non-EditText object.", __LINE__);
    // A failed lookup gives 0, and the getters below likewise give 0 or leave out untouched.
    return field != nullptr ? field->GetLong() : 0;
}

float EditText::GGetFloat(FWWindow* window, int32_t id, FWView* view)
{
    EditText* field = findField(window, id, view, "Called 'GGetFloat' on a non-EditText object.", __LINE__);
    return field != nullptr ? field->GetFloat() : 0.0f;
}

void EditText::GGetString(FWWindow* window, int32_t id, FWString* out, FWView* view)
{
    EditText* field = findField(window, id, view, "Called 'GGetString' on a non-EditText object.", __LINE__);
    if (field != nullptr)
        field->GetText(out);
}

void EditText::GSetLong(FWWindow* window, int32_t id, int32_t value, FWDrawContext* context)
{
    // The setters always look the field up by id and redraw it through the given context.
    EditText* field = findField(window, id, nullptr, "Called 'GSetLong' on a non-EditText object.", __LINE__);
    if (field == nullptr)
        return;
    field->SetLong(value);
    field->updateIfShown(context);
}

void EditText::GSetString(FWWindow* window, int32_t id, const FWString* text, FWDrawContext* context)
{
    EditText* field = findField(window, id, nullptr, "Called 'GSetString' on a non-EditText object.", __LINE__);
    if (field == nullptr)
        return;
    field->SetText(text);
    field->updateIfShown(context);
}

// The layout editor ------------------------------------------------------------------------

bool EditText::DoInterface()
{
    EditTextDlg dialog(nullptr, this);
    return dialog.Execute();
}

void EditText::TextFileSerialize(int32_t index, int32_t, FILE* file)
{
    if (file == nullptr)
        return;
    const FWRect r = GetRect();
    // Writes source lines that rebuild the view: its rect, its label, and its construction at the
    // given index of viewArray.
    std::fprintf(file, "\t\trect.Set(%d, %d, %d, %d);\n", r.left, r.top, r.right, r.bottom);
    std::fprintf(file, "\t\tstring.Set(\"%s\");\n", mLabel.mText.GetCString());
    std::fprintf(file, "\t\tviewArray[%ld] = new EditText(window, rect, &string);\n", long(index));
}

const FWString& EditText::Viewable_Name() const
{
    return kDisplayName;
}

const ImageBuffer* EditText::Viewable_Icon()
{
    return DiskImage::Acquire(2006, FOUR_CHAR_CODE("argb"));
}

// The stored record ------------------------------------------------------------------------
// Version 2: version byte; the view record; edit bounds; title (0-terminated); multi-token,
// validate, allow expressions and type, a byte each; the stored long. The text is not stored.
// Version 1 (read only) also holds the text rect, the title point, and a byte, two rects and a
// double that nothing uses.

void EditText::OldWrite(SerialStream& stream)
{
    stream.BeginClassWrite("EditText", 2);
    FWView::OldWrite(stream);
    stream.WriteFWRect(mEditBounds);
    stream.WriteString(mLabel.mText);
    stream.WriteByte(mMultiToken ? 1 : 0);
    stream.WriteByte(mValidate ? 1 : 0);
    stream.WriteByte(mAllowExpressions ? 1 : 0);
    // The type is stored as one unsigned byte.
    stream.WriteByte(int8_t(uint8_t(mType)));
    stream.WriteLong(mStoredLong);
    stream.FinishClass("EditText", this, 0);
}

void EditText::OldRead(SerialStream& stream)
{
    const int version = stream.BeginClassRead("EditText");
    // The view record is read before the version is judged, so an unknown version still restores
    // the view part.
    FWView::OldRead(stream);
    if (version != 1 && version != 2) {
        FWStoredDataNotice::Report("Unknown 'EditText' version", kSourcePath, __LINE__);
        // The defaults stay, laid out in the stored view rect as version 1 is: edit bounds left
        // at their default would move the field when it is saved and read back.
        SetRect(GetRect());
        stream.FinishClass("EditText", this, 0);
        return;
    }
    FWRect bounds;
    stream.ReadFWRect(bounds);
    if (version == 1) {
        // Version 1 also stored the text rect, which layout recomputes instead, and a label record
        // that carries its point.
        FWRect unusedTextRect;
        stream.ReadFWRect(unusedTextRect);
        mLabel.OldRead(stream);
    } else {
        stream.ReadString(mLabel.mText);
    }
    mMultiToken = stream.ReadByte() != 0;
    mValidate = stream.ReadByte() != 0;
    mAllowExpressions = stream.ReadByte() != 0;
    // Any byte value is accepted here; LexerForType refuses values outside the value types.
    mType = FWString::Type(uint8_t(stream.ReadByte()));
    if (version == 1) {
        stream.ReadByte();
        FWRect unused;
        stream.ReadFWRect(unused);
        stream.ReadFWRect(unused);
        stream.ReadDouble();
    }
    mStoredLong = stream.ReadLong();

    mEditBounds = bounds;
    // The lexer is rebuilt from the stored settings.
    mLexer = mValidate ? LexerForType(mType, mAllowExpressions) : nullptr;
    // Every field that is read posts text events.
    mPostTextEvents = true;
    // Since the text is not stored, the record is replaced so no text from before the read
    // remains.
    ReleasePET();
    AllocatePET(mInternational);
    // Version 2 lays out from the stored edit bounds; version 1 lays out from the view rect, which
    // recomputes the bounds.
    if (version == 2)
        SetEditBounds(bounds);
    else
        SetRect(GetRect());
    stream.FinishClass("EditText", this, 0);
}
