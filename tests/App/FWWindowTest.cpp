/*
 * Tests FWWindow's look, geometry, naming, layout loading, dragging, resizing, zooming, delayed
 * text events and frame drawing against a headless host desktop. Most tests create a window in a
 * HostDesktopScope, act on it directly or through injected mouse events, and then read back its
 * frame, its location or the composed screen pixels. Drags and resizes are driven by queuing the
 * mouse-down, moves and mouse-up, taking the mouse-down off the queue, and passing an equivalent
 * FWEvent to the window, whose drag loop then reads the rest. The window frame is 3 pixels at the
 * sides and bottom and 25 at the top, which is where the offsets in many expected values come
 * from. FWScreenFrame's outline and the texture fill of the margin strips are checked on the
 * screen or on the port's pixels.
 */
#include "../Files/ResourceFileMaker.h"

#include "ControlTestWindow.h"
#include "FWApp.h"
#include "FWDrawContext.h"
#include "FWEvent.h"
#include "FWEventDispatcher.h"
#include "FWPlatformUtils.h"
#include "FWScreenFrame.h"
#include "FWScreenFramePAC.h"
#include "FWStr.h"
#include "FWView.h"
#include "FWWindow.h"
#include "HostClock.h"
#include "HostDesktopScope.h"
#include "HostHeadless.h"
#include "HostPorts.h"
#include "HostScreen.h"
#include "HostWindows.h"
#include "ImageBuffer.h"
#include "ParentWindow.h"
#include "TempFolder.h"
#include "ViewTestClasses.h"
#include "QueuedPress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#include <string>

