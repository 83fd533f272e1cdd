/*
 * Tests the host's message windows, its nib lookup and its modal loops. Most tests build a window
 * from a HostMessageWindowSpec and install answerHandler on it. They then either inject mouse and
 * key input or set a preset answer, and run RunAppModalLoopForWindow. The handler records the
 * command that ended the loop in an Answer. ModalScope resets the modal-loop state around each
 * test while holding a HostDesktopScope, and the headless tests also steer answers and logging
 * through environment variables.
 */
#include "HostDesktopScope.h"
#include "HostHeadless.h"
#include "HostInput.h"
#include "HostMenus.h"
#include "HostMessageWindows.h"
#include "HostModalLoop.h"
#include "HostNibs.h"
#include "HostScreen.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Holds the last command ID the handler saw and how many commands arrived, so a test can check
// that exactly one button answered.
struct Answer {
    uint32_t command = 0;
    int commands = 0;
};

// Ends the window's modal loop on OK or Cancel, remembering which.
OSStatus answerHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    HICommandExtended command{};
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command);
    // userData is the Answer passed to InstallEventHandler, so that Answer must outlive the
    // window's modal loop.
    auto* answer = static_cast<Answer*>(userData);
    ++answer->commands;
    answer->command = command.commandID;
    // Quits the loop of the window that owns the sending control; a command that has no source
    // control passes nullptr.
    QuitAppModalLoopForWindow(command.source.control != nullptr ? GetControlOwner(command.source.control) : nullptr);
    return noErr;
}

// A question window, shown, with the text set, answering into answer.
WindowRef question(Answer& answer, const char* text = "Go on?")
{
    // OK comes first and Cancel second; the first test expects them to become the default and
    // cancel buttons.
    HostMessageWindowSpec spec;
    spec.title = "Question";
    spec.buttons = {{"OK", kHICommandOK}, {"Cancel", kHICommandCancel}};
    WindowRef window = nullptr;
    EXPECT_EQ(noErr, HostCreateMessageWindow(spec, &window));
    // Finds the static-text item by signature 0 and ID 100 and replaces its text; the length comes
    // from strlen, so no terminator is stored.
    ControlID id{0, 100};
    ControlRef item = nullptr;
    EXPECT_EQ(noErr, GetControlByID(window, &id, &item));
    SetControlData(item, 0, kControlStaticTextTextTag, Size(std::strlen(text)), text);
    const EventTypeSpec commands[] = {{kEventClassCommand, kEventCommandProcess}};
    // Only command-process events reach answerHandler, and it writes into the caller's answer.
    InstallEventHandler(GetWindowEventTarget(window), answerHandler, 1, commands, &answer, nullptr);
    ShowWindow(window);
    return window;
}

// Control bounds are local to the content region, so the content rect's top-left is added.
// Example: content at top 100, left 50, and a control spanning 10..30 by 20..80 gives v=120,
// h=100.
Point globalCentreOf(WindowRef window, ControlRef control)
{
    Rect bounds;
    GetControlBounds(control, &bounds);
    Rect frame;
    GetWindowBounds(window, kWindowContentRgn, &frame);
    return Point{int16_t(frame.top + (bounds.top + bounds.bottom) / 2), int16_t(frame.left + (bounds.left + bounds.right) / 2)};
}

// Clears modal-loop state on entry and exit so presets, queued answers or a pending quit cannot
// leak between tests.
class ModalScope {
public:
    ModalScope() { HostResetModalLoops(); }
    ~ModalScope() { HostResetModalLoops(); }

private:
    // As a member, the desktop scope is built before the constructor body and destroyed after the
    // destructor body, so both resets run inside it.
    HostDesktopScope mDesktop;
};

} // namespace

