/*
 * Exercises the host's event layer on a manual clock: tests push input with the HostInject calls,
 * move time with HostAdvanceTicks, and read it back through WaitNextEvent and the mouse and
 * keyboard queries. Injected input sits apart from the event queue until a wait or a query takes
 * it in, and several tests check state before and after that step. The fixture resets the Apple
 * event handlers around each test and keeps a HostDesktopScope built with 1000 for the test's
 * length, which is why the first test's expected times start at 1000. Timers and the quit handler
 * reach the tests through the namespace-scope callbacks and counter.
 */
#include "HostAppleEvents.h"
#include "HostBackend.h"
#include "HostClock.h"
#include "HostDesktopScope.h"
#include "HostEvents.h"
#include "HostHeadless.h"
#include "HostInput.h"
#include "HostSound.h"
#include "HostSystemSettings.h"
#include "HostTimers.h"
#include "HostWindows.h"

#include <gtest/gtest.h>

#include <chrono>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

class HostEventsTest : public ::testing::Test {
protected:
    // Both ends reset the handlers, so a handler one test installs, such as the quit counter,
    // cannot answer events posted in another.
    void SetUp() override { HostResetAppleEvents(); }
    void TearDown() override { HostResetAppleEvents(); }

    // The next event of the mask, waiting no time (the clock is manual).
    static EventRecord next(EventMask mask = everyEvent, RgnHandle mouseRgn = nullptr)
    {
        EventRecord event;
        // The Boolean result is ignored: when nothing matches, the record still comes back as a
        // null event, as the end of the first test checks.
        WaitNextEvent(mask, &event, 10, mouseRgn);
        return event;
    }

    // Lives for each test; times read back begin at the value given here and rise only through
    // HostAdvanceTicks.
    HostDesktopScope mDesktop{1000};
};

// Kept at namespace scope because a handler gets no test object; the quit test zeroes it before
// use, since it outlives each test.
int sQuitCount = 0;

OSErr countQuit(const AppleEvent*, AppleEvent*, SRefCon)
{
    ++sQuitCount;
    return noErr;
}

// Posts a press and a release of 'z' from inside a timer; the timer test then finds the keyDown at
// the next wait.
void postKeyFromTimer(EventLoopTimerRef, void*)
{
    HostInjectKey(0, 'z');
}

} // namespace

TEST_F(HostEventsTest, InjectedInputComesOutInOrderWithItsFields)
{
    // Times trace as 1000 for the press, 1005 for the release after 5 ticks, and 1010 for every
    // key event after 5 more.
    HostInjectMouseDown(Point{100, 200}, shiftKey);
    HostAdvanceTicks(5);
    HostInjectMouseUp(Point{102, 204});
    HostAdvanceTicks(5);
    HostInjectKeyDown(0, 'a', cmdKey);
    HostInjectAutoKey(0, 'a', cmdKey);
    HostInjectKeyUp(0, 'a');
    HostInjectKey(36, 13);

    struct Expected {
        EventKind what;
        uintptr_t message;
        uint32_t when;
        Point where;
        EventModifiers modifiers;
    };
    // Key events carry the position left by the last mouse event, {102, 204}, and only the
    // modifiers of their own injection; the message puts the key code above the character, so key
    // 36 with character 13 gives 36 * 256 + 13 = 9229, while key 0 leaves just the character.
    const Expected expected[] = {
        {mouseDown, 0, 1000, {100, 200}, shiftKey},
        {mouseUp, 0, 1005, {102, 204}, 0},
        {keyDown, 'a', 1010, {102, 204}, cmdKey},
        {autoKey, 'a', 1010, {102, 204}, cmdKey},
        {keyUp, 'a', 1010, {102, 204}, 0},
        {keyDown, (36 << 8) | 13, 1010, {102, 204}, 0},
        {keyUp, (36 << 8) | 13, 1010, {102, 204}, 0},
    };
    for (const Expected& e : expected) {
        EventRecord event = next();
        EXPECT_EQ(e.what, event.what);
        EXPECT_EQ(e.message, event.message);
        EXPECT_EQ(e.when, event.when);
        EXPECT_EQ(e.where.v, event.where.v);
        EXPECT_EQ(e.where.h, event.where.h);
        EXPECT_EQ(e.modifiers, event.modifiers);
    }
    EventRecord last;
    // With the queue drained the wait reports false, yet it still fills in a null event stamped
    // with the current time.
    EXPECT_FALSE(WaitNextEvent(everyEvent, &last, 10, nullptr));
    EXPECT_EQ(nullEvent, last.what);
    EXPECT_EQ(1010u, last.when);
}

