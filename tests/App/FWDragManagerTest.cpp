/*
 * Exercises the drag manager by registering receivers on a target window, queueing headless mouse
 * and key input, and then calling TrackDrag, which consumes that input. Each test checks the order
 * of the receiver callbacks that Recorder writes to a shared log, along with the feedback
 * rectangle, the window highlight and the drawn image pixels. The fixture shows two windows and
 * builds drag data with two flavours. Its two receivers cover adjacent areas of the target's
 * content. The mouse starts held at global (150, 150), which is exactly the source press point
 * that press() builds. All input must be injected before TrackDrag, because the tests give it
 * nothing afterwards.
 */
#include "FWDragManager.h"
#include "FWDragManagerPAC.h"

#include "FWDragData.h"
#include "FWDragReceiver.h"
#include "FWEvent.h"
#include "FWWindow.h"
#include "HostDesktopScope.h"
#include "HostDrag.h"
#include "HostHeadless.h"
#include "HostInput.h"
#include "HostScreen.h"
#include "ImageBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// FOUR_CHAR_CODE packs four characters into the uint32_t that serves as a flavour type; the last
// test checks that scrap types really have this width.
constexpr uint32_t kText = FOUR_CHAR_CODE("TEXT");
constexpr uint32_t kColor = FOUR_CHAR_CODE("clr ");

// Serves one fixed byte string as a flavour; the data pointer handed out points into mBytes, so it
// is valid only while the scrap lives.
class BytesScrap : public FWDragScrap {
public:
    BytesScrap(uint32_t type, std::string bytes) : mType(type), mBytes(std::move(bytes)) {}
    uint32_t Type() const override { return mType; }
    void RetrieveData(const void*& data, int& size) const override
    {
        data = mBytes.data();
        size = int(mBytes.size());
    }

private:
    uint32_t mType;
    std::string mBytes;
};

// Records what it is told, with the text of the dragged 'TEXT' flavour on a drop.
class Recorder : public FWDragReceiver {
public:
    // The log is borrowed, not owned; every receiver writes to the fixture's one log, so the
    // interleaving of calls between receivers can be checked.
    explicit Recorder(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
    void Enter(const FWPoint& p, const FWDragData&) override { note("enter", p); }
    void Within(const FWPoint& p, const FWDragData&) override { note("within", p); }
    void Exit(const FWPoint& p, const FWDragData&) override { note("exit", p); }
    // Logs "?" when no 'TEXT' flavour is present; the flavour count is data.Size(), which is 2 for
    // the fixture's data.
    void Accept(const FWDragData& data) override
    {
        std::string text = "?";
        if (const FWDragScrap* scrap = data.FindScrap(kText)) {
            const void* bytes = nullptr;
            int size = 0;
            scrap->RetrieveData(bytes, size);
            // The bytes are copied out at once, since they point into the scrap's own storage.
            text.assign(static_cast<const char*>(bytes), size_t(size));
        }
        mLog->push_back(mName + " accept " + text + " flavours " + std::to_string(data.Size()));
    }

private:
    void note(const char* what, const FWPoint& p)
    {
        // Entries put the horizontal coordinate first, for example "first enter 20,30".
        mLog->push_back(mName + " " + what + " " + std::to_string(p.h) + "," + std::to_string(p.v));
    }
    std::string mName;
    std::vector<std::string>* mLog;
};

class FWDragManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Init comes before any registration, and TearDown unregisters both receivers before
        // CleanUp, mirroring this order.
        FWDragManager::Init();
        // Content starts 3 right and 25 down of each window's top-left.
        FWRect boundsA(100, 100, 300, 300);
        FWRect boundsB(400, 100, 700, 400);
        source.Initialize(nullptr, boundsA);
        target.Initialize(nullptr, boundsB);
        ShowWindow(source.GetPDW());
        ShowWindow(target.GetPDW());
        // The colour flavour is added before the text one, so Accept must find 'TEXT' by its type
        // rather than by its position.
        data.AddScrap(new BytesScrap(kColor, "\x01\x02"));
        data.AddScrap(new BytesScrap(kText, "hello"));
        // Receiver rectangles are in target content coordinates; the second begins at h = 100
        // where the first ends, so a point at h = 150 lies in the second only.
        FWDragManager::RegisterReceiver(&first, &target, FWRect(10, 10, 100, 100));
        FWDragManager::RegisterReceiver(&second, &target, FWRect(100, 10, 200, 100));
        // The button is held at the press point so TrackDrag starts with a drag already under way.
        HostSetMouseButton(true);
        HostSetGlobalMouse(Point{150, 150});
    }
    void TearDown() override
    {
        FWDragManager::UnregisterReceiver(&first);
        FWDragManager::UnregisterReceiver(&second);
        FWDragManager::CleanUp();
    }
    // A press at content point (47, 25) of the source window: global (150, 150).
    FWEvent press() const
    {
        FWEvent event(kMouseDownEvent, const_cast<FWWindow*>(&source), 0);
        // The content of source starts at global (103, 125), so content (47, 25) maps to 103 + 47
        // = 150 across and 125 + 25 = 150 down, matching the held mouse.
        event.mWhere = FWPoint(47, 25);
        return event;
    }
    // A global point for a content point of the target window.
    static Point inTarget(int h, int v) { return Point{int16_t(100 + 25 + v), int16_t(400 + 3 + h)}; }

    // Declared first so it is destroyed last, after the windows that live on its desktop.
    HostDesktopScope desktop;
    FWWindow source;
    FWWindow target;
    FWDragData data;
    std::vector<std::string> log;
    // Declared after log, so log already exists when its address is stored.
    Recorder first{"first", &log};
    Recorder second{"second", &log};
};

} // namespace

