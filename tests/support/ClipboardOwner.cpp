/*
 * A second X client on its own thread owns CLIPBOARD and answers selection requests from a list of
 * offers, either whole or as INCR pieces. Pace settings make it misbehave on purpose: it can delay
 * or queue answers, refuse or ignore requests, kill the reader's connection, destroy its own
 * window, swap a property's contents, or send extra notifications. The test thread and the serve
 * thread share counters: Take raises mTakes and waits until the loop has raised mTaken to match,
 * and the loop reads mNext and mClears only at that point. The constructor starts the thread and
 * waits for the first take; the destructor sets mStop and joins.
 */
#include "ClipboardOwner.h"

#include "HostX11Errors.h"

#include <gtest/gtest.h> // before the X headers, whose macros it would take for its names

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// One transfer in pieces: the next piece goes once the reader deleted the last and the gap passed.
struct Transfer {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    // Points at the offered bytes being sent; null marks a finished transfer, which the loop then
    // erases.
    const std::vector<uint8_t>* bytes = nullptr;
    size_t sent = 0;
    // Pieces written so far, the closing empty one included, compared against mPace.stopAfter.
    size_t pieces = 0;
    // Set when the reader deleted the property, which is the INCR signal for the next piece.
    bool deleted = false;
    Clock::time_point due;
};

} // namespace

ClipboardOwner::ClipboardOwner(const std::string& display, std::vector<Offer> offers, Pace pace)
    : held(pace.holds), mOffers(std::make_shared<const std::vector<Offer>>(std::move(offers))), mPace(pace)
{
    // An answer to a window that went is an error ignored, as toolkits ignore it.
    HostX11HandleErrors();
    // Blocks until the serve thread has owned the clipboard once, or fails the test after a minute
    // or as soon as the display proves unreachable.
    mThread = std::thread([this, display] { serve(display); });
    Take();
}

ClipboardOwner::ClipboardOwner(const std::string& display, std::vector<Offer> offers)
    : ClipboardOwner(display, std::move(offers), Pace())
{
}

ClipboardOwner::~ClipboardOwner()
{
    mStop = true;
    // The loop checks mStop on every turn, so the join waits for one turn at most; a loop that
    // broke off or never connected has already returned.
    mThread.join();
}

void ClipboardOwner::Take(std::vector<Offer> offers)
{
    mNext = std::make_shared<const std::vector<Offer>>(std::move(offers)); // seen once mTakes grows
    Take();
}

