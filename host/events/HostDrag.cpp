// The drag service: drags as items of flavours, handler lists, and the tracking loop that feeds
// the handlers from the mouse and shows the drag's feedback in an overlay window.
#include "HostDrag.h"

#include "HostBackend.h"
#include "HostHeadless.h"
#include "HostInput.h"

#include <algorithm>
#include <cstring>
#include <vector>

// A DragRef is a pointer to one of these, made by NewDrag; items keep the order in which their
// first flavour was added, and each item's flavours keep theirs.
struct HostDrag {
    struct Flavor {
        FlavorType type = 0;
        // Set when the flavour was added with null data (size 0). SetDragItemFlavorData clears it;
        // while it is set, deliveredFlavor asks sendProc for the bytes.
        bool promised = false;
        std::vector<uint8_t> data;
    };
    struct Item {
        DragItemRef ref = 0;
        // Stored by SetDragItemBounds; an item made by AddDragItemFlavor starts with an empty
        // rectangle.
        Rect bounds{0, 0, 0, 0};
        std::vector<Flavor> flavors;
    };

    std::vector<Item> items;
    DragSendDataUPP sendProc = nullptr;
    void* sendRefCon = nullptr;
    // The image, copied, and where its region lies (global) at the start.
    std::vector<uint32_t> image;
    // The region's bounds moved by the offset. For example, a region of top 10, left 20, bottom
    // 30, right 60 with an offset of h 5, v -3 gives top 7, left 25, bottom 27, right 65.
    Rect imageBounds{0, 0, 0, 0};
    bool hasImage = false;
    // Tracking state.
    DragAttributes attributes = kDragInsideSenderApplication;
    // The last position the tracking loop followed. GetDragMouse gives it as both the mouse and
    // the pinned mouse.
    Point mouse{0, 0};
    // The window whose port was current at ShowDragHilite. It is compared with the shared feedback
    // so that one drag clears only its own highlight.
    WindowRef hiliteWindow = nullptr;
};

namespace {

// One installed handler. A null window means the handler hears about every window; refCon is
// passed back on each call.
template <class Handler>
struct Installed {
    Handler handler;
    WindowRef window;
    void* refCon;
};

// The handler lists and the live-drag list are function-local statics, made on first use and
// shared by every drag.
std::vector<Installed<DragTrackingHandlerUPP>>& trackingHandlers()
{
    static std::vector<Installed<DragTrackingHandlerUPP>> theHandlers;
    return theHandlers;
}

std::vector<Installed<DragReceiveHandlerUPP>>& receiveHandlers()
{
    static std::vector<Installed<DragReceiveHandlerUPP>> theHandlers;
    return theHandlers;
}

// Every drag made by NewDrag and not yet disposed. isLive checks a DragRef against it, so a
// disposed or unknown pointer gets badDragRefErr and is never dereferenced.
std::vector<HostDrag*>& liveDrags()
{
    static std::vector<HostDrag*> theDrags;
    return theDrags;
}

// Feedback shared across all drags: the current highlight, and where the last overlay was put and
// whether it showed an image. The two Host* queries at the end report it.
struct Feedback {
    WindowRef hilite = nullptr;
    Rect hiliteBounds{0, 0, 0, 0};
    Rect shown{0, 0, 0, 0};
    bool image = false;
};

Feedback& feedback()
{
    static Feedback theFeedback;
    return theFeedback;
}

bool isLive(DragRef drag)
{
    const auto& drags = liveDrags();
    return drag != nullptr && std::find(drags.begin(), drags.end(), drag) != drags.end();
}

HostDrag::Item* findItem(DragRef drag, DragItemRef ref)
{
    for (HostDrag::Item& item : drag->items)
        if (item.ref == ref)
            return &item;
    return nullptr;
}

HostDrag::Flavor* findFlavor(HostDrag::Item& item, FlavorType type)
{
    for (HostDrag::Flavor& flavor : item.flavors)
        if (flavor.type == type)
            return &flavor;
    return nullptr;
}

// A null handler is refused. The same handler for the same window is a duplicate, but it may be
// installed again for another window or for all windows. refCon takes no part in the comparison.
template <class Handler>
OSErr install(std::vector<Installed<Handler>>& list, Handler handler, WindowRef window, void* refCon)
{
    if (handler == nullptr)
        return paramErr;
    for (const auto& entry : list)
        if (entry.handler == handler && entry.window == window)
            return duplicateHandlerErr;
    list.push_back({handler, window, refCon});
    return noErr;
}

// Removes the first entry whose handler and window both match; refCon is not compared.
template <class Handler>
OSErr remove(std::vector<Installed<Handler>>& list, Handler handler, WindowRef window)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->handler == handler && it->window == window) {
            list.erase(it);
            return noErr;
        }
    }
    return handlerNotFoundErr;
}