TEST_F(FWDragManagerTest, DropOnAReceiverDeliversTheData)
{
    HostInjectMouseMove(inTarget(20, 30));
    HostInjectMouseMove(inTarget(25, 30));
    HostInjectMouseUp(inTarget(25, 30));
    // TrackDrag returns 2 for every completed drag in these tests, refused and cancelled ones
    // included.
    EXPECT_EQ(2, FWDragManager::TrackDrag(press(), &source, data));
    // The first move both enters and reports within at the same point; the release yields exit and
    // then accept, both at the drop point.
    const std::vector<std::string> expected{"first enter 20,30", "first within 20,30", "first within 25,30",
                                            "first exit 25,30",
                                            "first accept hello flavours 2"};
    EXPECT_EQ(expected, log);
    // Without an image the outline is the 32 x 32 square around the mouse, moved with it.
    bool image = true;
    const Rect shown = HostDragLastFeedback(&image);
    EXPECT_FALSE(image);
    // inTarget(25, 30) is global (428 across, 155 down), so the 32-pixel square has its left at
    // 428 - 16 = 412 and its bottom at 155 + 16 = 171.
    EXPECT_EQ(inTarget(25, 30).h - 16, shown.left);
    EXPECT_EQ(inTarget(25, 30).v + 16, shown.bottom);
    // The proxy lives only while the drag is inside the application.
    EXPECT_EQ(nullptr, FWDragManagerPAC::Proxy());
}

TEST_F(FWDragManagerTest, MovingBetweenReceiversExitsBeforeEntering)
{
    HostInjectMouseMove(inTarget(50, 50));
    HostInjectMouseMove(inTarget(150, 50));
    HostInjectMouseUp(inTarget(150, 50));
    EXPECT_EQ(2, FWDragManager::TrackDrag(press(), &source, data));
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ("first enter 50,50", log[0]);
    EXPECT_EQ("first within 50,50", log[1]);
    EXPECT_EQ("first exit 150,50", log[2]);
    EXPECT_EQ("second enter 150,50", log[3]);
    EXPECT_EQ("second accept hello flavours 2", log.back());
}

