/*
 * Runs an edit window over a layout read from its document's resource file. It routes mouse and
 * key events by a tool type shared by every edit window: 0 hands them to the views as in use, 1
 * edits the layout, and 2 creates items. A CDataPTKC is kept only while the layout's id is the
 * shader layout's. Changes a save must write go through SetDirty, which also marks the document.
 * mLastPressed is cleared wherever the view it names may have been deleted.
 */
#include "EditWindow.h"

#include "CDataPTKC.h"
#include "CQF_Document.h"
#include "EditText.h"
#include "FS_ResourceFileRA.h"
#include "FWDrawContext.h"
#include "FWEvent.h"
#include "FWEventDispatcher.h"
#include "FWView.h"
#include "PreorderTraversal.h"
#include "FWStr.h"
#include "FWUserMsg.h"
#include "HostEvents.h"
#include "QuillformApp.h"
#include "TabControl.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

// Static, so the test and edit tools switch every edit window at once; the id constructor starts
// in edit mode (1).
int32_t EditWindow::mToolType = 0;
FWView* (*EditWindow::mCreateProc)(FWWindow*, const FWRect&) = nullptr;
int32_t EditWindow::mActMode = 0;
EditWindow* EditWindow::mCreatedInstance = nullptr;
FWRect EditWindow::mDefaultRect(200, 200, 840, 680);

namespace {

constexpr uint32_t kAllEdges = 255;
constexpr int32_t kShaderLayoutID = 21000;
constexpr int kEnter = 3, kBackspace = 8, kReturn = 13, kLeftArrow = 28, kDownArrow = 31, kDelete = 127;

} // namespace

EditWindow::EditWindow(CQF_Document* document, int32_t id)
{
    mCreatedInstance = this;
    SetResizing(true, nullptr, kAllEdges);
    // A failed read throws from the constructor, so the caller never gets a half-built window.
    if (!Initialize(document, id))
        throw std::runtime_error("the layout could not be read");
    EraseOnUpdate();
    // Both read the layout id, so they must follow Initialize; SetLayoutID keeps the same order.
    updateShaderData();
    SetNameWINT();
    ViewMngr().SetInterfaceEvent(false);
    mToolType = 1;
    Show();
}

EditWindow::EditWindow(CQF_Document* document, const FWRect& frame)
{
    EraseOnUpdate();
    SetResizing(true, nullptr, kAllEdges);
    FWWindow::Initialize(document, frame);
    ViewMngr().SetInterfaceEvent(false);
}

EditWindow::~EditWindow()
{
    delete mShaderData;
}

bool EditWindow::Initialize(FWDocument* document, int32_t resID)
{
    auto* resourceDocument = dynamic_cast<CQF_Document*>(document);
    if (resourceDocument == nullptr)
        return false;
    // The layout is read from the document's file, open for the length of the load. Were the
    // search to go on down the chain, a file that failed to open would show the program's own
    // layout of that id, and a save would write it over the user's.
    Corvel::FS_ResourceFileRA file(resourceDocument->Path2Locator(), false);
    if (file.OpenedResourceFile() == 0) {
        CResMap::ChkError();
        throw FileNotOpened();
    }
    ViewMngr().SetCurrentFileOnly(true);
    return FWWindow::Initialize(document, resID);
}

void EditWindow::SetDirty(bool dirty)
{
    mDirty = dirty;
    // Marking clean touches only the window: the document's flag is set here but never cleared.
    if (dirty && GetDocument() != nullptr)
        GetDocument()->SetDirtyFlag(true);
}

void EditWindow::SetLayoutID(int32_t id)
{
    ViewMngr().SetResID(id);
    updateShaderData();
    SetNameWINT();
}

void EditWindow::updateShaderData()
{
    const bool shader = ViewMngr().GetResID() == kShaderLayoutID;
    // A repeated call on a shader layout keeps the existing CDataPTKC and its items; any other id
    // deletes it.
    if (shader && mShaderData == nullptr) {
        mShaderData = new CDataPTKC(this);
    } else if (!shader) {
        delete mShaderData;
        mShaderData = nullptr;
    }
}

void EditWindow::SetNameWINT()
{
    const int32_t id = ViewMngr().GetResID();
    auto* document = dynamic_cast<CQF_Document*>(GetDocument());
    const std::string layout = document != nullptr ? document->ResMap().Name(id) : std::string();
    FWStr<255> documentName;
    if (document != nullptr)
        document->DocName(documentName);
    char title[600];
    // For id 12, a layout named Main and a document named Forms, the title reads "12 Main
    // [Forms]"; snprintf cuts whatever passes the buffer.
    std::snprintf(title, sizeof title, "%d %s [%s]", int(id), layout.c_str(), documentName.GetCString());
    const FWStr<255> name(title);
    SetName(&name, false);
}

void EditWindow::MakeToFront()
{
    BringToFront();
    FWEventDispatcher::Instance()->SetKeyWindow(this);
}

bool EditWindow::MouseDownEvent(FWEvent& event)
{
    // Every press is reported handled (true), whatever tool is active.
    if (mToolType == 0) {
        if (FWEventHandler* handler = ViewMngr().GetEventHandler(event))
            handler->MouseDownEvent(event);
    } else if (mToolType == 1) {
        editPress(event);
    } else if (mToolType == 2) {
        FWDrawContext context(this);
        CreateNewItem(context, event.mWhere);
    }
    return true;
}