// Tells every tracking handler for the window (or for all windows) the message.
void track(DragRef drag, DragTrackingMessage message, WindowRef window)
{
    // Iterates over a copy, so a handler that installs or removes handlers while it runs cannot
    // invalidate the loop. Only the handlers present at the start are called.
    const auto handlers = trackingHandlers();
    for (const auto& entry : handlers)
        if (entry.window == nullptr || entry.window == window)
            entry.handler(message, window, entry.refCon, drag);
}

// The overlay that shows the image or outline, kept at the feedback's place.
class FeedbackWindow {
public:
    // Uses the image's bounds when the drag has an image, and the outline otherwise. An empty
    // rectangle, or a failed window creation, leaves mWindow null, so MoveBy does nothing and the
    // shared feedback keeps its earlier values.
    FeedbackWindow(const HostDrag& drag, const Rect& outline) : mDrag(drag)
    {
        mBounds = drag.hasImage ? drag.imageBounds : outline;
        if (mBounds.right <= mBounds.left || mBounds.bottom <= mBounds.top)
            return;
        if (CreateNewWindow(kHostOverlayWindowClass, 0, &mBounds, &mWindow) != noErr)
            return;
        paint();
        ShowWindow(mWindow);
        feedback().shown = mBounds;
        feedback().image = drag.hasImage;
    }
    ~FeedbackWindow() { DisposeWindow(mWindow); }

    // dh and dv are the total offset from the mouse's starting point, not a step. The window is
    // placed at the original bounds plus that offset: with left 100 and the mouse moved from h 50
    // to h 70, the left edge goes to 120. Sums are cut to int16_t.
    void MoveBy(int32_t dh, int32_t dv)
    {
        if (mWindow == nullptr)
            return;
        Rect moved{int16_t(mBounds.top + dv), int16_t(mBounds.left + dh), int16_t(mBounds.bottom + dv),
                   int16_t(mBounds.right + dh)};
        MoveWindow(mWindow, moved.left, moved.top, false);
        feedback().shown = moved;
    }

private:
    // With an image, the pixels are read row by row with the bounds' width as the stride. Without
    // one, the edge pixels are set to 0xFF000000 and the inside to 0. Both loops stop at the
    // smaller of the bounds and the window's pixel map.
    void paint()
    {
        HostPixelMap& pixels = GetWindowPort(mWindow)->Pixels();
        const int32_t width = mBounds.right - mBounds.left;
        const int32_t height = mBounds.bottom - mBounds.top;
        for (int32_t y = 0; y < height && y < pixels.Height(); ++y) {
            for (int32_t x = 0; x < width && x < pixels.Width(); ++x) {
                uint32_t argb = 0;
                if (mDrag.hasImage)
                    argb = mDrag.image[size_t(y) * size_t(width) + size_t(x)];
                else if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                    argb = 0xFF000000;
                pixels.Set(x, y, argb);
            }
        }
    }

    const HostDrag& mDrag;
    Rect mBounds{0, 0, 0, 0};
    WindowRef mWindow = nullptr;
};

// Only a hit in a window's content area counts. A point over a title bar or the desktop yields
// null, and so counts as being outside every window.
WindowRef windowUnder(Point where)
{
    WindowRef window = nullptr;
    return FindWindow(where, &window) == inContent ? window : nullptr;
}

// Under the headless back end with no injected events left, the button can never be released.
// Without this check the tracking loop would wait forever.
bool noMoreInputCanCome()
{
    return std::strcmp(HostBackendName(), "headless") == 0 && HostPendingInjectedCount() == 0;
}

} // namespace

