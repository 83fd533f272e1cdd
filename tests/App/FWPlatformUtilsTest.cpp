/*
 * Tests the platform helpers that wrap host services: the cursor, the modifier and key state, the
 * mouse, beeps, tick delays, system times and colours, colour conversion, the usable screen
 * rectangle, the QuickTime start-up and the conversions between file references and FSSpecs. Each
 * fixture test drives host state through the Host* test hooks and then checks what the FW* call
 * reports or what the host records, such as the current cursor or the count of beeps. The fixture
 * resets the shared host state before and after each test, so counts begin at zero and no test
 * inherits a background app, a manual clock or a changed screen. The two file-conversion tests at
 * the end need no fixture and work inside a temporary folder.
 */
#include "FWApp.h"
#include "FWPlatformUtils.h"
#include "FWQTUtil.h"
#include "HostBundles.h"
#include "HostClock.h"
#include "HostCursors.h"
#include "HostInput.h"
#include "HostMonitors.h"
#include "HostSound.h"
#include "HostSystemSettings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Host state is global, so SetUp clears input, cursor, beep and settings records for the change
// and beep counters to start at zero, and TearDown restores the foreground, the real clock and the
// default screen that some tests change.
class FWPlatformUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FWApp::SetInForeground(true);
        HostResetInput();
        HostResetCursor();
        HostResetBeeps();
        HostResetSystemSettings();
    }
    void TearDown() override
    {
        FWApp::SetInForeground(true);
        HostResetInput();
        HostUseSystemClock();
        HostConfigureScreen(kHostDefaultScreenWidth, kHostDefaultScreenHeight);
    }
};

// True only when both the kind and the id of the host's current cursor match, so an arrow is
// checked with id 0.
bool isCursor(HostCursorKind kind, int16_t id)
{
    HostCursorState state = HostCurrentCursor();
    return state.kind == kind && state.id == id;
}

TEST_F(FWPlatformUtilsTest, NumberedStylesShowArrowWatchAndIBeam)
{
    FWSetCursor(1);
    EXPECT_TRUE(isCursor(HostCursorKind::System, watchCursor));
    FWSetCursor(0);
    EXPECT_TRUE(isCursor(HostCursorKind::Arrow, 0));
    FWSetCursor(kIBeamCursor);
    EXPECT_TRUE(isCursor(HostCursorKind::System, iBeamCursor));
    // One change is counted for each of the three style calls, since each asks for a cursor
    // different from the one shown.
    EXPECT_EQ(3u, HostCursorChangeCount());

    FWSetCursor(7); // not a style
    // The count stays at 3, so a number outside the known styles changes nothing on the host.
    EXPECT_EQ(3u, HostCursorChangeCount());
}

TEST_F(FWPlatformUtilsTest, AWatchHoldKeepsTheWatchWhateverIsAskedUntilTheLastHoldEnds)
{
    auto outer = std::make_unique<FWWatchCursorHold>();
    // Holds are counted: an inner hold made and released at once must not end the outer one.
    std::make_unique<FWWatchCursorHold>().reset();
    FWSetCursor(kIBeamCursor);
    // Neither a numbered style nor a colour cursor replaces the watch while a hold lasts.
    FWSetCursor(FWGetCursor(10001));
    EXPECT_TRUE(isCursor(HostCursorKind::System, watchCursor));
    outer.reset();
    // When the last hold ends the arrow is shown, not the I-beam that was asked for during the
    // hold.
    EXPECT_TRUE(isCursor(HostCursorKind::Arrow, 0));
}

TEST_F(FWPlatformUtilsTest, NullColourCursorShowsTheArrow)
{
    FWSetCursor(kWatchCursor);
    // A null colour handle is accepted and falls back to the arrow, replacing the watch set just
    // before.
    FWSetCursor(static_cast<CCrsrHandle>(nullptr));
    EXPECT_TRUE(isCursor(HostCursorKind::Arrow, 0));
}

TEST_F(FWPlatformUtilsTest, ColourCursorsAreLoadedOncePerId)
{
    CCrsrHandle scroll = FWGetCursor(10001);
    ASSERT_NE(nullptr, scroll);
    // The same id gives back the same handle, and a different id gives a different one, so colour
    // cursors are cached by id.
    EXPECT_EQ(scroll, FWGetCursor(10001));
    EXPECT_NE(scroll, FWGetCursor(10002));
    FWSetCursor(scroll);
    EXPECT_TRUE(isCursor(HostCursorKind::Colour, 10001));
    FWDisposeCursor(scroll); // kept for the whole run
    // The handle is still shown as the colour cursor 10001 after the dispose call.
    FWSetCursor(scroll);
    EXPECT_TRUE(isCursor(HostCursorKind::Colour, 10001));
}