TEST_F(HostEventsTest, TheManualClockDecidesWhatIsADoubleClick)
{
    HostSetDoubleClickTime(20);
    // Each click is a press and a release, so the six waits below take all three presses; they
    // land 19 and then 25 ticks apart against a double-click time of 20.
    HostInjectClick(Point{300, 300});
    HostAdvanceTicks(19);
    HostInjectClick(Point{300, 300});
    HostAdvanceTicks(25);
    HostInjectClick(Point{300, 300});
    std::vector<uint32_t> presses;
    for (int i = 0; i < 6; ++i) {
        EventRecord event = next();
        if (event.what == mouseDown)
            presses.push_back(event.when);
    }
    ASSERT_EQ(3u, presses.size());
    EXPECT_LT(presses[1] - presses[0], GetDblTime());
    EXPECT_GE(presses[2] - presses[1], GetDblTime());
    // Puts the double-click time back so that the 20 set above does not carry into later tests.
    HostResetSystemSettings();
}

TEST_F(HostEventsTest, InputChangesTheMouseAndKeyStateAsItIsTaken)
{
    HostInjectMouseDown(Point{50, 60}, optionKey);
    HostInjectKeyDown(49, ' ');
    // The injected press is not yet taken, so the host button state stays up until Button pulls it
    // in.
    EXPECT_FALSE(HostButtonState());
    EXPECT_TRUE(Button()); // takes the press in
    Point mouse;
    GetGlobalMouse(&mouse);
    // Point lists v before h, so the press at {50, 60} reads back as v 50, h 60.
    EXPECT_EQ(50, mouse.v);
    EXPECT_EQ(60, mouse.h);
    KeyMap keys;
    GetKeys(keys);
    // A KeyMap keeps one bit per key code, in byte code / 8 at bit code % 8; the option bit comes
    // from the press's modifiers while the space key's own event is still queued.
    EXPECT_TRUE((keys[kVK_Option / 8] >> (kVK_Option % 8)) & 1);
    EXPECT_FALSE((keys[kVK_Space / 8] >> (kVK_Space % 8)) & 1);
    EXPECT_EQ(mouseDown, next().what);
    EXPECT_EQ(keyDown, next().what);
    GetKeys(keys);
    EXPECT_TRUE((keys[kVK_Space / 8] >> (kVK_Space % 8)) & 1);
    // The modifier keys follow every input.
    EXPECT_FALSE((keys[kVK_Option / 8] >> (kVK_Option % 8)) & 1);
    HostInjectModifiers(cmdKey | controlKey);
    // The event after this one is the first to carry the new modifiers, so this one is taken and
    // dropped.
    next();
    EXPECT_EQ(cmdKey | controlKey, next().modifiers);
}

TEST_F(HostEventsTest, TrackingLoopsSeeEachInputAndConsumeTheRelease)
{
    // The moves are given as {v, h}, so their h values are 105 and 110; the release ends the loop
    // before its position is recorded.
    HostInjectMouseDown(Point{100, 100});
    HostInjectMouseMove(Point{110, 105});
    HostInjectMouseMove(Point{120, 110});
    HostInjectMouseUp(Point{130, 115});
    ASSERT_EQ(mouseDown, next().what);

    std::vector<int16_t> seen;
    // WaitMouseUp takes one queued input per call and answers true until it takes the release.
    while (WaitMouseUp()) {
        Point p;
        GetGlobalMouse(&p);
        seen.push_back(p.h);
    }
    EXPECT_EQ((std::vector<int16_t>{105, 110}), seen);
    // The release was taken by the loop.
    EXPECT_EQ(0u, HostQueuedEventCount());
    EXPECT_FALSE(StillDown());
}

TEST_F(HostEventsTest, StillDownIsFalseWhileAPressOrReleaseWaits)
{
    HostInjectMouseDown(Point{10, 10});
    HostInjectMouseUp(Point{10, 10});
    HostInjectMouseDown(Point{10, 10});
    EXPECT_EQ(mouseDown, next().what);
    EXPECT_FALSE(StillDown()); // the release came in
    EXPECT_EQ(mouseUp, next().what);
    HostSetMouseButton(true);
    EXPECT_TRUE(StillDown() == false); // the second press came in and waits
    EXPECT_EQ(mouseDown, next().what);
    // Only once every queued press and release is taken does StillDown follow the button state set
    // above.
    EXPECT_TRUE(StillDown());
}