TEST(HostMessageWindows, TheButtonsAnswerByMouseAndByKey)
{
    ModalScope scope;
    // Each pass makes a fresh window and tries one input: two clicks, four key injections and a
    // press-drag-release.
    for (int way = 0; way < 7; ++way) {
        Answer answer;
        WindowRef window = question(answer);
        ControlRef ok = nullptr;
        ControlRef cancel = nullptr;
        GetWindowDefaultButton(window, &ok);
        GetWindowCancelButton(window, &cancel);
        ASSERT_NE(nullptr, ok);
        ASSERT_NE(nullptr, cancel);
        // OK is the default expectation; only the ways aimed at Cancel override it.
        uint32_t expected = kHICommandOK;
        switch (way) {
        case 0:
            HostInjectClick(globalCentreOf(window, cancel));
            expected = kHICommandCancel;
            break;
        case 1:
            HostInjectClick(globalCentreOf(window, ok));
            break;
        case 2:
            HostInjectKey(36, '\r');
            break;
        case 3:
            HostInjectKey(53, 27);
            expected = kHICommandCancel;
            break;
        case 4: {
            // Pressed on Cancel, released outside it: nothing; then Return.
            Point start = globalCentreOf(window, cancel);
            HostInjectMouseDown(start);
            // The pointer moves 60 pixels up before release: a Cancel centred at v=300 is released
            // at v=240, so no click completes.
            HostInjectMouseMove(Point{int16_t(start.v - 60), start.h});
            HostInjectMouseUp(Point{int16_t(start.v - 60), start.h});
            HostInjectKey(36, '\r');
            break;
        }
        case 5:
            HostInjectKey(47, '.', cmdKey);
            expected = kHICommandCancel;
            break;
        case 6:
            HostInjectAutoKey(53, 27); // a held key's repeat
            expected = kHICommandCancel;
            break;
        }
        // The input is queued before the loop starts, and the loop consumes it. Exactly one
        // command must arrive, so way 4's release outside Cancel must send nothing.
        EXPECT_EQ(noErr, RunAppModalLoopForWindow(window));
        EXPECT_EQ(expected, answer.command) << way;
        EXPECT_EQ(1, answer.commands) << way;
        DisposeWindow(window);
    }
}

TEST(HostMessageWindows, TheWindowShowsItsTitleTextAndButtons)
{
    ModalScope scope;
    Answer answer;
    WindowRef window = question(answer, "Error opening a.rsc");
    // The preset ends the loop without injected input, and the loop records the title and texts in
    // the shown log.
    HostModalPresetAnswer(HostModalAnswer::kCancel);
    RunAppModalLoopForWindow(window);
    EXPECT_EQ(kHICommandCancel, answer.command);
    ASSERT_EQ(1u, HostModalShownLog().size());
    EXPECT_EQ("Question", HostModalShownLog()[0].title);
    EXPECT_EQ(std::vector<std::string>{"Error opening a.rsc"}, HostModalShownLog()[0].texts);

    // Ink where the text, the title and the buttons are; white in the text area's far corner.
    HostComposeScreen();
    Rect frame;
    GetWindowBounds(window, kWindowContentRgn, &frame);
    // Offsets are relative to the content region's top-left, and the lambda counts pixels darker
    // than the 0x404040 threshold in the half-open rectangle.
    auto inkIn = [&](int top, int left, int bottom, int right) {
        int ink = 0;
        for (int v = top; v < bottom; ++v)
            for (int h = left; h < right; ++h)
                ink += HostDesktopScope::Rgb(HostScreenPixel(Point{int16_t(frame.top + v), int16_t(frame.left + h)})) <
                       0x404040;
        return ink;
    };
    EXPECT_GT(inkIn(38, 16, 56, 200), 20);  // the text's first line
    EXPECT_GT(inkIn(2, 150, 20, 270), 10);  // the title
    EXPECT_GT(inkIn(112, 320, 134, 404), 10); // the OK button
    EXPECT_EQ(0, inkIn(70, 300, 90, 400));
    DisposeWindow(window);
}