TEST_F(FWDragManagerTest, DropOutsideEveryReceiverIsRefused)
{
    // (250, 250) lies outside both receiver rectangles, so the release gives only the exit.
    HostInjectMouseMove(inTarget(50, 50));
    HostInjectMouseUp(inTarget(250, 250));
    EXPECT_EQ(2, FWDragManager::TrackDrag(press(), &source, data));
    EXPECT_EQ("first exit 250,250", log.back());
    for (const std::string& entry : log)
        EXPECT_EQ(std::string::npos, entry.find("accept"));
    // The highlight of the receiving window went with the drag.
    EXPECT_EQ(nullptr, HostDragHiliteWindow(nullptr));
}

TEST_F(FWDragManagerTest, EscapeAndCommandPeriodCancelTheDrag)
{
    const std::vector<std::string> expected{"first enter 50,50", "first within 50,50", "first exit 50,50"};
    // Escape with no modifiers and '.' with the command key are each tried; either one must leave
    // the receiver with just enter, within and exit, and no accept.
    for (const auto& [character, modifiers] : {std::pair<uint8_t, EventModifiers>{27, 0}, {'.', cmdKey}}) {
        log.clear();
        // The button is held again each round so the second drag starts the same way as the first.
        HostSetMouseButton(true);
        HostInjectMouseMove(inTarget(50, 50));
        HostInjectKey(0, character, modifiers);
        HostInjectMouseUp(inTarget(50, 50));
        EXPECT_EQ(2, FWDragManager::TrackDrag(press(), &source, data));
        EXPECT_EQ(expected, log) << int(character);
        // The release the cancel left drops nothing in the next drag.
        HostDiscardInjected();
        FlushEvents(everyEvent, 0);
    }
}

TEST_F(FWDragManagerTest, EnteringAWindowWithReceiversHighlightsItsContent)
{
    // Records the highlighted window and its bounds at the moment a receiver is inside, while the
    // highlight is still up.
    struct Probe : FWDragReceiver {
        void Within(const FWPoint&, const FWDragData&) override
        {
            window = HostDragHiliteWindow(&bounds);
        }
        WindowRef window = nullptr;
        Rect bounds{0, 0, 0, 0};
    } probe;
    // The probe's area lies below the fixture receivers, whose bottoms are at v = 100, so (20,
    // 150) reaches the probe only.
    FWDragManager::RegisterReceiver(&probe, &target, FWRect(0, 100, 50, 200));
    HostInjectMouseMove(inTarget(20, 150));
    HostInjectMouseUp(inTarget(20, 150));
    FWDragManager::TrackDrag(press(), &source, data);
    FWDragManager::UnregisterReceiver(&probe);
    EXPECT_EQ(target.GetPDW(), probe.window);
    // The highlight bounds are window-local and start at the content's offset (3, 25) from the
    // frame's corner.
    EXPECT_EQ(3, probe.bounds.left);
    EXPECT_EQ(25, probe.bounds.top);
}

TEST_F(FWDragManagerTest, ImageIsShownCentredOnTheMouse)
{
    // A 10 x 6 image centred on (150, 150) spans 145 to 155 across, with its top at 150 - 3 = 147.
    const FWRect rect(0, 0, 10, 6);
    ImageBuffer image(&rect, kImageBufferDepth32);
    data.SetImage(&image);
    // With no moves, the drag ends on the first event, but the feedback still records where the
    // image was drawn.
    HostInjectMouseUp(Point{150, 150});
    EXPECT_EQ(2, FWDragManager::TrackDrag(press(), &source, data));
    bool shownImage = false;
    const Rect shown = HostDragLastFeedback(&shownImage);
    EXPECT_TRUE(shownImage);
    EXPECT_EQ(145, shown.left);
    EXPECT_EQ(147, shown.top);
    EXPECT_EQ(155, shown.right);
}