TEST_F(HostEventsTest, MasksLeaveOtherEventsQueuedAndFlushStopsAtTheStopKind)
{
    HostInjectKey(1, 'b');
    HostInjectClick(Point{40, 40});
    // HostInjectKey and HostInjectClick each leave two inputs, a press and a release; four takes
    // move all of them into the event queue, which the counts below depend on.
    for (int i = 0; i < 4; ++i)
        HostTakeInjectedInput();
    // The mask reaches past the two key events queued ahead of the press, leaving three queued.
    EXPECT_EQ(mouseDown, next(mDownMask).what);
    EXPECT_EQ(4u - 1, HostQueuedEventCount());
    FlushEvents(everyEvent, mUpMask); // removes the keys, stops at the release
    EXPECT_EQ(1u, HostQueuedEventCount());
    EXPECT_EQ(mouseUp, next().what);

    // The mask stays in force across calls: with keyUp left out, the key's release never comes
    // back and the next wait finds nothing.
    SetEventMask(everyEvent & ~keyUpMask);
    HostInjectKey(1, 'b');
    EXPECT_EQ(keyDown, next().what);
    EXPECT_EQ(nullEvent, next().what);
}

TEST_F(HostEventsTest, MouseMovedEventsComeWhileTheMouseIsOutsideTheRegion)
{
    HostSetGlobalMouse(Point{100, 100});
    // The rectangle is {top, left, bottom, right}, a single pixel that holds the mouse at {100,
    // 100}, so no moved event comes yet.
    HostRegion region(Rect{100, 100, 101, 101});
    EXPECT_EQ(nullEvent, next(everyEvent, &region).what);
    // h 101 lies on the rectangle's right edge, outside it, so the wait reports an
    // operating-system event whose top byte is the mouse-moved message.
    HostInjectMouseMove(Point{100, 101});
    EventRecord moved = next(everyEvent, &region);
    EXPECT_EQ(osEvt, moved.what);
    EXPECT_EQ(uint32_t(mouseMovedMessage), uint32_t(moved.message >> 24));
    EXPECT_EQ(101, moved.where.h);
    // Shifting the region right by one puts the mouse back inside; with no region at all, no moved
    // event is made.
    region.Offset(1, 0);
    EXPECT_EQ(nullEvent, next(everyEvent, &region).what);
    EXPECT_EQ(nullEvent, next(everyEvent, nullptr).what);
}

TEST_F(HostEventsTest, ActivateEventsFollowTheActiveWindow)
{
    WindowRef first = HostDesktopScope::MakeWindow(Rect{100, 100, 200, 200}, kWhite);
    EventRecord e = next(activMask);
    EXPECT_EQ(activateEvt, e.what);
    EXPECT_EQ(first, reinterpret_cast<WindowRef>(e.message));
    EXPECT_EQ(activeFlag, e.modifiers & activeFlag);
    EXPECT_TRUE(IsWindowHilited(first));

    // Floating and plain windows never take the activation.
    HostDesktopScope::MakeWindow(Rect{100, 300, 200, 400}, kWhite, kHostFloatingWindowClass);
    HostDesktopScope::MakeWindow(Rect{100, 500, 200, 600}, kWhite, kHostPlainWindowClass);
    EXPECT_EQ(nullEvent, next(activMask).what);

    // A new document window first deactivates the old one (activeFlag clear) and then activates
    // itself, in that order.
    WindowRef second = HostDesktopScope::MakeWindow(Rect{300, 100, 400, 200}, kWhite);
    e = next(activMask);
    EXPECT_EQ(first, reinterpret_cast<WindowRef>(e.message));
    EXPECT_EQ(0, e.modifiers & activeFlag);
    EXPECT_FALSE(IsWindowHilited(first));
    e = next(activMask);
    EXPECT_EQ(second, reinterpret_cast<WindowRef>(e.message));
    EXPECT_EQ(activeFlag, e.modifiers & activeFlag);

    // The active window disposed of: no event names it; the next one is activated.
    DisposeWindow(second);
    e = next(activMask);
    EXPECT_EQ(first, reinterpret_cast<WindowRef>(e.message));
    EXPECT_EQ(activeFlag, e.modifiers & activeFlag);
    EXPECT_EQ(nullEvent, next(activMask).what);
}

