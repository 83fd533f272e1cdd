// The control trees of windows, their drawing into the window's port, and their part of the
// event handling. Trees are dropped when their window is disposed.
#include "HostControls.h"

#include "HostClock.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

// A node of a window's control tree: a root holds the window's controls as children, and each
// parent owns its children through the vector, so destroying a node destroys its whole subtree.
// The root is the only kind that ever gets children here.
struct HostControl {
    enum class Kind { kRoot, kStaticText, kPushButton };
    Kind kind = Kind::kRoot;
    WindowRef window = nullptr;
    HostControl* parent = nullptr;
    std::vector<std::unique_ptr<HostControl>> children;
    Rect bounds{0, 0, 0, 0};
    ControlID id{0, 0};
    uint32_t commandID = 0;
    std::string text; // Mac Roman
    bool active = true;
    // Set only while a press is shown (during tracking or a key press); drawing then paints the
    // face black and the title white.
    bool pressed = false;
    // The control's event target, chained to its parent's target, or to the window's target for a
    // root, so events it does not handle pass upward.
    EventTargetRef target = nullptr;

    // Runs when the owning unique_ptr lets go, so each node disposes its own target as its subtree
    // is torn down.
    ~HostControl() { HostDisposeEventTarget(target); }
};

namespace {

// The per-window record. The root owns the tree; the two button pointers do not own anything, and
// forget clears them when their control leaves the tree.
struct WindowControls {
    std::unique_ptr<HostControl> root;
    HostControl* defaultButton = nullptr;
    HostControl* cancelButton = nullptr;
};

// Heap-allocated and never freed, so the table is not destroyed at exit and lookups stay valid
// from any static destructor.
std::map<WindowRef, WindowControls>& windows()
{
    static auto* table = new std::map<WindowRef, WindowControls>;
    return *table;
}

// Every control made by newControl and not yet forgotten. Public calls check a ControlRef against
// it before using it, and a pointer that is no longer here is refused.
std::set<HostControl*>& liveControls()
{
    static auto* set = new std::set<HostControl*>;
    return *set;
}

bool isLive(ControlRef control)
{
    return control != nullptr && liveControls().count(control) != 0;
}

// Returns a control that nothing owns yet: the caller must put it in a root's unique_ptr or a
// parent's children, or it leaks.
HostControl* newControl(HostControl::Kind kind, WindowRef window, HostControl* parent)
{
    auto* control = new HostControl;
    control->kind = kind;
    control->window = window;
    control->parent = parent;
    control->target = HostNewEventTarget(parent != nullptr ? parent->target : GetWindowEventTarget(window));
    liveControls().insert(control);
    return control;
}

// Takes the control and its whole subtree out of the live set and clears the window's default or
// cancel button when it points into them. Nothing is freed here; the caller destroys the subtree
// afterwards, so forget must come first.
void forget(HostControl* control)
{
    for (auto& child : control->children)
        forget(child.get());
    liveControls().erase(control);
    auto found = windows().find(control->window);
    if (found != windows().end()) {
        if (found->second.defaultButton == control)
            found->second.defaultButton = nullptr;
        if (found->second.cancelButton == control)
            found->second.cancelButton = nullptr;
    }
}

// Also registered as the window-gone observer. The root is moved out first, so the map entry is
// erased while the tree still exists and the tree is destroyed only at the end of this function,
// after all of its nodes have left the live set.
void forgetWindow(WindowRef window)
{
    auto found = windows().find(window);
    if (found == windows().end())
        return;
    std::unique_ptr<HostControl> root = std::move(found->second.root);
    if (root != nullptr)
        forget(root.get());
    windows().erase(window);
}

// Uses the window's root, or makes one when it has none. If the window is not live, both calls
// fail and the result is null. bounds must not be null. The new control is appended last, so it
// draws on top and is hit first, and its area is invalidated so the next update draws it.
HostControl* createInRoot(WindowRef window, HostControl::Kind kind, const Rect* bounds, CFStringRef text)
{
    ControlRef root = nullptr;
    if (GetRootControl(window, &root) != noErr && CreateRootControl(window, &root) != noErr)
        return nullptr;
    HostControl* control = newControl(kind, window, root);
    control->bounds = *bounds;
    control->text = HostCFStringToMacRoman(text);
    root->children.emplace_back(control);
    InvalWindowRect(window, bounds);
    return control;
}

// Drawing ---------------------------------------------------------------------------------------

class PortSaver {
public:
    // Makes the window's port current for the scope and restores the previous port on every exit,
    // including early returns.
    explicit PortSaver(WindowRef window)
    {
        GetPort(&mSaved);
        SetPortWindowPort(window);
    }
    ~PortSaver() { SetPort(mSaved); }

private:
    GrafPtr mSaved = nullptr;
};

// QuickDraw colours with 16 bits per channel; kGrey, at half intensity, marks inactive controls.
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kGrey{0x8000, 0x8000, 0x8000};
constexpr RGBColor kButtonFace{0xEEEE, 0xEEEE, 0xEEEE};

void useControlFont()
{
    TextFont(0);
    TextSize(12);
    TextFace(0);
    TextMode(kModeOr);
}

// Erases the bounds to white, then wraps the text to the bounds' width with StyledLineBreak,
// putting baselines lineHeight apart. Example: top 10, ascent 12, descent 3, leading 1 gives
// baselines at 22, 38, 54 and so on.
void drawStaticText(const HostControl& control)
{
    RGBBackColor(&kWhite);
    EraseRect(&control.bounds);
    RGBForeColor(control.active ? &kBlack : &kGrey);
    FontInfo info;
    GetFontInfo(&info);
    int16_t lineHeight = int16_t(info.ascent + info.descent + info.leading);
    int16_t width = int16_t(control.bounds.right - control.bounds.left);
    const char* text = control.text.data();
    int32_t length = int32_t(control.text.size());
    int16_t v = int16_t(control.bounds.top + info.ascent);
    // Stops at the end of the text or once a line's top (v - ascent) reaches the bottom, so a line
    // may be clipped but none starts below the box.
    for (int32_t start = 0; start < length && v - info.ascent < control.bounds.bottom;) {
        int32_t end = StyledLineBreak(text, length, start, width);
        // Forces at least one byte per line when no break makes progress, so the loop always ends.
        if (end <= start)
            end = start + 1;
        // Only the part that VisibleLength measures is drawn, but the next line still starts at
        // end.
        int32_t visible = VisibleLength(text + start, end - start);
        MoveTo(control.bounds.left, v);
        DrawText(text, int16_t(start), int16_t(visible));
        start = end;
        v = int16_t(v + lineHeight);
    }
}

// The erase covers a ring 4 pixels outside the bounds, so that area is cleared whether or not the
// default ring is drawn there this time.
void drawPushButton(const HostControl& control, bool isDefault)
{
    Rect r = control.bounds;
    RGBBackColor(&kWhite);
    Rect ring{int16_t(r.top - 4), int16_t(r.left - 4), int16_t(r.bottom + 4), int16_t(r.right + 4)};
    EraseRect(&ring);
    PenNormal();
    RGBForeColor(control.pressed ? &kBlack : &kButtonFace);
    PaintRoundRect(&r, 10, 10);
    RGBForeColor(control.active ? &kBlack : &kGrey);
    FrameRoundRect(&r, 10, 10);
    if (isDefault) {
        PenSize(2, 2);
        FrameRoundRect(&ring, 14, 14);
        PenNormal();
    }
    FontInfo info;
    GetFontInfo(&info);
    int16_t width = TextWidth(control.text.data(), 0, int16_t(control.text.size()));
    // Centres the title. Example: left 20, right 100 and width 40 give h 40; top 10, bottom 30,
    // ascent 12 and descent 4 give a baseline v of (10+30+8)/2 = 24.
    int16_t h = int16_t((r.left + r.right - width) / 2);
    int16_t v = int16_t((r.top + r.bottom + info.ascent - info.descent) / 2);
    RGBForeColor(control.pressed ? &kWhite : control.active ? &kBlack : &kGrey);
    MoveTo(h, v);
    DrawText(control.text.data(), 0, int16_t(control.text.size()));
}

// Draws each control before its children, and earlier siblings before later ones, so later
// controls cover earlier ones. controlAt searches in the reverse order to match.
void drawTree(const HostControl& control, const WindowControls& owner)
{
    switch (control.kind) {
    case HostControl::Kind::kStaticText:
        drawStaticText(control);
        break;
    case HostControl::Kind::kPushButton:
        drawPushButton(control, &control == owner.defaultButton);
        break;
    case HostControl::Kind::kRoot:
        break;
    }
    for (const auto& child : control.children)
        drawTree(*child, owner);
}

// Redraws only this control's subtree, then flushes the port so the change shows at once,
// including inside TrackControl's loop, where no events are handled.
void redraw(ControlRef control)
{
    if (!HostIsLiveWindow(control->window))
        return;
    PortSaver port(control->window);
    useControlFont();
    drawTree(*control, windows()[control->window]);
    QDFlushPortBuffer(GetWindowPort(control->window), nullptr);
}

// Half-open: top and left are inside, bottom and right are not. A rect of 0,0,10,10 holds (9,9)
// but not (10,9).
bool contains(const Rect& r, Point p)
{
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// Searches children last to first and depth first, so the topmost drawn control wins. A root is
// never returned, even when the point lies inside it.
HostControl* controlAt(HostControl& control, Point p)
{
    for (auto it = control.children.rbegin(); it != control.children.rend(); ++it) {
        HostControl* found = controlAt(**it, p);
        if (found != nullptr)
            return found;
    }
    return control.kind != HostControl::Kind::kRoot && contains(control.bounds, p) ? &control : nullptr;
}

// Returns the first match in tree order, so among duplicate IDs the earliest one wins. The root is
// skipped, so an ID set on a root is never found.
HostControl* findByID(HostControl& control, const ControlID& id)
{
    if (control.kind != HostControl::Kind::kRoot && control.id.signature == id.signature && control.id.id == id.id)
        return &control;
    for (auto& child : control.children) {
        HostControl* found = findByID(*child, id);
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

// Collects only static text, in drawing order; button titles are left out.
void collectTexts(const HostControl& control, std::vector<std::string>& texts)
{
    if (control.kind == HostControl::Kind::kStaticText)
        texts.push_back(control.text);
    for (const auto& child : control.children)
        collectTexts(*child, texts);
}

// Shows the button pressed for a moment, then sends its command.
OSStatus pressVisibly(ControlRef button)
{
    button->pressed = true;
    redraw(button);
    // Holds the pressed look for 8 ticks before releasing it.
    Delay(8, nullptr);
    button->pressed = false;
    redraw(button);
    // Sends the command after the press has been shown; HostPressButton refuses a control that is
    // no longer live.
    return HostPressButton(button);
}

} // namespace

// --- The control tree -------------------------------------------------------------------------

OSErr CreateRootControl(WindowRef window, ControlRef* outControl)
{
    // Cleared first, so the out value is null on every failure.
    if (outControl != nullptr)
        *outControl = nullptr;
    if (!HostIsLiveWindow(window))
        return errInvalidWindowRef;
    // Creates the window's record on first use.
    WindowControls& owner = windows()[window];
    if (owner.root != nullptr)
        return errRootAlreadyExists;
    // Ensures forgetWindow runs when a window goes away, which drops its tree.
    HostAddWindowGoneObserver(forgetWindow);
    owner.root.reset(newControl(HostControl::Kind::kRoot, window, nullptr));
    Rect frame{0, 0, 0, 0};
    GetWindowBounds(window, kWindowContentRgn, &frame);
    // The root covers the content area in local coordinates. Example: a content frame of
    // 100,50,400,650 gives a root of 0,0,300,600.
    owner.root->bounds = Rect{0, 0, int16_t(frame.bottom - frame.top), int16_t(frame.right - frame.left)};
    if (outControl != nullptr)
        *outControl = owner.root.get();
    return noErr;
}

OSErr GetRootControl(WindowRef window, ControlRef* outControl)
{
    if (outControl == nullptr)
        return paramErr;
    *outControl = nullptr;
    if (!HostIsLiveWindow(window))
        return errInvalidWindowRef;
    auto found = windows().find(window);
    if (found == windows().end() || found->second.root == nullptr)
        return errNoRootControl;
    *outControl = found->second.root.get();
    return noErr;
}

// Only a root can contain controls, and only a control of the same window. The control moves from
// its old parent's list to the end of the container's list, so it then draws last and is hit
// first.
OSErr EmbedControl(ControlRef control, ControlRef container)
{
    if (!isLive(control) || !isLive(container))
        return errInvalidControlRef;
    if (container->kind != HostControl::Kind::kRoot || control->kind == HostControl::Kind::kRoot ||
        container->window != control->window)
        return errControlIsNotEmbedder;
    HostControl* from = control->parent;
    if (from == container)
        return noErr;
    auto it = std::find_if(from->children.begin(), from->children.end(),
                           [&](const std::unique_ptr<HostControl>& c) { return c.get() == control; });
    // The iterator is always valid, because a non-root control is always owned by its parent's
    // children.
    std::unique_ptr<HostControl> owned = std::move(*it);
    from->children.erase(it);
    control->parent = container;
    HostSetEventTargetParent(control->target, container->target);
    container->children.push_back(std::move(owned));
    return noErr;
}

OSErr CountSubControls(ControlRef control, UInt16* numChildren)
{
    if (numChildren == nullptr)
        return paramErr;
    *numChildren = 0;
    if (!isLive(control))
        return errInvalidControlRef;
    if (control->kind != HostControl::Kind::kRoot)
        return errControlIsNotEmbedder;
    *numChildren = UInt16(std::min<size_t>(control->children.size(), 0xFFFF));
    return noErr;
}

OSErr GetIndexedSubControl(ControlRef control, UInt16 index, ControlRef* outSubControl)
{
    if (outSubControl == nullptr)
        return paramErr;
    *outSubControl = nullptr;
    if (!isLive(control))
        return errInvalidControlRef;
    // The index is 1-based, so 0 is refused. A non-root has no children, so every index is refused
    // for it.
    if (index < 1 || index > control->children.size())
        return paramErr;
    *outSubControl = control->children[index - 1].get();
    return noErr;
}

WindowRef GetControlOwner(ControlRef control)
{
    return isLive(control) ? control->window : nullptr;
}

// Disposing a root drops the window's whole record, including its default and cancel buttons.
void DisposeControl(ControlRef control)
{
    if (!isLive(control))
        return;
    if (control->parent == nullptr) {
        forgetWindow(control->window);
        return;
    }
    // The area is invalidated and the subtree forgotten before the erase below destroys it; after
    // that, control dangles.
    InvalWindowRect(control->window, &control->bounds);
    forget(control);
    auto& siblings = control->parent->children;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                [&](const std::unique_ptr<HostControl>& c) { return c.get() == control; }));
}

// --- Identity and data --------------------------------------------------------------------

OSStatus SetControlID(ControlRef control, const ControlID* id)
{
    if (!isLive(control) || id == nullptr)
        return errInvalidControlRef;
    control->id = *id;
    return noErr;
}

OSStatus GetControlID(ControlRef control, ControlID* outID)
{
    if (!isLive(control) || outID == nullptr)
        return errInvalidControlRef;
    *outID = control->id;
    return noErr;
}

// A window that is not live or has no tree gives errControlNotFound rather than a window error.
OSStatus GetControlByID(WindowRef window, const ControlID* id, ControlRef* outControl)
{
    if (outControl == nullptr || id == nullptr)
        return paramErr;
    *outControl = nullptr;
    auto found = windows().find(window);
    if (!HostIsLiveWindow(window) || found == windows().end() || found->second.root == nullptr)
        return errControlNotFound;
    *outControl = findByID(*found->second.root, *id);
    return *outControl != nullptr ? OSStatus(noErr) : OSStatus(errControlNotFound);
}

OSStatus SetControlCommandID(ControlRef control, UInt32 commandID)
{
    if (!isLive(control))
        return errInvalidControlRef;
    control->commandID = commandID;
    return noErr;
}

OSStatus GetControlCommandID(ControlRef control, UInt32* outCommandID)
{
    if (!isLive(control) || outCommandID == nullptr)
        return errInvalidControlRef;
    *outCommandID = control->commandID;
    return noErr;
}

// Accepts only the static-text tag, but on any non-root control, so it also sets push-button
// titles. The bytes are stored as given; size 0 with null data clears the text.
OSErr SetControlData(ControlRef control, ControlPartCode part, ResType tagName, Size size, const void* data)
{
    if (!isLive(control))
        return errInvalidControlRef;
    if (tagName != kControlStaticTextTextTag || control->kind == HostControl::Kind::kRoot ||
        (part != kControlNoPart && part != kControlEntireControlPart))
        return errDataNotSupported;
    if (size < 0 || (size > 0 && data == nullptr))
        return paramErr;
    control->text.assign(static_cast<const char*>(data), size_t(size));
    InvalWindowRect(control->window, &control->bounds);
    return noErr;
}

OSErr GetControlData(ControlRef control, ControlPartCode part, ResType tagName, Size bufferSize, void* buffer,
                     Size* actualSize)
{
    if (!isLive(control))
        return errInvalidControlRef;
    if (tagName != kControlStaticTextTextTag || control->kind == HostControl::Kind::kRoot ||
        (part != kControlNoPart && part != kControlEntireControlPart))
        return errDataNotSupported;
    if (bufferSize < 0)
        return paramErr;
    // Copies at most bufferSize bytes with no terminator, but reports the full length. For a
    // 10-byte text and a 4-byte buffer, 4 bytes are copied and actualSize is 10, so a call with
    // size 0 learns the length.
    size_t n = std::min(control->text.size(), size_t(bufferSize));
    if (n > 0 && buffer == nullptr)
        return paramErr;
    std::copy_n(control->text.data(), n, static_cast<char*>(buffer));
    if (actualSize != nullptr)
        *actualSize = Size(control->text.size());
    return noErr;
}

void GetControlBounds(ControlRef control, Rect* bounds)
{
    if (isLive(control) && bounds != nullptr)
        *bounds = control->bounds;
}

// Invalidates both the old and the new bounds, so both the vacated area and the new area are
// redrawn.
void SetControlBounds(ControlRef control, const Rect* bounds)
{
    if (!isLive(control) || bounds == nullptr)
        return;
    InvalWindowRect(control->window, &control->bounds);
    control->bounds = *bounds;
    InvalWindowRect(control->window, &control->bounds);
}

void ActivateControl(ControlRef control)
{
    // Invalidates only on an actual change.
    if (isLive(control) && !control->active) {
        control->active = true;
        InvalWindowRect(control->window, &control->bounds);
    }
}

void DeactivateControl(ControlRef control)
{
    if (isLive(control) && control->active) {
        control->active = false;
        InvalWindowRect(control->window, &control->bounds);
    }
}

Boolean IsControlActive(ControlRef control)
{
    return isLive(control) && control->active;
}

// --- Kinds ------------------------------------------------------------------------------------

OSStatus CreateStaticTextControl(WindowRef window, const Rect* bounds, CFStringRef text, const void*,
                                 ControlRef* outControl)
{
    if (outControl == nullptr || bounds == nullptr)
        return paramErr;
    *outControl = createInRoot(window, HostControl::Kind::kStaticText, bounds, text);
    return *outControl != nullptr ? OSStatus(noErr) : OSStatus(errInvalidWindowRef);
}

OSStatus CreatePushButtonControl(WindowRef window, const Rect* bounds, CFStringRef title, ControlRef* outControl)
{
    if (outControl == nullptr || bounds == nullptr)
        return paramErr;
    *outControl = createInRoot(window, HostControl::Kind::kPushButton, bounds, title);
    return *outControl != nullptr ? OSStatus(noErr) : OSStatus(errInvalidWindowRef);
}

// Null clears the default button. The new default's bounds are invalidated so its ring is drawn.
OSStatus SetWindowDefaultButton(WindowRef window, ControlRef control)
{
    if (!HostIsLiveWindow(window) || (control != nullptr && (!isLive(control) || control->window != window)))
        return paramErr;
    windows()[window].defaultButton = control;
    if (control != nullptr)
        InvalWindowRect(window, &control->bounds);
    return noErr;
}

OSStatus SetWindowCancelButton(WindowRef window, ControlRef control)
{
    if (!HostIsLiveWindow(window) || (control != nullptr && (!isLive(control) || control->window != window)))
        return paramErr;
    // The cancel button looks no different, so nothing is invalidated.
    windows()[window].cancelButton = control;
    return noErr;
}

// No liveness check: a window without a record simply yields null with noErr.
OSStatus GetWindowDefaultButton(WindowRef window, ControlRef* outControl)
{
    if (outControl == nullptr)
        return paramErr;
    auto found = windows().find(window);
    *outControl = found != windows().end() ? found->second.defaultButton : nullptr;
    return noErr;
}

OSStatus GetWindowCancelButton(WindowRef window, ControlRef* outControl)
{
    if (outControl == nullptr)
        return paramErr;
    auto found = windows().find(window);
    *outControl = found != windows().end() ? found->second.cancelButton : nullptr;
    return noErr;
}

// --- Drawing and events -----------------------------------------------------------------------

void DrawControls(WindowRef window)
{
    auto found = windows().find(window);
    if (!HostIsLiveWindow(window) || found == windows().end() || found->second.root == nullptr)
        return;
    redraw(found->second.root.get());
}

// Only the topmost control under the point counts, so an inactive control hides any active one
// beneath it. Push buttons report the button part and other kinds the entire-control part.
ControlPartCode FindControl(Point localPoint, WindowRef window, ControlRef* outControl)
{
    if (outControl != nullptr)
        *outControl = nullptr;
    auto found = windows().find(window);
    if (!HostIsLiveWindow(window) || found == windows().end() || found->second.root == nullptr)
        return kControlNoPart;
    HostControl* control = controlAt(*found->second.root, localPoint);
    if (control == nullptr || !control->active)
        return kControlNoPart;
    if (outControl != nullptr)
        *outControl = control;
    return control->kind == HostControl::Kind::kPushButton ? kControlButtonPart : kControlEntireControlPart;
}

ControlPartCode TrackControl(ControlRef control, Point localPoint, void*)
{
    if (!isLive(control) || control->kind != HostControl::Kind::kPushButton || !control->active)
        return kControlNoPart;
    WindowRef window = control->window;
    bool inside = contains(control->bounds, localPoint);
    control->pressed = inside;
    redraw(control);
    Point mouse = localPoint;
    // Polls the mouse in the window's local coordinates, redrawing only when it crosses the
    // button's edge.
    while (StillDown()) {
        PortSaver port(window);
        GetMouse(&mouse);
        bool now = contains(control->bounds, mouse);
        if (now != inside) {
            inside = now;
            control->pressed = inside;
            redraw(control);
        }
    }
    // The release ends the tracking: it is not an event of its own.
    HostTakeQueuedMouseUp();
    {
        PortSaver port(window);
        GetMouse(&mouse);
    }
    // The control is checked again before its fields are used once more.
    if (!isLive(control))
        return kControlNoPart;
    // The outcome depends only on where the button is released.
    inside = contains(control->bounds, mouse);
    control->pressed = false;
    redraw(control);
    return inside ? kControlButtonPart : kControlNoPart;
}

// Returns true when it consumes the event. Updates are taken only for this window, and clicks only
// in its content that land on an active push button.
bool HostHandleControlEvent(WindowRef window, const EventRecord& event)
{
    if (!HostIsLiveWindow(window))
        return false;
    switch (event.what) {
    case updateEvt:
        if (reinterpret_cast<WindowRef>(event.message) != window)
            return false;
        BeginUpdate(window);
        DrawControls(window);
        EndUpdate(window);
        return true;
    case mouseDown: {
        WindowRef hit = nullptr;
        if (FindWindow(event.where, &hit) != inContent || hit != window)
            return false;
        Point local = event.where;
        {
            PortSaver port(window);
            GlobalToLocal(&local);
        }
        ControlRef control = nullptr;
        if (FindControl(local, window, &control) != kControlButtonPart)
            return false;
        // The command goes out only when the release is inside the button and the button is still
        // live.
        if (TrackControl(control, local, nullptr) == kControlButtonPart && isLive(control))
            HostPressButton(control);
        return true;
    }
    case keyDown:
    case autoKey: {
        // The character code from the low byte of the message; Return and code 3 press the default
        // button.
        uint8_t c = uint8_t(event.message & charCodeMask);
        auto found = windows().find(window);
        if (found == windows().end())
            return false;
        HostControl* button = nullptr;
        // A key's repeat presses its button as the key's press does.
        if (c == '\r' || c == 3)
            button = found->second.defaultButton;
        else if (HostIsUserCancel(keyDown, uint32_t(event.message), event.modifiers))
            button = found->second.cancelButton;
        if (button == nullptr || !button->active)
            return false;
        // The press's status is ignored; the key counts as handled either way.
        pressVisibly(button);
        return true;
    }
    default:
        return false;
    }
}

// Sends whatever command ID is set, including 0 when none was set.
OSStatus HostPressButton(ControlRef control)
{
    if (!isLive(control))
        return errInvalidControlRef;
    return HostSendControlCommand(control, control->commandID);
}

// Empty for a window with no record or no root.
std::vector<std::string> HostStaticTexts(WindowRef window)
{
    std::vector<std::string> texts;
    auto found = windows().find(window);
    if (found != windows().end() && found->second.root != nullptr)
        collectTexts(*found->second.root, texts);
    return texts;
}

EventTargetRef GetControlEventTarget(ControlRef control)
{
    return isLive(control) ? control->target : nullptr;
}