namespace {

// Resource type under which the layout is stored in the resource file and looked up when the
// window opens with id 300.
constexpr uint32_t kWINT = 0x57494E54;


uint32_t screenRgb(int h, int v)
{
    // Reads one pixel of the composed screen as 0xRRGGBB; Point takes v first, hence the swapped
    // arguments.
    return HostDesktopScope::Rgb(HostScreenPixel(Point{int16_t(v), int16_t(h)}));
}

uint32_t rgbOf(const FWArgb32& c)
{
    // Drops alpha so it can be compared with screenRgb: {255, 51, 51, 51} gives 0x333333.
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

FWEvent pressAt(FWWindow& window, Point where)
{
    // The press point is passed as a v-first Point and turned into an FWPoint in h, v order.
    FWEvent event(kMouseDownEvent, &window, 0);
    event.mGlobalWhere = FWPoint(where.h, where.v);
    return event;
}

// A layout of a 200 x 100 root holding one swatch, as a 'WINT' resource's bytes.
std::string swatchLayout()
{
    // The test classes are registered so that the swatch can be written now and rebuilt when the
    // layout is read.
    RegisterTestViewClasses();
    FWWindow maker;
    // 206 x 128 is the 200 x 100 root plus the frame: 3 at each side, 25 at the top and 3 at the
    // bottom.
    maker.SetSize(206, 128);
    maker.ViewMngr().Initialize(FWRect());
    FWView* root = maker.ViewMngr().GetViewTree();
    root->SetRect(FWRect(0, 0, 200, 100));
    auto* swatch = new TestSwatch;
    swatch->Init(&maker);
    swatch->SetRect(FWRect(20, 10, 60, 40));
    swatch->SetVisibility(true);
    root->AppendChild(swatch);
    Handle h = maker.ViewMngr().SerializeViewTree();
    // The handle's bytes are copied out before the handle is disposed, so the string owns them.
    std::string bytes(*h, *h + GetHandleSize(h));
    DisposeHandle(h);
    return bytes;
}

} // namespace

TEST(FWWindowLook, ConstructionGivesStyleIconsLimitsAndColours)
{
    // Style 0 has three icons; icon ids are negative, -1 for closing, -2 for zooming and -3 for
    // multiple windows.
    FWWindow plain(0);
    EXPECT_EQ(3, plain.IconCount());
    EXPECT_TRUE(plain.IconVisible(-1));  // closing on
    EXPECT_FALSE(plain.IconVisible(-2)); // zooming off
    EXPECT_FALSE(plain.IconVisible(-3)); // no multi window
    EXPECT_EQ(FWRect(80, 75, 10000, 10000), plain.ResizeLimit());
    FWArgb32 hilite{255, 178, 163, 224};
    // The title bar highlight is the base colour moved 30 of 100 steps toward black.
    hilite.LerpTo(FWArgb32::Black, 30, 100);
    EXPECT_EQ(hilite, plain.TitleBarHiliteColor());
    plain.SetZooming(true);
    EXPECT_TRUE(plain.IconVisible(-2));

    FWWindow palette(6);
    // Style 6 reports style 3 and, like the modal style 1, has no title icons.
    EXPECT_EQ(3, palette.GetStyle());
    EXPECT_EQ(0, palette.IconCount());
    FWWindow modal(1);
    EXPECT_EQ(0, modal.IconCount());
}

TEST(FWWindowLook, TitleSpaceAndIconPlaces)
{
    HostDesktopScope desk;
    FWWindow window(0);
    window.Initialize(nullptr, FWRect(100, 100, 400, 300));
    // Without icon images the whole bar is free: 3 in, then 6 and 4 more.
    FWRect space;
    // 300 - 3 - 3 - 6 - 4 = 284, which is also the width of the rect from 9 to 293.
    EXPECT_EQ(300 - 3 - 3 - 6 - 4, window.CalcAvailableTitleSpace(&space));
    EXPECT_EQ(FWRect(9, 7, 293, 21), space);
}

TEST(FWWindowGeometry, ContentRectLocationAndRoundTrips)
{
    HostDesktopScope desk;
    FWWindow window(0);
    window.Initialize(nullptr, FWRect(100, 80, 300, 230));
    ASSERT_NE(nullptr, window.GetPDW());
    EXPECT_TRUE(FWWindow::IsValidWindow(&window));
    EXPECT_EQ(&window, FWWindow::ReturnFWWindow(window.GetPDW()));
    EXPECT_EQ(nullptr, FWWindow::ReturnFWWindow(nullptr));

    FWRect content;
    window.GetContentRect(&content);
    // A 200 x 150 window leaves 194 x 122 of content after 3 + 3 across and 25 + 3 down, and the
    // root view gets the same rect.
    EXPECT_EQ(FWRect(0, 0, 194, 122), content);
    EXPECT_EQ(FWRect(0, 0, 194, 122), window.ViewMngr().GetViewTree()->GetRect());

    // The location is the platform window's top-left, not the content's.
    int32_t h = 0, v = 0;
    window.GetLocation(&h, &v);
    EXPECT_EQ(100, h);
    EXPECT_EQ(80, v);
    window.SetLocation(150, 90);
    window.GetLocation(&h, &v);
    EXPECT_EQ(150, h);
    EXPECT_EQ(90, v);

    FWPoint p(160, 130);
    window.GlobalToWindow(&p);
    // Global to window subtracts the location and the frame's 3 and 25: 160 - 150 - 3 = 7 and 130
    // - 90 - 25 = 15.
    EXPECT_EQ(FWPoint(160 - 150 - 3, 130 - 90 - 25), p);
    window.WindowToGlobal(&p);
    EXPECT_EQ(FWPoint(160, 130), p);

    window.SetSize(300, 200);
    EXPECT_EQ(FWRect(0, 0, 300, 200), window.Size());
    // The 300 x 200 window leaves 294 x 172 for the root view.
    EXPECT_EQ(FWRect(0, 0, 294, 172), window.ViewMngr().GetViewTree()->GetRect());
}

TEST(FWWindowGeometry, ForcedNameHoldsUntilTheNextForcedName)
{
    HostDesktopScope desk;
    FWWindow window(0);
    window.Initialize(nullptr, FWRect(10, 40, 210, 140));
    FWStr<255> first, second, third;
    first = "First";
    second = "Second";
    third = "Third";
    window.SetName(&first, true);
    // A name set without forcing is ignored while a forced name holds.
    window.SetName(&second, false);
    EXPECT_STREQ("First", window.Name().GetCString());
    window.SetName(&third, true);
    EXPECT_STREQ("Third", window.Name().GetCString());
    Str255 title;
    GetWTitle(window.GetPDW(), title);
    // The platform title is a Pascal string, with its length in the first byte, and it shows the
    // latest forced name.
    EXPECT_EQ(std::string("Third"), std::string(reinterpret_cast<char*>(title + 1), title[0]));
}

TEST(FWWindowLayout, WintLayoutOpensFramedTitledAndDrawn)
{
    HostDesktopScope desk;
    TempFolder folder;
    const std::string path = folder.File("layouts.rsrc");
    ASSERT_TRUE(MakeResourceFile(path, {{kWINT, 300, "Swatch", swatchLayout()}}));
    // The resource file is kept open for the whole test, so the window can find layout 300 in it.
    Corvel::FS_ResourceFileRA file(LocatorOfPath(path), false);
    ASSERT_NE(0, file.OpenedResourceFile());

    FWWindow window(0);
    // Initialising with a resource id takes the window's size and layout from that resource.
    ASSERT_TRUE(window.Initialize(nullptr, int32_t(300)));
    FWStr<255> name;
    name = "Layout";
    window.SetName(&name, false);
    window.Show();
    // Shown first, it became the key window; the look checked below is the inactive one.
    FWEventDispatcher::Instance()->SetKeyWindow(nullptr);
    EXPECT_EQ(206, window.Size().Width());
    EXPECT_EQ(128, window.Size().Height());

    // Placed where the view manager centres the root in the usable screen.
    FWRect app;
    FWGetAppRect(&app);
    FWRect centred(0, 0, 200, 100);
    centred.CenterInsideOf(app);
    int32_t left = 0, top = 0;
    window.GetLocation(&left, &top);
    EXPECT_EQ(centred.left, left);
    EXPECT_EQ(centred.top, top);

    UpdateWindowAsDispatcher(window);
    // Setting FW_WINDOW_PNG writes the composed screen to that file for looking at by eye.
    if (const char* dump = std::getenv("FW_WINDOW_PNG"))
        HostWriteScreenPNG(dump);

    // The title bar's fill, inside its edges and clear of the title text.
    EXPECT_EQ(rgbOf(window.TitleBarColor()), screenRgb(left + 20, top + 8));
    EXPECT_EQ(rgbOf(window.TitleBarColor()), screenRgb(left + 190, top + 18));
    // The black inner frame of the bar.
    EXPECT_EQ(0u, screenRgb(left + 100, top + 4));
    // The title: some pixel of the name colour (dark) along the baseline band from h 46.
    int dark = 0;
    for (int h = left + 46; h < left + 90; ++h)
        for (int v = top + 8; v < top + 20; ++v)
            if (screenRgb(h, v) == rgbOf(FWArgb32{255, 51, 51, 51}))
                ++dark;
    EXPECT_GT(dark, 10);
    // The swatch, in content coordinates (20, 10)-(60, 40).
    EXPECT_EQ(rgbOf(TestSwatch::kColor), screenRgb(left + 3 + 30, top + 25 + 20));
    EXPECT_NE(rgbOf(TestSwatch::kColor), screenRgb(left + 3 + 70, top + 25 + 20));
    // The frame's outer raised edge: the top-left pixel is not the desktop.
    EXPECT_NE(HostDesktopScope::Rgb(kHostDesktopColor), screenRgb(left, top));
}

TEST(FWScreenFrameTest, OutlineOnTheOverlayAndBoundsChanges)
{
    HostDesktopScope desk;
    FWScreenFrame frame(nullptr, FWRect(100, 100, 200, 160));
    FWScreenFramePAC* pac = frame.GetPAC();
    ASSERT_NE(nullptr, pac->GetWindow());
    const int32_t drawn = pac->DrawCount();
    frame.Show();
    HostComposeScreen();
    // Alternating white and black along the outline, the desktop inside.
    const uint32_t a = screenRgb(100, 100);
    const uint32_t b = screenRgb(101, 100);
    // Either phase of the white and black pattern is accepted.
    EXPECT_TRUE((a == 0xFFFFFF && b == 0) || (a == 0 && b == 0xFFFFFF));
    EXPECT_EQ(HostDesktopScope::Rgb(kHostDesktopColor), screenRgb(150, 130));

    frame.SetBounds(FWRect(100, 100, 200, 160));
    // Setting the same bounds draws nothing.
    EXPECT_EQ(drawn, pac->DrawCount());
    frame.SetBounds(FWRect(120, 110, 220, 170)); // moved only: not redrawn
    EXPECT_EQ(drawn, pac->DrawCount());
    Rect bounds;
    GetWindowBounds(pac->GetWindow(), kWindowContentRgn, &bounds);
    EXPECT_EQ(120, bounds.left);
    EXPECT_EQ(110, bounds.top);
    frame.SetBounds(FWRect(120, 110, 260, 170));
    // A change of size redraws once; the earlier move did not.
    EXPECT_EQ(drawn + 1, pac->DrawCount());
    frame.Hide();
    EXPECT_FALSE(pac->Visible());
}

TEST(FWWindowDrag, DraggingMovesTheWindowAndShowsTheOutline)
{
    HostDesktopScope desk;
    FWWindow window(0);
    window.Initialize(nullptr, FWRect(200, 200, 400, 300));
    window.Show();
    // Point is v first: the press is at h 300, v 210, in the title bar 10 pixels below the
    // window's top.
    const Point press{210, 300};
    HostInjectMouseDown(press);
    HostInjectMouseMove(Point{230, 330});
    HostInjectMouseMove(Point{260, 350});
    HostInjectMouseUp(Point{260, 350});
    // The mouse-down is taken from the queue so that DragWindow reads the moves and release that
    // follow it.
    TakeQueuedPress();
    FWEvent event = pressAt(window, press);
    EXPECT_TRUE(window.DragWindow(event));
    int32_t h = 0, v = 0;
    window.GetLocation(&h, &v);
    EXPECT_EQ(250, h);
    // The release is 50 right and 50 down from the press, so the window moves from (200, 200) to
    // (250, 250).
    EXPECT_EQ(250, v);
}

TEST(FWWindowDrag, DragThatLeavesTooLittleTitleOnScreenIsRefused)
{
    HostDesktopScope desk;
    FWWindow window(0);
    window.Initialize(nullptr, FWRect(200, 200, 400, 300));
    window.Show();
    const Point press{210, 300};
    const Rect screen = HostScreenBounds();
    HostInjectMouseDown(press);
    // The move is one full screen height and width away, leaving none of the title bar on screen.
    HostInjectMouseMove(Point{int16_t(210 + screen.bottom), int16_t(300 + screen.right)});
    HostInjectMouseUp(Point{int16_t(210 + screen.bottom), int16_t(300 + screen.right)});
    TakeQueuedPress();
    FWEvent event = pressAt(window, press);
    window.DragWindow(event);
    int32_t h = 0, v = 0;
    window.GetLocation(&h, &v);
    EXPECT_EQ(200, h);
    // The refused drag leaves the window at its first location.
    EXPECT_EQ(200, v);
}

TEST(FWWindowResize, CornerDragResizesWithinLimits)
{
    HostDesktopScope desk;
    FWWindow window(0);
    window.Initialize(nullptr, FWRect(200, 200, 400, 300));
    window.SetResizing(true, nullptr, 255);
    window.Show();
    // The bottom-right corner is at (400, 300); the outline is one pixel outside it.
    const Point press{300, 400};
    HostInjectMouseDown(press);
    HostInjectMouseMove(Point{340, 450});
    HostInjectMouseUp(Point{340, 450});
    TakeQueuedPress();
    FWEvent event = pressAt(window, press);
    EXPECT_TRUE(window.DragResizeWindow(event));
    // The corner moves 50 right and 40 down: 200 x 100 becomes 250 x 140, and the root gets 244 x
    // 112.
    EXPECT_EQ(FWRect(0, 0, 250, 140), window.Size());
    EXPECT_EQ(FWRect(0, 0, 244, 112), window.ViewMngr().GetViewTree()->GetRect());

    // Shrinking below the minimum stops when the outline, one pixel outside the window, is
    // 80 x 75.
    HostInjectMouseDown(Point{340, 450});
    HostInjectMouseMove(Point{210, 210});
    HostInjectMouseUp(Point{210, 210});
    TakeQueuedPress();
    event = pressAt(window, Point{340, 450});
    EXPECT_TRUE(window.DragResizeWindow(event));
    // The 80 x 75 minimum counts the outline one pixel outside each side, so the window stops at
    // 78 x 73.
    EXPECT_EQ(FWRect(0, 0, 78, 73), window.Size());

    // Edges the resize-edges value does not allow are not dragged.
    window.SetResizing(true, nullptr, 4); // right edge only
    // As a Point this is h 278, v 240: the right edge of the 78 x 73 window at (200, 200), away
    // from its corners.
    HostInjectMouseDown(Point{240, 278});  // on the right edge, away from the corners
    HostInjectMouseMove(Point{260, 298});
    HostInjectMouseUp(Point{260, 298});
    TakeQueuedPress();
    event = pressAt(window, Point{240, 278});
    EXPECT_TRUE(window.DragResizeWindow(event));
    // Only the width follows the 20-pixel move, 78 to 98; the height stays 73.
    EXPECT_EQ(FWRect(0, 0, 98, 73), window.Size());
}

TEST(FWWindowZoom, ZoomingTwiceComesBack)
{
    HostDesktopScope desk;
    FWWindow window(0);
    window.Initialize(nullptr, FWRect(200, 200, 400, 300));
    window.SetResizing(true, nullptr, 255);
    // The captured rect is the one the second zoom returns to.
    window.CaptureUserStateRect();
    window.ZoomEvent();
    FWRect app;
    FWGetAppRect(&app);
    EXPECT_EQ(app, window.GlobalFrame());
    window.ZoomEvent();
    EXPECT_EQ(FWRect(200, 200, 400, 300), window.GlobalFrame());
}

namespace {

// Looks at the screen each time the drag asks where the outline may go: by then the outline
// of the previous step is on the overlay.
class WatchedWindow : public FWWindow {
public:
    // Fields are mutable because NewDragPosition is const.
    mutable int outlinesSeen = 0;
    mutable FWRect last;
    void NewDragPosition(FWRect& rect, const FWPoint& mouse) const override
    {
        // The first call has no earlier rect to look for.
        if (!last.Empty()) {
            HostComposeScreen();
            const uint32_t a = screenRgb(last.left, last.top);
            const uint32_t b = screenRgb(last.left + 1, last.top);
            if ((a == 0xFFFFFF && b == 0) || (a == 0 && b == 0xFFFFFF))
                ++outlinesSeen;
        }
        FWWindow::NewDragPosition(rect, mouse);
        // The rect is kept so the next call, and the test after the drag, can look at its corner.
        last = rect;
    }
};

} // namespace

TEST(FWWindowDrag, TheOutlineFollowsTheMouseOnTheScreen)
{
    HostDesktopScope desk;
    WatchedWindow window;
    window.Initialize(nullptr, FWRect(200, 200, 400, 300));
    window.Show();
    const Point press{210, 300};
    HostInjectMouseDown(press);
    HostInjectMouseMove(Point{211, 301}); // taken by the first look at the button
    HostInjectMouseMove(Point{240, 340});
    HostInjectMouseMove(Point{280, 380});
    // The last move is under two pixels, so the drag keeps the outline where it was.
    HostInjectMouseMove(Point{281, 381}); // under two pixels: the outline stays
    HostInjectMouseUp(Point{281, 381});
    TakeQueuedPress();
    FWEvent event = pressAt(window, press);
    window.DragWindow(event);
    // Two of the calls found the previous step's outline on the screen.
    EXPECT_EQ(2, window.outlinesSeen);
    // Once released, the outline is gone.
    HostComposeScreen();
    // After the release the outline's corner shows the desktop again.
    EXPECT_EQ(HostDesktopScope::Rgb(kHostDesktopColor), screenRgb(window.last.left, window.last.top));
}

TEST(FWWindowText, ASecondFieldDeliversTheFirstAtOnceAndItselfAfterTheDelay)
{
    HostDesktopScope desk(1000);
    struct Counting : FWWindow {
        std::vector<EditText*> delivered;
        bool InterfaceTextEvent(EditText* edit) override
        {
            delivered.push_back(edit);
            return true;
        }
    } window;
    // The two pointers are used only as values to compare; the override stores them and reads
    // nothing through them.
    auto* a = reinterpret_cast<EditText*>(0x10);
    auto* b = reinterpret_cast<EditText*>(0x20);
    window.PostTextEvent(a);
    // Posting a second field delivers the first one at once and holds the second.
    window.PostTextEvent(b);
    ASSERT_EQ(1u, window.delivered.size());
    EXPECT_EQ(a, window.delivered[0]);
    HostSetManualTicks(1030);
    window.UseIdleTime();
    // At tick 1030 the second field is still held; at 1031 the idle pass delivers it.
    EXPECT_EQ(1u, window.delivered.size());
    HostSetManualTicks(1031);
    window.UseIdleTime();
    ASSERT_EQ(2u, window.delivered.size());
    EXPECT_EQ(b, window.delivered[1]);
}

TEST(FWWindowFrame, DrawingTheFrameLeavesTheContentClip)
{
    HostDesktopScope desk;
    FWWindow window(0);
    window.Initialize(nullptr, FWRect(100, 100, 400, 300));
    window.SetInsetContent(true);
    FWDrawContext context(&window);
    FWRect clip;
    // The default clip is the content: 300 - 2 * 3 wide, 200 - 25 - 3 high.
    window.DrawWindowFrame(context);
    context.GetClipRect(&clip);
    EXPECT_EQ(FWRect(0, 0, 294, 172), clip);

    const FWRect wanted(10, 10, 50, 50);
    context.SetClipRect(&wanted);
    window.DrawWindowFrame(context);
    context.GetClipRect(&clip);
    // A clip set by the caller survives both drawing the frame and the update event.
    EXPECT_EQ(wanted, clip);
    FWEvent event;
    window.UpdateEvent(event, context);
    context.GetClipRect(&clip);
    EXPECT_EQ(wanted, clip);
}

TEST(FWWindowFrame, ATextureFillsTheMarginStripsOfANewContext)
{
    HostDesktopScope desk;
    FWWindow window(0);
    window.Initialize(nullptr, FWRect(100, 100, 400, 300));
    const FWRect tileRect(0, 0, 4, 4);
    ImageBuffer tile(&tileRect, kImageBufferDepth32);
    auto tileAt = [&](int x, int y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(tile.BaseAddr() + y * tile.RowBytes())[x];
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tileAt(x, y) = MakeColor32(255, uint8_t(40 * x), uint8_t(40 * y), 200);
    // The texture is a static of FWDrawContext; it is set only while one context is built and
    // cleared at once so that later contexts are not affected.
    FWDrawContext::texture = &tile;
    { FWDrawContext context(&window); }
    FWDrawContext::texture = nullptr;

    PixMapHandle pixels = GetPortPixMap(GetWindowPort(window.GetPDW()));
    const auto* base = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(pixels));
    const int32_t rowBytes = GetPixRowBytes(pixels);
    auto portAt = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(base + y * rowBytes)[x]; };
    // Top strip (2..298 x 2..5), side strips (2..5 and 295..298 x 5..23), and the content.
    const struct { int left, top, right, bottom; } areas[] = {
        {2, 2, 298, 5}, {2, 5, 5, 23}, {295, 5, 298, 23}, {3, 25, 297, 197}};
    for (const auto& a : areas)
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x)
                ASSERT_EQ(tileAt(x % 4, y % 4), portAt(x, y)) << x << "," << y;
}