// Handlers are plain function pointers here, so New returns its argument unchanged and Dispose
// does nothing.
DragTrackingHandlerUPP NewDragTrackingHandlerUPP(DragTrackingHandlerUPP handler)
{
    return handler;
}

DragReceiveHandlerUPP NewDragReceiveHandlerUPP(DragReceiveHandlerUPP handler)
{
    return handler;
}

DragSendDataUPP NewDragSendDataUPP(DragSendDataUPP proc)
{
    return proc;
}

void DisposeDragTrackingHandlerUPP(DragTrackingHandlerUPP) {}
void DisposeDragReceiveHandlerUPP(DragReceiveHandlerUPP) {}
void DisposeDragSendDataUPP(DragSendDataUPP) {}

OSErr InstallTrackingHandler(DragTrackingHandlerUPP handler, WindowRef window, void* refCon)
{
    return install(trackingHandlers(), handler, window, refCon);
}

OSErr InstallReceiveHandler(DragReceiveHandlerUPP handler, WindowRef window, void* refCon)
{
    return install(receiveHandlers(), handler, window, refCon);
}

OSErr RemoveTrackingHandler(DragTrackingHandlerUPP handler, WindowRef window)
{
    return remove(trackingHandlers(), handler, window);
}

OSErr RemoveReceiveHandler(DragReceiveHandlerUPP handler, WindowRef window)
{
    return remove(receiveHandlers(), handler, window);
}

OSErr NewDrag(DragRef* drag)
{
    if (drag == nullptr)
        return paramErr;
    *drag = new HostDrag;
    liveDrags().push_back(*drag);
    return noErr;
}

// If the shared highlight belongs to this drag, it is cleared first; otherwise
// HostDragHiliteWindow would go on reporting it after the drag is gone.
OSErr DisposeDrag(DragRef drag)
{
    if (!isLive(drag))
        return badDragRefErr;
    auto& drags = liveDrags();
    drags.erase(std::find(drags.begin(), drags.end(), drag));
    if (feedback().hilite != nullptr && drag->hiliteWindow == feedback().hilite)
        feedback().hilite = nullptr;
    delete drag;
    return noErr;
}

// An item reference seen for the first time appends a new item. Null data with size 0 adds a
// promised flavour, while null data with a non-zero size is refused. The flags are ignored.
OSErr AddDragItemFlavor(DragRef drag, DragItemRef item, FlavorType type, const void* data, Size size,
                        FlavorFlags /*flags*/)
{
    if (!isLive(drag))
        return badDragRefErr;
    if (size < 0 || (data == nullptr && size != 0))
        return paramErr;
    HostDrag::Item* found = findItem(drag, item);
    if (found == nullptr) {
        drag->items.push_back({item, {0, 0, 0, 0}, {}});
        found = &drag->items.back();
    }
    if (findFlavor(*found, type) != nullptr)
        return duplicateFlavorErr;
    HostDrag::Flavor flavor;
    flavor.type = type;
    flavor.promised = data == nullptr;
    if (data != nullptr)
        flavor.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    found->flavors.push_back(std::move(flavor));
    return noErr;
}

// The data grows when needed but never shrinks; any gap is zero-filled. For example, writing 4
// bytes at offset 10 into 6 bytes gives 14 bytes, with bytes 6 to 9 zero. Any call clears the
// promise, even one of size 0.
OSErr SetDragItemFlavorData(DragRef drag, DragItemRef item, FlavorType type, const void* data, Size size,
                            uint32_t dataOffset)
{
    if (!isLive(drag))
        return badDragRefErr;
    if (size < 0 || (data == nullptr && size != 0) || dataOffset > 0x7FFFFFFF)
        return paramErr;
    HostDrag::Item* found = findItem(drag, item);
    if (found == nullptr)
        return badDragItemErr;
    HostDrag::Flavor* flavor = findFlavor(*found, type);
    if (flavor == nullptr)
        return badDragFlavorErr;
    if (flavor->data.size() < size_t(dataOffset) + size_t(size))
        flavor->data.resize(size_t(dataOffset) + size_t(size));
    if (size > 0)
        std::memcpy(flavor->data.data() + dataOffset, data, size_t(size));
    flavor->promised = false;
    return noErr;
}