// Reads the screen under the drag image when the drag enters it.
class ScreenReader : public FWDragReceiver {
public:
    // Reads the 10 x 6 block from (145, 147) to (154, 152), exactly the image area centred on the
    // mouse, masking off the top byte so that only colour is compared.
    void Enter(const FWPoint&, const FWDragData&) override
    {
        HostComposeScreen();
        for (int v = 147; v < 153; ++v)
            for (int h = 145; h < 155; ++h)
                seen.push_back(HostScreenPixel(Point{int16_t(v), int16_t(h)}) & 0xFFFFFFu);
    }
    std::vector<uint32_t> seen;
};

TEST_F(FWDragManagerTest, ImagesOfEveryDepthDragAsTheirOwnPixels)
{
    const FWRect rect(0, 0, 10, 6);
    ImageBuffer grey(&rect, kImageBufferDepth8);
    ImageBuffer bits(&rect, kImageBufferDepth1);
    std::vector<uint32_t> greyWanted, bitsWanted;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The largest index is 20 * 9 + 7 * 5 = 215, so it fits a byte; for x = 1, y = 1 the
            // index is 27 and the expected pixel is 228 in each channel, 0xE4E4E4.
            const int index = 20 * x + 7 * y; // grey index: 0 white, 255 black
            grey.BaseAddr()[y * grey.RowBytes() + x] = uint8_t(index);
            greyWanted.push_back(uint32_t(255 - index) * 0x010101u);
            const bool set = (x + y) % 3 == 0;
            if (set)
                bits.BaseAddr()[y * bits.RowBytes() + x / 8] |= uint8_t(0x80 >> (x % 8));
            bitsWanted.push_back(set ? 0x000000u : 0xFFFFFFu);
        }
    }
    const struct {
        ImageBuffer* image;
        const std::vector<uint32_t>& wanted;
    } cases[] = {{&grey, greyWanted}, {&bits, bitsWanted}};
    for (const auto& c : cases) {
        ScreenReader reader;
        // The reader covers the press point in the source window, so Enter fires as the drag
        // starts, while the image sits over the mouse.
        FWDragManager::RegisterReceiver(&reader, &source, FWRect(0, 0, 100, 100));
        data.SetImage(c.image);
        HostInjectMouseUp(Point{150, 150});
        FWDragManager::TrackDrag(press(), &source, data);
        FWDragManager::UnregisterReceiver(&reader);
        // The depth is streamed on failure to tell the two cases apart.
        EXPECT_EQ(c.wanted, reader.seen) << c.image->Depth();
    }
}

TEST_F(FWDragManagerTest, DragOfTwoItemsReachesNoReceiver)
{
    // A drag built directly on the platform call with two items ends as userCanceledErr without
    // any receiver hearing of it.
    DragRef drag = nullptr;
    ASSERT_EQ(noErr, NewDrag(&drag));
    AddDragItemFlavor(drag, 1, FlavorType(kText), "a", 1, 0);
    AddDragItemFlavor(drag, 2, FlavorType(kText), "b", 1, 0);
    HostInjectMouseMove(inTarget(50, 50));
    HostInjectMouseUp(inTarget(50, 50));
    EventRecord start;
    start.what = mouseDown;
    start.where = Point{150, 150};
    EXPECT_EQ(userCanceledErr, TrackDrag(drag, &start, nullptr));
    DisposeDrag(drag);
    EXPECT_TRUE(log.empty());
}

TEST_F(FWDragManagerTest, DragWithoutAPlatformWindowDoesNotRun)
{
    // This window never got a platform window, so TrackDrag returns 0 without running.
    FWWindow loose;
    EXPECT_EQ(0, FWDragManager::TrackDrag(press(), &loose, data));
}

TEST_F(FWDragManagerTest, ReceiversChangeOnlyDuringADragAndFlavoursAreFourCharacterCodes)
{
    static_assert(std::is_same_v<decltype(std::declval<const FWDragScrap&>().Type()), uint32_t>);
    // Outside a drag, NewReceiver calls no receiver and sets no current receiver.
    FWDragManager::NewReceiver(&first, FWPoint(10, 10));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(nullptr, FWDragManagerPAC::CurrentReceiver());
}