TEST(HostMessageWindows, NibsMakeTheirWindowsByName)
{
    ModalScope scope;
    // Nib registrations are global, so they are cleared before and after the test.
    HostResetNibs();
    HostMessageWindowSpec spec;
    spec.title = "Note";
    spec.buttons = {{"OK", kHICommandOK}};
    // The lambda copies spec, so the registered factory keeps its own spec.
    HostRegisterNibWindow("main", "Note", [spec](WindowRef* out) { return HostCreateMessageWindow(spec, out); });
    HostRegisterNibMenuBar("main", "MenuBar", {{"File", {{"Quit", kHICommandQuit, 'Q'}}}});

    IBNibRef nib = nullptr;
    // An unregistered nib name fails and leaves nib null, as an unknown window name does below.
    EXPECT_EQ(kIBCarbonRuntimeCantFindNibFile, CreateNibReference(CFSTR("other"), &nib));
    EXPECT_EQ(nullptr, nib);
    ASSERT_EQ(noErr, CreateNibReference(CFSTR("main"), &nib));
    WindowRef window = nullptr;
    EXPECT_EQ(kIBCarbonRuntimeCantFindObject, CreateWindowFromNib(nib, CFSTR("Error"), &window));
    EXPECT_EQ(nullptr, window);
    ASSERT_EQ(noErr, CreateWindowFromNib(nib, CFSTR("Note"), &window));
    // A window made from a nib starts hidden.
    EXPECT_FALSE(IsWindowVisible(window));
    Str255 title;
    GetWTitle(window, title);
    // Str255 is a Pascal string: byte 0 holds the length and the characters follow it.
    EXPECT_EQ("Note", std::string(reinterpret_cast<char*>(title + 1), title[0]));
    EXPECT_EQ(kIBCarbonRuntimeCantFindObject, SetMenuBarFromNib(nib, CFSTR("Other")));
    EXPECT_TRUE(HostInstalledNibMenuBar().empty());
    EXPECT_EQ(noErr, SetMenuBarFromNib(nib, CFSTR("MenuBar")));
    ASSERT_EQ(1u, HostInstalledNibMenuBar().size());
    EXPECT_EQ("Quit", HostInstalledNibMenuBar()[0].items[0].text);
    // The installed bar is the host's bar, and is drawn: its title shows in the strip.
    ASSERT_EQ(1u, HostMenuBarMenus().size());
    MenuRef file = HostMenuBarMenus()[0];
    ASSERT_EQ(1, CountMenuItems(file));
    Str255 text;
    GetMenuItemText(file, 1, text);
    EXPECT_EQ("Quit", std::string(reinterpret_cast<char*>(text + 1), text[0]));
    MenuRef found = nullptr;
    MenuItemIndex index = 0;
    // A null menu asks for the search across the installed bar, which must find Quit as the first
    // match in the File menu.
    EXPECT_EQ(noErr, GetIndMenuItemWithCommandID(nullptr, kHICommandQuit, 1, &found, &index));
    EXPECT_EQ(file, found);
    HostComposeScreen();
    const Rect bar = HostMenuBarBounds();
    int dark = 0;
    // Scans the first 80 columns of the bar, stopping one row short of its bottom, and counts grey
    // levels below 96.
    for (int v = bar.top; v < bar.bottom - 1; ++v)
        for (int h = 0; h < 80; ++h)
            dark += HostGreyLevel(HostScreenPixel(Point{int16_t(v), int16_t(h)})) < 96 ? 1 : 0;
    EXPECT_GT(dark, 10);
    DisposeNibReference(nib);
    DisposeWindow(window);
    HostResetNibs();
}