TEST_F(HostEventsTest, UpdateEventsComeFrontToBackAfterQueuedInput)
{
    WindowRef back = HostDesktopScope::MakeWindow(Rect{100, 100, 300, 300}, kWhite);
    WindowRef front = HostDesktopScope::MakeWindow(Rect{200, 200, 400, 400}, kWhite);
    WindowRef hidden = nullptr;
    const Rect r{0, 0, 50, 50};
    // Created but never shown, so its invalidated area brings no update event; the loop below
    // expects only the two visible windows.
    CreateNewWindow(kHostDocumentWindowClass, 0, &r, &hidden);
    InvalWindowRect(hidden, &r);
    HostInjectKey(2, 'c');
    const EventMask noActivate = everyEvent & ~activMask;
    EXPECT_EQ(keyDown, next(noActivate).what);
    EXPECT_EQ(keyUp, next(noActivate).what);
    for (WindowRef expected : {front, back}) {
        EventRecord e = next(noActivate);
        ASSERT_EQ(updateEvt, e.what);
        EXPECT_EQ(expected, reinterpret_cast<WindowRef>(e.message));
        // BeginUpdate and EndUpdate clear the window's pending update, so the next wait moves on
        // to the window behind it.
        BeginUpdate(expected);
        EndUpdate(expected);
    }
    EXPECT_EQ(nullEvent, next(noActivate).what);
}

TEST_F(HostEventsTest, TheWaitFiresDueTimersAndHandsOutWhatTheyPost)
{
    EventLoopTimerRef timer = nullptr;
    // A one-shot timer due in half a second; at 60 ticks per second it falls due only after the 30
    // ticks advanced below, not at the first wait.
    ASSERT_EQ(noErr, InstallEventLoopTimer(GetCurrentEventLoop(), 0.5, 0, NewEventLoopTimerUPP(postKeyFromTimer),
                                           nullptr, &timer));
    EXPECT_EQ(nullEvent, next().what);
    HostAdvanceTicks(30);
    EventRecord e = next();
    EXPECT_EQ(keyDown, e.what);
    EXPECT_EQ(uint32_t('z'), e.message & charCodeMask);
    RemoveEventLoopTimer(timer);

    // On the system clock, a timer that ends the wait ends it when it fires, not ten seconds on;
    // asked outside a wait, nothing ends the next one early.
    HostUseSystemClock();
    // Drains whatever is queued so that the timed waits below start from an empty queue.
    while (WaitNextEvent(everyEvent, &e, 0, nullptr)) {
    }
    ASSERT_EQ(noErr, InstallEventLoopTimer(GetCurrentEventLoop(), 0.01, 0,
                                           NewEventLoopTimerUPP([](EventLoopTimerRef, void*) { HostEndWait(); }),
                                           nullptr, &timer));
    auto start = std::chrono::steady_clock::now();
    // 600 ticks is ten seconds; the timer at 0.01 s ends the wait, well inside the five-second
    // bound.
    EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 600, nullptr));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    RemoveEventLoopTimer(timer);
    HostEndWait();
    start = std::chrono::steady_clock::now();
    // Six ticks is 100 ms; the 90 ms floor shows that the HostEndWait called outside a wait did
    // not cut this one short.
    EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 6, nullptr));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
}

TEST_F(HostEventsTest, ClosingTheDisplayBecomesAQuitAppleEvent)
{
    sQuitCount = 0;
    ASSERT_EQ(noErr, AEInstallEventHandler(kCoreEventClass, kAEQuitApplication, countQuit, nullptr, false));
    HostInjectQuit();
    EventRecord e = next();
    // A high-level event carries its event class in the message and its event id split over where:
    // v holds the high 16 bits and h the low 16.
    ASSERT_EQ(kHighLevelEvent, e.what);
    EXPECT_EQ(uintptr_t(kCoreEventClass), e.message);
    EXPECT_EQ(kAEQuitApplication, (uint32_t(uint16_t(e.where.v)) << 16) | uint16_t(e.where.h));
    EXPECT_EQ(noErr, AEProcessAppleEvent(&e));
    EXPECT_EQ(1, sQuitCount);
    // The same record is dispatched only once; processing it a second time finds nothing to hand
    // to the handler.
    EXPECT_EQ(errAEEventNotHandled, AEProcessAppleEvent(&e));
}