OSErr SetDragItemBounds(DragRef drag, DragItemRef item, const Rect* bounds)
{
    if (!isLive(drag))
        return badDragRefErr;
    HostDrag::Item* found = findItem(drag, item);
    if (found == nullptr)
        return badDragItemErr;
    if (bounds == nullptr)
        return paramErr;
    found->bounds = *bounds;
    return noErr;
}

OSErr SetDragSendProc(DragRef drag, DragSendDataUPP proc, void* refCon)
{
    if (!isLive(drag))
        return badDragRefErr;
    drag->sendProc = proc;
    drag->sendRefCon = refCon;
    return noErr;
}

// Only 32-bit pixel maps are taken. Pixels are read from the map's (0, 0) for the region's width
// and height; any part beyond the map stays 0.
OSErr SetDragImage(DragRef drag, PixMapHandle image, RgnHandle imageRgn, Point offset, DragImageFlags /*flags*/)
{
    if (!isLive(drag))
        return badDragRefErr;
    if (image == nullptr || imageRgn == nullptr || image->Depth() != 32)
        return paramErr;
    Rect bounds;
    GetRegionBounds(imageRgn, &bounds);
    const int32_t width = bounds.right - bounds.left;
    const int32_t height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0)
        return paramErr;
    drag->image.assign(size_t(width) * size_t(height), 0);
    for (int32_t y = 0; y < height && y < image->Height(); ++y)
        for (int32_t x = 0; x < width && x < image->Width(); ++x)
            drag->image[size_t(y) * size_t(width) + size_t(x)] = image->Get(x, y);
    drag->imageBounds = {int16_t(bounds.top + offset.v), int16_t(bounds.left + offset.h),
                         int16_t(bounds.bottom + offset.v), int16_t(bounds.right + offset.h)};
    drag->hasImage = true;
    return noErr;
}

// A null start event is answered with badDragRefErr too.
OSErr TrackDrag(DragRef drag, const EventRecord* startEvent, RgnHandle dragRgn)
{
    if (!isLive(drag) || startEvent == nullptr)
        return badDragRefErr;
    Rect outline{0, 0, 0, 0};
    if (dragRgn != nullptr)
        GetRegionBounds(dragRgn, &outline);
    const Point start = startEvent->where;
    const WindowRef senderWindow = windowUnder(start);
    drag->mouse = start;
    // Each drag starts inside the sender application. It is also inside the sender window when it
    // starts over a window's content.
    drag->attributes = kDragInsideSenderApplication | (senderWindow != nullptr ? DragAttributes(kDragInsideSenderWindow) : 0u);
    // The overlay lives until TrackDrag returns, and its window is disposed on every exit path.
    FeedbackWindow shown(*drag, outline);

    WindowRef current = nullptr;
    // The enter-handler and leave-handler messages are sent with a null window, so they reach only
    // handlers installed for all windows.
    track(drag, kDragTrackingEnterHandler, nullptr);
    auto follow = [&](Point where) {
        shown.MoveBy(where.h - start.h, where.v - start.v);
        drag->mouse = where;
        const WindowRef window = windowUnder(where);
        // Once set, kDragHasLeftSenderWindow stays set for the rest of the drag, while the inside
        // bit follows the current window.
        if (window != senderWindow)
            drag->attributes = (drag->attributes & ~kDragInsideSenderWindow) | kDragHasLeftSenderWindow;
        else
            drag->attributes |= kDragInsideSenderWindow;
        // When the window changes, the old window gets its leave message before the new one gets
        // its enter. Every follow over a window then sends an in-window message.
        if (window != current) {
            if (current != nullptr)
                track(drag, kDragTrackingLeaveWindow, current);
            current = window;
            if (current != nullptr)
                track(drag, kDragTrackingEnterWindow, current);
        }
        if (current != nullptr)
            track(drag, kDragTrackingInWindow, current);
    };
    // Follows the starting point at once, so the window under the press gets enter and in-window
    // messages before any movement.
    follow(start);

    OSErr result = noErr;
    bool dropped = false;
    for (;;) {
        EventRecord event;
        // Waits at most one tick, and only for a mouse-up or a key-down. Movement is polled
        // through GetGlobalMouse instead.
        const bool got = WaitNextEvent(mUpMask | keyDownMask, &event, 1, nullptr);
        Point mouse;
        GetGlobalMouse(&mouse);
        // A mouse-up carries its own position, so the drop lands where the button was released
        // rather than where the mouse has since moved.
        if (got && event.what == mouseUp)
            mouse = event.where;
        // Follows only on movement, so handlers are not called on each pass of the loop.
        if (mouse.h != drag->mouse.h || mouse.v != drag->mouse.v)
            follow(mouse);
        if (got && event.what == mouseUp) {
            dropped = true;
            break;
        }
        if (got && HostIsUserCancel(event.what, uint32_t(event.message), event.modifiers)) {
            result = userCanceledErr;
            break;
        }
        // While events are still arriving or mouse events are queued, the button state is not
        // trusted. This keeps a queued mouse-up from being taken over by the polled state.
        if (got || HostMouseEventQueued())
            continue;
        // A release that reached the state without an event still drops.
        if (!HostButtonState()) {
            dropped = true;
            break;
        }
        if (noMoreInputCanCome()) {
            result = userCanceledErr;
            break;
        }
    }

    // The drop target is the window under the last followed point, and is kept before its leave
    // message is sent.
    const WindowRef target = current;
    if (current != nullptr)
        track(drag, kDragTrackingLeaveWindow, current);
    // Receive handlers run only for a drop over a window, in install order. The first one that
    // does not answer noErr stops the rest, and its answer becomes the result. A drop outside
    // every window returns noErr with no handler called.
    if (dropped && target != nullptr) {
        const auto handlers = receiveHandlers();
        for (const auto& entry : handlers) {
            if (entry.window != nullptr && entry.window != target)
                continue;
            const OSErr answer = entry.handler(target, entry.refCon, drag);
            if (answer != noErr) {
                result = answer;
                break;
            }
        }
    }
    // The leave-handler message is sent on every end of the drag, whether it was a drop or a
    // cancel.
    track(drag, kDragTrackingLeaveHandler, nullptr);
    return result;
}