bool EditWindow::KeyDownEvent(FWEvent& event)
{
    const int c = uint8_t(event.EventCharacter());
    if (mToolType == 0) {
        // Test mode acts as a running dialog: Return or Enter clicks the default accept view, and
        // the key counts as unhandled only when there is none.
        if (c == kReturn || c == kEnter) {
            FWView* accept = ViewMngr().DefaultAccept();
            if (accept == nullptr)
                return false;
            accept->SimulateMouseClick();
            return true;
        }
        if (HostIsUserCancel(keyDown, uint32_t(event.mMessage), event.mModifiers)) {
            if (FWView* cancel = ViewMngr().DefaultCancel())
                cancel->SimulateMouseClick();
            return true;
        }
        return false;
    }
    if (mToolType != 1)
        return false;
    if (c == kBackspace || c == kDelete) {
        FWDrawContext context(this);
        DeleteSelectionList(context);
    } else if (c >= kLeftArrow && c <= kDownArrow) {
        const int16_t step = (event.mModifiers & kFWShiftKey) != 0 ? 10 : 1;
        // Indexed by c minus kLeftArrow: 28 is left, 29 right, 30 up and 31 down; with Shift, 30
        // gives (0, -10).
        static constexpr int8_t kDh[] = {-1, 1, 0, 0}, kDv[] = {0, 0, -1, 1};
        FWDrawContext context(this);
        TranslateSelection(context, FWPoint(int16_t(kDh[c - kLeftArrow] * step), int16_t(kDv[c - kLeftArrow] * step)));
        SetDirty(true);
    }
    // Edit-mode keys are reported unhandled even when acted on.
    return false;
}

void EditWindow::DeleteSelectionList(FWDrawContext&)
{
    FWEventDispatcher::Instance()->WindowListReset();
    // The pressed view may be among those deleted, so editPress must not compare a later press
    // with it.
    mLastPressed = nullptr;
    FWView* root = ViewMngr().GetViewTree();
    // Views are gathered first and deleted after the walk, so the traversal never steps onto a
    // freed view. Only the topmost selected views are listed, since the skip leaves out their
    // subtrees.
    std::vector<FWView*> doomed;
    PreorderTraversal<FWView> walk(root, false);
    for (FWView* view = walk.First(); view != nullptr; view = walk.Next()) {
        if (view == root || !view->IsSelected())
            continue;
        // What a selected container holds goes with it.
        walk.SkipToNextPeer();
        doomed.push_back(view);
    }
    for (FWView* view : doomed) {
        // Every item of what goes is dropped, the contents' too.
        if (mShaderData != nullptr)
            mShaderData->RemoveItems(view);
        if (view->AllowsChildren())
            view->DeleteChildren();
        view->Unlink();
        delete view;
        SetDirty(true);
    }
    ViewMngr().SetSelectedTotal(0);
    Inval(nullptr);
}

bool EditWindow::ActivateEvent(bool active)
{
    FWWindow::ActivateEvent(active);
    return true;
}

void EditWindow::ViewDeleted(FWView* view)
{
    if (mShaderData != nullptr)
        mShaderData->RemoveItem(view);
    // editPress compares each press with mLastPressed to open the item's dialog; a deleted view
    // must not be matched by a new one.
    if (view == mLastPressed)
        mLastPressed = nullptr;
}

bool EditWindow::ResizeEvent()
{
    Inval(nullptr);
    SetDirty(true);
    return true;
}

bool EditWindow::InterfaceTextEvent(EditText* edit)
{
    if (mShaderData != nullptr && mShaderData->IsActivePTKC(static_cast<FWView*>(edit)))
        SetDirty(true);
    return FWWindow::InterfaceTextEvent(edit);
}

bool EditWindow::InterfaceEvent(FWView* view)
{
    // Once dirty, nothing more is checked; otherwise only a tab control or a view the CDataPTKC
    // reports active marks the layout changed.
    if (!mDirty && view != nullptr) {
        if (dynamic_cast<TabControl*>(view) != nullptr)
            SetDirty(true);
        else if (mShaderData != nullptr && mShaderData->IsActivePTKC(view))
            SetDirty(true);
    }
    return FWWindow::InterfaceEvent(view);
}

bool EditWindow::CloseEvent()
{
    // A clean window closes without asking. OK closes only if the save succeeds, the alternative
    // closes and discards the changes, and any other answer keeps the window open.
    if (!mDirty)
        return true;
    switch (QuillformApp::Instance()->AskSaveBeforeClose("Save changes before close ?")) {
    case FWUserMsg::kResultOK:
        return QuillformApp::Instance()->SaveEditWindow(*this);
    case FWUserMsg::kResultAlternative:
        return true;
    default:
        return false;
    }
}

void EditWindow::SetWindowEvents(bool on)
{
    ListTraversal<FWWindow> walk(&QuillformApp::Instance()->GetWindowList());
    for (FWWindow* window = walk.First(); window != nullptr; window = walk.Next())
        if (dynamic_cast<EditWindow*>(window) != nullptr)
            window->ViewMngr().SetInterfaceEvent(on);
}

void EditWindow::OnTestTool(FWUserOp*)
{
    // mToolType switches every window, but only the front window's selection is cleared.
    mToolType = 0;
    if (EditWindow* front = QuillformApp::Instance()->GetFrontEditWindow()) {
        FWDrawContext context(front);
        front->ViewMngr().UnSelectAllViews(context);
        SetWindowEvents(true);
    }
    QuillformApp::Instance()->InvalAll();
}

void EditWindow::OnEditTool(FWUserOp*)
{
    SetWindowEvents(false);
    mToolType = 1;
    QuillformApp::Instance()->InvalAll();
}