TEST_F(HostEventsTest, HugeBurstsAreBounded)
{
    size_t accepted = 0;
    for (size_t i = 0; i < kHostInjectLimit + 100; ++i)
        accepted += HostInjectKey(uint8_t(i % 100), 'x') ? 2 : 0;
    EXPECT_EQ(kHostInjectLimit, accepted);
    HostResetBeeps();
    while (HostTakeInjectedInput()) {
    }
    // Past the bound new input is refused, each key press with the bell; the first typed stay.
    EXPECT_EQ(kHostEventQueueLimit, HostQueuedEventCount());
    // Everything taken past the queue's limit is refused; half of the refused are presses, and
    // each of those rings the bell once.
    EXPECT_EQ(kHostInjectLimit - kHostEventQueueLimit, HostRefusedEventCount());
    EXPECT_EQ((kHostInjectLimit - kHostEventQueueLimit) / 2, HostBeepCount());
    // A press of Escape or Command-period still goes in, for a wait to find, unless one that a wait
    // could take is there already; other keys and the releases are refused, each press with the bell.
    const auto typeAll = [] {
        while (HostTakeInjectedInput()) {
        }
    };
    HostResetBeeps();
    HostInjectKey(53, 0x1B);
    HostInjectKey(47, '.');
    HostInjectKey(47, '.', cmdKey);
    // Of these six inputs only the Escape press fits: the plain period press and the
    // Command-period press (a cancel already waits) are refused with the bell, and the three
    // releases are refused silently, which gives one queued, five refused and two beeps.
    typeAll();
    EXPECT_EQ(kHostEventQueueLimit + 1, HostQueuedEventCount());
    EXPECT_EQ(kHostInjectLimit - kHostEventQueueLimit + 5, HostRefusedEventCount());
    EXPECT_EQ(2, HostBeepCount());
    {
        // An Escape a hold keeps from the waits leaves room for one they can take.
        const HostKeysHeld held;
        // The held Escape is not one a wait can take, so this Command-period press goes in as
        // well.
        HostInjectKey(47, '.', cmdKey);
        typeAll();
        EXPECT_EQ(kHostEventQueueLimit + 2, HostQueuedEventCount());
        EventRecord cancel;
        // The cancel mask finds only the Command-period here; the Escape stays hidden until the
        // hold ends below.
        EXPECT_TRUE(WaitNextEvent(kHostUserCancelMask, &cancel, 0, nullptr));
        EXPECT_FALSE(WaitNextEvent(kHostUserCancelMask, &cancel, 0, nullptr));
    }
    EventRecord cancel;
    EXPECT_TRUE(WaitNextEvent(kHostUserCancelMask, &cancel, 0, nullptr));
    EXPECT_FALSE(WaitNextEvent(kHostUserCancelMask, &cancel, 0, nullptr));
    // A quit posted into a full queue still arrives, after the input that is left.
    HostPostAppleEvent(kAEQuitApplication);
    size_t count = 0;
    EventRecord e;
    while (WaitNextEvent(everyEvent, &e, 0, nullptr) && e.what != kHighLevelEvent)
        EXPECT_EQ(count++ / 2 % 100, (e.message & keyCodeMask) >> 8);
    EXPECT_EQ(kHighLevelEvent, e.what);
    // Two cancel presses were taken out of kHostEventQueueLimit + 2, so exactly the limit of typed
    // input comes before the quit.
    EXPECT_EQ(kHostEventQueueLimit, count);
}

TEST_F(HostEventsTest, GetMouseAnswersInTheCurrentWindowsCoordinates)
{
    WindowRef w = HostDesktopScope::MakeWindow(Rect{100, 200, 300, 400}, kWhite);
    HostSetGlobalMouse(Point{150, 260});
    SetPortWindowPort(w);
    Point local;
    // The window's corner is at top 100, left 200, so the global {150, 260} lies 50 down and 60
    // across from it.
    GetMouse(&local);
    EXPECT_EQ(50, local.v);
    EXPECT_EQ(60, local.h);
}

TEST_F(HostEventsTest, WindowPartTrackingFollowsTheButtonToItsRelease)
{
    WindowRef w = HostDesktopScope::MakeWindow(Rect{100, 100, 200, 200}, kWhite);
    HostInjectMouseDown(Point{150, 150});
    HostInjectMouseMove(Point{160, 160});
    HostInjectMouseUp(Point{170, 170});
    ASSERT_EQ(mouseDown, next(mDownMask).what);
    // The release at {170, 170} stays within the window's 100 to 200 bounds and the tracking
    // answers true; the second release at {250, 250} lies outside them and answers false.
    EXPECT_TRUE(TrackGoAway(w, Point{150, 150}));

    HostInjectMouseDown(Point{150, 150});
    HostInjectMouseUp(Point{250, 250});
    ASSERT_EQ(mouseDown, next(mDownMask).what);
    EXPECT_FALSE(TrackBox(w, Point{150, 150}, inZoomIn));
}

TEST_F(HostEventsTest, AnUnknownBackEndIsRefusedAndTheHostStaysHeadless)
{
    std::string error;
    EXPECT_FALSE(HostSelectBackend("teletype", &error));
    // The error text has to name the refused back end, and the back end in use stays headless.
    EXPECT_NE(std::string::npos, error.find("teletype"));
    EXPECT_STREQ("headless", HostBackendName());
    EXPECT_TRUE(HostSelectBackend("headless"));
}