bool ClipboardOwner::Asked(int count) const
{
    // Polls every millisecond for up to a minute; delayed and late requests count as soon as they
    // are queued.
    for (const auto limit = Clock::now() + std::chrono::minutes(1); requests < count && Clock::now() < limit;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return requests >= count;
}

void ClipboardOwner::Clear()
{
    mClears = true; // seen once mTakes grows
    Take();
}

void ClipboardOwner::Take()
{
    const auto limit = Clock::now() + std::chrono::seconds(60);
    // Each call takes the next sequence number and waits for the loop to reach it; after the
    // constructor's take, a Take(offers) waits for mTaken to reach 2.
    for (const int wanted = ++mTakes; mTaken < wanted;) {
        if (mUnreachable || Clock::now() > limit) {
            ADD_FAILURE() << "the clipboard's owner "
                          << (mUnreachable ? "cannot reach its display: " + std::string(std::strerror(mUnreachableError))
                                           : "took no clipboard in a minute");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ClipboardOwner::serve(std::string name)
{
    // A server under load has turned a connection away: it is tried a few times, 3 s at most.
    Display* display = nullptr;
    for (int attempt = 0; attempt < 5 && (display = XOpenDisplay(name.c_str())) == nullptr; ++attempt) {
        mUnreachableError = errno; // written before mUnreachable
        // The sleeps double from 100 ms: 100+200+400+800+1600 ms, 3.1 s over five failed attempts.
        std::this_thread::sleep_for(std::chrono::milliseconds(100 << attempt));
    }
    if (display == nullptr) {
        mUnreachable = true;
        return;
    }
    // An unmapped 1×1 window used only to own the selection and send replies from; destroying it
    // leaves the clipboard without an owner.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    std::vector<Transfer> transfers;
    std::optional<XSelectionRequestEvent> delayed;
    Clock::time_point due;
    struct Late {
        Clock::time_point due;
        XSelectionRequestEvent request;
        Offers offers;
        // mTaken when queued; a later take makes the answer one for a replaced copy.
        int take; // of the copy asked for
    };
    std::deque<Late> late;
    // A part answered with three atoms, then swapped with its bytes and back for half a second.
    std::optional<XSelectionRequestEvent> swapped;
    std::vector<uint8_t> swapBytes;
    bool atoms = false;
    Clock::time_point swapUntil;
    // Each call flips the same property between three 32-bit values and the offer's bytes; it runs
    // once as the answer and then on every idle turn until swapUntil.
    auto swap = [&] {
        const long three[3] = {1, 2, 3};
        atoms = !atoms;
        XChangeProperty(display, swapped->requestor, swapped->property, swapped->target, atoms ? 32 : 8,
                        PropModeReplace, atoms ? reinterpret_cast<const unsigned char*>(three) : swapBytes.data(),
                        atoms ? 3 : int(swapBytes.size()));
    };
    Offers offers;
    // One-shot: each is exchanged to false on first use, so only one request is cut and the window
    // is destroyed once.
    bool cut = mPace.cut;
    bool destroys = mPace.destroys;
    bool replaced = false; // the answer is for a copy replaced since
    while (!mStop) {
        // A pending take installs mNext, then owns the clipboard or gives it up when Clear asked.
        // XSync makes the change reach the server before mTaken tells Take it is done, and
        // transfers of the old copy are dropped.
        if (mTaken < mTakes) {
            if (mNext)
                mOffers = std::exchange(mNext, nullptr);
            XSetSelectionOwner(display, clipboard, std::exchange(mClears, false) ? None : window, CurrentTime);
            XSync(display, False);
            transfers.clear();
            ++mTaken;
        }
        for (Transfer& t : transfers) {
            // A transfer waits until the reader deleted the last piece and the gap passed (unless
            // hurry), and stops for good after stopAfter pieces or while silent.
            if (t.bytes == nullptr || !t.deleted || (Clock::now() < t.due && !hurry) || t.pieces >= mPace.stopAfter || silent)
                continue;
            // With 10 bytes and a piece size of 4 the pieces are 4, 4, 2 and then 0 bytes; the
            // empty one ends the transfer.
            const size_t count = std::min(mPace.piece, t.bytes->size() - t.sent);
            XChangeProperty(display, t.requestor, t.property, t.type, 8, PropModeReplace, t.bytes->data() + t.sent,
                            int(count));
            t.sent += count;
            ++t.pieces;
            t.deleted = false;
            if (count == 0) { // the empty piece ends the transfer
                ++served;
                t.bytes = nullptr;
            }
            XFlush(display);
        }
        std::erase_if(transfers, [](const Transfer& t) { return t.bytes == nullptr; });
        XEvent event;
        offers = mOffers;
        replaced = false;
        // Sources in order: a late answer that is due (unless held), then the delayed request,
        // then a swap turn while no event waits, then the next X event, or else a 2 ms sleep.
        if (!late.empty() && !held && Clock::now() >= late.front().due) {
            event.xselectionrequest = late.front().request;
            offers = late.front().offers;
            replaced = mPace.refusesReplaced && late.front().take != mTaken;
            late.pop_front();
        } else if (delayed && Clock::now() >= due) {
            event.xselectionrequest = *std::exchange(delayed, std::nullopt);
        } else if (swapped && XPending(display) == 0) {
            swap();
            XFlush(display);
            if (Clock::now() > swapUntil)
                swapped.reset();
            continue;
        } else if (XPending(display) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        } else {
            XNextEvent(display, &event);
            if (event.type == SelectionRequest && mPace.delay.count() > 0) {
                ++requests;
                // Only one delayed request is kept; one arriving before the first is due takes its
                // place.
                delayed = event.xselectionrequest;
                due = Clock::now() + mPace.delay;
                continue;
            }
            // TARGETS is answered at once even under a late pace; only data requests wait.
            if (event.type == SelectionRequest && mPace.late.count() > 0 && event.xselectionrequest.target != targets) {
                ++requests;
                late.push_back(Late{Clock::now() + mPace.late, event.xselectionrequest, mOffers, mTaken});
                continue;
            }
        }
        if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
            for (Transfer& t : transfers) {
                if (t.requestor == event.xproperty.window && t.property == event.xproperty.atom) {
                    t.deleted = true;
                    // The first piece follows the reader's deletion of the INCR header at once;
                    // later pieces wait the gap.
                    t.due = Clock::now() + (t.pieces == 0 ? std::chrono::milliseconds(0) : mPace.gap);
                }
            }
            continue;
        }
        const XSelectionRequestEvent& r = event.xselectionrequest;
        if (event.type != SelectionRequest)
            continue;
        // Without delay or late, the first mPace.unanswered requests are counted and dropped; with
        // either pace, requests were already counted when queued, so none is dropped here.
        if ((mPace.delay.count() == 0 && mPace.late.count() == 0 && ++requests <= mPace.unanswered) || silent)
            continue;
        // The first data request kills the reader's connection instead of getting an answer.
        if (r.target != targets && std::exchange(cut, false)) {
            XKillClient(display, r.requestor);
            XFlush(display);
            continue;
        }
        // A window of a reader that went may come back with a new reader: its transfers end.
        std::erase_if(transfers, [&](const Transfer& t) { return t.requestor == r.requestor; });
        // The property stays None, which is a refusal, unless a branch below fills it.
        XSelectionEvent reply{SelectionNotify, 0, True, display, r.requestor, r.selection, r.target, None, r.time};
        const auto offer = std::find_if(offers->begin(), offers->end(), [&](const Offer& o) {
            return XInternAtom(display, o.target.c_str(), False) == r.target;
        });
        // An ignored target gets no notification at all; with quits the loop ends and the
        // connection closes.
        if (offer != offers->end() && offer->answer == Answer::kIgnore) {
            if (mPace.quits)
                break;
            if (std::exchange(destroys, false)) {
                XDestroyWindow(display, window);
                XFlush(display);
            }
            continue;
        }
        // An explicit refusal or a replaced copy sends the notification with property None.
        if ((offer != offers->end() && offer->answer == Answer::kRefuse) || replaced) {
        } else if (r.target == targets) {
            // TARGETS itself comes first, followed by each offer's target in offer order.
            std::vector<long> atoms{long(targets)};
            for (const Offer& o : *offers)
                atoms.push_back(long(XInternAtom(display, o.target.c_str(), False)));
            XChangeProperty(display, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
            reply.property = r.property;
        } else if (offer != offers->end() && mPace.swaps) {
            swapped = r, swapBytes = offer->bytes, atoms = false, swapUntil = Clock::now() + std::chrono::milliseconds(500);
            swap();
            reply.property = r.property;
        } else if (offer != offers->end() && mPace.piece == 0) {
            XChangeProperty(display, r.requestor, r.property, r.target, 8, PropModeReplace, offer->bytes.data(),
                            int(offer->bytes.size()));
            reply.property = r.property;
            ++served;
        } else if (offer != offers->end()) {
            // INCR: a lower bound of the size, then the pieces as the reader deletes each.
            XSelectInput(display, r.requestor, PropertyChangeMask);
            const long size = long(offer->bytes.size());
            XChangeProperty(display, r.requestor, r.property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            transfers.push_back(Transfer{r.requestor, r.property, r.target, &offer->bytes, 0, 0, false, {}});
            reply.property = r.property;
        }
        // With twice, the TARGETS notification goes out two times.
        for (int i = r.target == targets && mPace.twice ? 2 : 1; i > 0; --i)
            XSendEvent(display, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        if (r.target == targets && mPace.stray) {
            XSelectionEvent stray = reply;
            // An unrequested notification for the first offer's target, with property None.
            stray.target = XInternAtom(display, offers->front().target.c_str(), False);
            stray.property = None;
            XSendEvent(display, r.requestor, False, 0, reinterpret_cast<XEvent*>(&stray));
        }
        XFlush(display);
        if (mPace.quits && r.target != targets)
            break;
    }
    // Closing the connection destroys the window and so releases the clipboard.
    XCloseDisplay(display);
}