TEST(HostModalLoop, HeadlessLoopsAnswerFromPresetsThenAsNobodyWould)
{
    ModalScope scope;
    ScratchFolder folder;
    // The log file lives in the scratch folder, so the test can read back one window line and one
    // closed line per loop.
    setenv("FW_HOST_LOG", (folder / "log").c_str(), 1);
    // The list holds an entry that is not an answer; the expected results show it never yields
    // Cancel.
    setenv("FW_HOST_MODAL_ANSWERS", "cancel,bogus,ok", 1);
    HostModalPresetAnswer(HostModalAnswer::kDefault);
    std::vector<uint32_t> answers;
    for (int i = 0; i < 4; ++i) {
        Answer answer;
        WindowRef window = question(answer, i == 0 ? "caf\x8E" : "later"); // Mac Roman e acute
        RunAppModalLoopForWindow(window);
        answers.push_back(answer.command);
        DisposeWindow(window);
    }
    // Unset here so later tests do not inherit the answers or the log path.
    unsetenv("FW_HOST_MODAL_ANSWERS");
    unsetenv("FW_HOST_LOG");
    // The test's preset, then the environment's in order, then the default button.
    EXPECT_EQ((std::vector<uint32_t>{kHICommandOK, kHICommandCancel, kHICommandOK, kHICommandOK}), answers);
    std::vector<uint8_t> log = ReadBytes(folder / "log");
    const std::string later = "window\tQuestion\tlater\nclosed\tQuestion\n";
    // Four window/closed pairs appear in loop order, and the first text's non-ASCII byte is
    // expected in a different encoding in the log.
    EXPECT_EQ("window\tQuestion\tcaf\xC3\xA9\nclosed\tQuestion\n" + later + later + later, std::string(log.begin(), log.end()));
}

TEST(HostModalLoop, AQuitNobodyHandlesCancelsTheLoopsAndTheOnesAfter)
{
    ModalScope scope;
    Answer answer;
    WindowRef window = question(answer);
    // The quit is queued before any loop runs. It cancels this loop and the next one too, even
    // though a key is queued for that one.
    HostInjectQuit();
    RunAppModalLoopForWindow(window);
    EXPECT_EQ(kHICommandCancel, answer.command);
    Answer later;
    WindowRef next = question(later);
    HostInjectKey(36, '\r');
    RunAppModalLoopForWindow(next);
    EXPECT_EQ(kHICommandCancel, later.command);
    // A null window is refused with errInvalidWindowRef rather than run.
    EXPECT_EQ(errInvalidWindowRef, RunAppModalLoopForWindow(nullptr));
    DisposeWindow(window);
    DisposeWindow(next);
    // Drops any injected events the cancelled loops left unread.
    HostDiscardInjected();
}

TEST(HostModalLoop, TheAlternativePresetPressesTheThirdButton)
{
    ModalScope scope;
    // The third button sends this command, so the answers show when the alternative preset chose
    // it.
    constexpr uint32_t kDontSave = FOUR_CHAR_CODE("nosv");
    HostMessageWindowSpec spec;
    spec.title = "Save?";
    spec.buttons = {{"Save", kHICommandOK}, {"Cancel", kHICommandCancel}, {"Don't Save", kDontSave}};
    // Traced: loop 0 takes the test's preset, giving kDontSave; loop 1 takes the environment's
    // alternative, giving kDontSave; loop 2 takes its cancel.
    setenv("FW_HOST_MODAL_ANSWERS", "alternative,cancel", 1);
    HostModalPresetAnswer(HostModalAnswer::kAlternative);
    std::vector<uint32_t> answers;
    for (int i = 0; i < 3; ++i) {
        WindowRef window = nullptr;
        ASSERT_EQ(noErr, HostCreateMessageWindow(spec, &window));
        Answer answer;
        const EventTypeSpec commands[] = {{kEventClassCommand, kEventCommandProcess}};
        InstallEventHandler(GetWindowEventTarget(window), answerHandler, 1, commands, &answer, nullptr);
        ShowWindow(window);
        RunAppModalLoopForWindow(window);
        answers.push_back(answer.command);
        DisposeWindow(window);
    }
    unsetenv("FW_HOST_MODAL_ANSWERS");
    EXPECT_EQ((std::vector<uint32_t>{kDontSave, kDontSave, kHICommandCancel}), answers);

    // A window without a third button cannot take that answer: its loop just ends.
    Answer answer;
    WindowRef window = question(answer);
    // With only two buttons, the alternative answer sends no command, so answerHandler never runs
    // and commands stays 0.
    HostModalPresetAnswer(HostModalAnswer::kAlternative);
    RunAppModalLoopForWindow(window);
    EXPECT_EQ(0, answer.commands);
    DisposeWindow(window);
}