// Counts above 65535 are reported as 65535.
OSErr CountDragItems(DragRef drag, uint16_t* count)
{
    if (!isLive(drag))
        return badDragRefErr;
    if (count == nullptr)
        return paramErr;
    *count = uint16_t(std::min<size_t>(drag->items.size(), 0xFFFF));
    return noErr;
}

// Indexes start at 1, and 0 gives badDragItemErr.
OSErr GetDragItemReferenceNumber(DragRef drag, uint16_t index, DragItemRef* item)
{
    if (!isLive(drag))
        return badDragRefErr;
    if (item == nullptr)
        return paramErr;
    if (index == 0 || index > drag->items.size())
        return badDragItemErr;
    *item = drag->items[index - 1].ref;
    return noErr;
}

OSErr CountDragItemFlavors(DragRef drag, DragItemRef item, uint16_t* count)
{
    if (!isLive(drag))
        return badDragRefErr;
    HostDrag::Item* found = findItem(drag, item);
    if (found == nullptr)
        return badDragItemErr;
    if (count == nullptr)
        return paramErr;
    *count = uint16_t(std::min<size_t>(found->flavors.size(), 0xFFFF));
    return noErr;
}

OSErr GetFlavorType(DragRef drag, DragItemRef item, uint16_t index, FlavorType* type)
{
    if (!isLive(drag))
        return badDragRefErr;
    HostDrag::Item* found = findItem(drag, item);
    if (found == nullptr)
        return badDragItemErr;
    if (type == nullptr)
        return paramErr;
    if (index == 0 || index > found->flavors.size())
        return badDragFlavorErr;
    *type = found->flavors[index - 1].type;
    return noErr;
}