TEST_F(FWPlatformUtilsTest, CursorStaysWhileInTheBackground)
{
    // In the background no request reaches the host, whether a style, a colour cursor or a null
    // handle, so the change count stays at 0.
    FWApp::SetInForeground(false);
    FWSetCursor(1);
    FWSetCursor(FWGetCursor(1000));
    FWSetCursor(static_cast<CCrsrHandle>(nullptr));
    EXPECT_EQ(0u, HostCursorChangeCount());
    FWApp::SetInForeground(true);
    FWSetCursor(1);
    EXPECT_TRUE(isCursor(HostCursorKind::System, watchCursor));
}

TEST_F(FWPlatformUtilsTest, ModifiersComeFromTheKeyMap)
{
    EXPECT_EQ(0u, FWGetModifiers());
    HostSetKeyDown(kVK_Space, true);
    HostSetKeyDown(kVK_Shift, true);
    // 0x0202 is two bits ORed together, one for each of the two held keys.
    EXPECT_EQ(0x0202u, FWGetModifiers());

    HostReleaseAllKeys();
    const struct {
        uint16_t key;
        uint16_t bit;
    } cases[] = {{49, 0x0002}, {55, 0x0100}, {56, 0x0200}, {57, 0x0400}, {58, 0x0800}, {59, 0x1000}};
    for (const auto& c : cases) {
        HostSetKeyDown(c.key, true);
        EXPECT_EQ(c.bit, FWGetModifiers()) << "key " << c.key;
        HostSetKeyDown(c.key, false);
    }
    HostSetKeyDown(0, true); // an ordinary key is no modifier
    EXPECT_EQ(0u, FWGetModifiers());
}

TEST_F(FWPlatformUtilsTest, IsPressedReadsOneKeyAndSwitchesSecureInputOff)
{
    HostSetKeyDown(CONTROL_KEY, true);
    HostSetKeyDown(127, true);
    // Secure event input is switched on first so that the check after the read shows that the read
    // turned it off.
    HostSetSecureEventInput(true);
    EXPECT_TRUE(FWIsPressed(CONTROL_KEY));
    EXPECT_FALSE(IsSecureEventInputEnabled());
    EXPECT_TRUE(FWIsPressed(127));
    EXPECT_FALSE(FWIsPressed(OPTION_KEY));
    EXPECT_FALSE(FWIsPressed(60));
    // 60 is within the key map but was never pressed, so it reads false like the unpressed option
    // key.
    EXPECT_FALSE(FWIsPressed(128)); // beyond the key map
}

TEST_F(FWPlatformUtilsTest, MouseStateAndMovingTheCursor)
{
    EXPECT_FALSE(FWIsMouseDown());
    EXPECT_FALSE(FWIsMouseStillDown());
    HostSetMouseButton(true);
    EXPECT_TRUE(FWIsMouseDown());
    EXPECT_TRUE(FWIsMouseStillDown());

    // A Point is built with v first: this is v 40, h 300, which FWGetMousePosition reports as
    // where.v and where.h.
    HostSetGlobalMouse(Point{40, 300});
    FWPoint where;
    FWGetMousePosition(where);
    EXPECT_EQ(40, where.v);
    EXPECT_EQ(300, where.h);

    FWPoint target;
    target.v = 123;
    target.h = 456;
    // Moving the pointer is checked by reading it back, so the two calls must agree on the global
    // coordinates.
    FWSetMousePosition(target);
    FWGetMousePosition(where);
    EXPECT_EQ(123, where.v);
    EXPECT_EQ(456, where.h);
}

TEST_F(FWPlatformUtilsTest, BeepCutsTheDurationTo16Bits)
{
    FWSystemBeep(10);
    // Only the low 16 bits of the duration are kept: 0x10005 becomes 5, and both calls are counted
    // as beeps.
    FWSystemBeep(0x10005);
    EXPECT_EQ(2u, HostBeepCount());
    EXPECT_EQ(5, HostLastBeepDuration());
}

TEST_F(FWPlatformUtilsTest, DelayWaitsOnTheClock)
{
    HostSetManualTicks(500);
    FWDelayTicks(6);
    EXPECT_EQ(506u, TickCount());
    // On the manual clock a delay advances the ticks by its length, and a negative delay advances
    // them by nothing.
    FWDelayTicks(-3);
    EXPECT_EQ(506u, TickCount());

    HostUseSystemClock();
    uint32_t before = TickCount();
    FWDelayTicks(2);
    // On the system clock the delay really waits, so at least 2 ticks pass; the test gives no
    // upper bound.
    EXPECT_GE(TickCount() - before, 2u);
}

TEST_F(FWPlatformUtilsTest, TimesAndHighlightColourFollowTheSystemSettings)
{
    HostSetDoubleClickTime(20);
    HostSetCaretTime(40);
    HostSetHiliteColor(RGBColor{0x1234, 0xFFFF, 0x00FF});
    EXPECT_EQ(20u, FWDoubleTime());
    EXPECT_EQ(40u, FWTextBlinkTime());
    // The 16-bit highlight channels are narrowed by taking their high byte: 0x1234 to 0x12, 0xFFFF
    // to 0xFF and 0x00FF to 0x00, with alpha set to 255.
    EXPECT_EQ(FWArgb32(255, 0x12, 0xFF, 0x00), FWTextHiliteColor());
}

TEST_F(FWPlatformUtilsTest, AssignWidensAndNarrowsChannels)
{
    RGBColor rgb;
    Assign(rgb, FWArgb32(7, 255, 0x80, 0));
    // Widening repeats the byte in both halves: 0xFF gives 65535 and 0x80 gives 0x8080; the alpha
    // of 7 is dropped.
    EXPECT_EQ(65535, rgb.red);
    EXPECT_EQ(0x8080, rgb.green);
    EXPECT_EQ(0, rgb.blue);

    FWArgb32 back;
    Assign(back, rgb);
    // Narrowing back gives alpha 255 whatever alpha went in.
    EXPECT_EQ(FWArgb32(255, 255, 0x80, 0), back);
    Assign(back, RGBColor{0x00FF, 0xFF00, 0x7FFF});
    // Only the high byte counts: 0x00FF becomes 0, 0xFF00 becomes 0xFF and 0x7FFF becomes 0x7F.
    EXPECT_EQ(FWArgb32(255, 0, 0xFF, 0x7F), back);
}

TEST_F(FWPlatformUtilsTest, AppRectIsTheMainMonitorsUsableBounds)
{
    HostConfigureScreen(1024, 768);
    FWRect rect;
    FWGetAppRect(&rect);
    // The app rect is the main screen less the menu bar at its top.
    EXPECT_EQ(FWRect(0, kHostMenuBarHeight, 1024, 768), rect);

    HostConfigureDevices({});
    FWGetAppRect(&rect);
    // With no display devices the result is an empty rect rather than stale bounds.
    EXPECT_EQ(FWRect(), rect);
}

TEST_F(FWPlatformUtilsTest, QuickTimeStartsAndStops)
{
    EXPECT_TRUE(FWQTUtil::InitQuickTime());
    FWQTUtil::CloseQuickTime();
}

} // namespace

namespace {

TEST(FileReferenceToFSSpec, NamesExistingAndFutureFiles)
{
    TempFolder folder;
    std::string existing = folder.File("here.rsrc");
    TempFolder::WriteFile(existing, "x");

    FSSpec spec;
    std::string path;
    // An existing file resolves to its canonical path, so a symlinked temporary folder still
    // compares equal.
    ASSERT_EQ(noErr, FileReferenceToFSSpec(FileReference(existing.c_str()), spec));
    HostPathOfFSSpec(&spec, path);
    EXPECT_EQ(std::filesystem::canonical(existing).string(), path);

    std::string future = folder.File("later.rsrc");
    ASSERT_EQ(noErr, FileReferenceToFSSpec(FileReference(future.c_str()), spec));
    HostPathOfFSSpec(&spec, path);
    // A file that does not exist yet is accepted as long as its folder exists; its path is the
    // canonical folder plus the name.
    EXPECT_EQ((std::filesystem::canonical(folder.Path()) / "later.rsrc").string(), path);

    // A missing parent folder gives dirNFErr, while an empty reference or a path of 40000
    // characters gives -1.
    EXPECT_EQ(dirNFErr, FileReferenceToFSSpec(FileReference(folder.File("no/such").c_str()), spec));
    EXPECT_EQ(-1, FileReferenceToFSSpec(FileReference(), spec));
    std::string tooLong(40000, 'a');
    EXPECT_EQ(-1, FileReferenceToFSSpec(FileReference(("/" + tooLong).c_str()), spec));
}

TEST(FSSpecToFileReference, GivesTheWholePathAndLeavesTheReferenceOnFailure)
{
    TempFolder folder;
    // Deeper than 255 characters: the path must come back whole, not cut.
    std::string deep = folder.Path().string();
    // Twelve folders with long names push the path well past 255 characters.
    for (int i = 0; i < 12; ++i)
        deep += "/folder-with-a-long-name-" + std::to_string(i);
    std::filesystem::create_directories(deep);
    std::string file = deep + "/later.rsrc";
    ASSERT_GT(file.size(), 255u);

    FSSpec spec;
    ASSERT_EQ(noErr, FileReferenceToFSSpec(FileReference(file.c_str()), spec));
    // The reference starts with another value, so the check shows that a success replaces it.
    FileReference back("/untouched");
    ASSERT_EQ(0, FSSpecToFileReference(spec, back));
    EXPECT_EQ((std::filesystem::canonical(deep) / "later.rsrc").string(), std::string(back.GetCString()));

    FSSpec nowhere = spec;
    std::snprintf(nowhere.parentPath, sizeof nowhere.parentPath, "%s", (folder.Path().string() + "/no/such/folder").c_str());
    // The parent path is pointed at a folder that does not exist, so the conversion fails.
    EXPECT_NE(0, FSSpecToFileReference(nowhere, back));
    // After the failure the reference still holds the path from the earlier success.
    EXPECT_EQ((std::filesystem::canonical(deep) / "later.rsrc").string(), std::string(back.GetCString()));
}

} // namespace