namespace {

// The flavour with its data present: a promise is kept by calling the send-data procedure.
OSErr deliveredFlavor(DragRef drag, DragItemRef item, FlavorType type, HostDrag::Flavor** out)
{
    if (!isLive(drag))
        return badDragRefErr;
    HostDrag::Item* found = findItem(drag, item);
    if (found == nullptr)
        return badDragItemErr;
    HostDrag::Flavor* flavor = findFlavor(*found, type);
    if (flavor == nullptr)
        return badDragFlavorErr;
    // A promise is kept when the send procedure calls SetDragItemFlavorData, which clears
    // promised. If it returns noErr but leaves the flavour promised or removed, the result is
    // cantGetFlavorErr.
    if (flavor->promised) {
        if (drag->sendProc == nullptr)
            return cantGetFlavorErr;
        const OSErr err = drag->sendProc(type, drag->sendRefCon, item, drag);
        // The procedure may have done anything to the drag; look the flavour up again.
        found = findItem(drag, item);
        flavor = found != nullptr ? findFlavor(*found, type) : nullptr;
        if (err != noErr || flavor == nullptr || flavor->promised)
            return err != noErr ? err : OSErr(cantGetFlavorErr);
    }
    *out = flavor;
    return noErr;
}

} // namespace

// Sizes above 0x7FFFFFFF are reported as 0x7FFFFFFF. Asking for the size of a promised flavour
// already fetches its data.
OSErr GetFlavorDataSize(DragRef drag, DragItemRef item, FlavorType type, Size* size)
{
    if (size == nullptr)
        return paramErr;
    HostDrag::Flavor* flavor = nullptr;
    const OSErr err = deliveredFlavor(drag, item, type, &flavor);
    if (err != noErr)
        return err;
    *size = Size(std::min<size_t>(flavor->data.size(), 0x7FFFFFFF));
    return noErr;
}

// On entry *size is the room in data; on return it is the number of bytes copied. For example, 10
// bytes read at offset 4 into room for 100 copy 6 and set *size to 6. An offset at or past the end
// copies nothing.
OSErr GetFlavorData(DragRef drag, DragItemRef item, FlavorType type, void* data, Size* size, uint32_t dataOffset)
{
    if (size == nullptr || *size < 0 || (data == nullptr && *size != 0))
        return paramErr;
    HostDrag::Flavor* flavor = nullptr;
    const OSErr err = deliveredFlavor(drag, item, type, &flavor);
    if (err != noErr)
        return err;
    const size_t available = dataOffset < flavor->data.size() ? flavor->data.size() - dataOffset : 0;
    const size_t count = std::min(available, size_t(*size));
    if (count > 0)
        std::memcpy(data, flavor->data.data() + dataOffset, count);
    *size = Size(count);
    return noErr;
}

OSErr GetDragAttributes(DragRef drag, DragAttributes* attributes)
{
    if (!isLive(drag))
        return badDragRefErr;
    if (attributes == nullptr)
        return paramErr;
    *attributes = drag->attributes;
    return noErr;
}

OSErr GetDragMouse(DragRef drag, Point* mouse, Point* globalPinnedMouse)
{
    if (!isLive(drag))
        return badDragRefErr;
    if (mouse != nullptr)
        *mouse = drag->mouse;
    if (globalPinnedMouse != nullptr)
        *globalPinnedMouse = drag->mouse;
    return noErr;
}

// Only the frame region's bounds are kept, and inside is ignored. There is one shared highlight,
// so a later call from any drag replaces it.
OSErr ShowDragHilite(DragRef drag, RgnHandle hiliteFrame, Boolean /*inside*/)
{
    if (!isLive(drag))
        return badDragRefErr;
    if (hiliteFrame == nullptr)
        return paramErr;
    // The highlight belongs to the window whose port is current.
    GrafPtr port = nullptr;
    GetPort(&port);
    drag->hiliteWindow = GetWindowFromPort(port);
    feedback().hilite = drag->hiliteWindow;
    GetRegionBounds(hiliteFrame, &feedback().hiliteBounds);
    return noErr;
}

// The shared highlight is cleared only if it still belongs to this drag; the drag's own record is
// always cleared.
OSErr HideDragHilite(DragRef drag)
{
    if (!isLive(drag))
        return badDragRefErr;
    if (feedback().hilite == drag->hiliteWindow)
        feedback().hilite = nullptr;
    drag->hiliteWindow = nullptr;
    return noErr;
}

WindowRef HostDragHiliteWindow(Rect* bounds)
{
    if (bounds != nullptr)
        *bounds = feedback().hiliteBounds;
    return feedback().hilite;
}

// Nothing resets the shown rectangle when a drag ends, so it still describes the last overlay that
// was created.
Rect HostDragLastFeedback(bool* image)
{
    if (image != nullptr)
        *image = feedback().image;
    return feedback().shown;
}
