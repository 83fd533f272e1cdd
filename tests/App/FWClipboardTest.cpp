#include "FWClipboard.h"

#include "ClipboardOwner.h"
#include "ControlTestWindow.h"
#include "FWApp.h"
#include "FWClipboardPAC.h"
#include "FWEventDispatcher.h"
#include "HostBackend.h"
#include "HostClock.h"
#include "HostCursors.h"
#include "HostEvents.h"
#include "HostPasteboard.h"
#include "HostSound.h"
#include "HostTimers.h"
#include "ImageBuffer.h"
#include "TIFFMaker.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

class FWClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostClipboardClear();
        clipboard = FWClipboard::Instance();
        clipboard->ClearClipboard();
    }
    void TearDown() override
    {
        clipboard->ClearClipboard();
        HostClipboardClear();
    }

    static ImageBuffer* makeImage(int width, int height, uint32_t value)
    {
        const FWRect rect(0, 0, int16_t(width), int16_t(height));
        auto* image = new ImageBuffer(&rect, kImageBufferDepth32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixel(*image, x, y) = value;
        return image;
    }
    static uint32_t& pixel(const ImageBuffer& image, int x, int y)
    {
        return reinterpret_cast<uint32_t*>(image.BaseAddr() + y * image.RowBytes())[x];
    }
    const FWClipboardText* text() const
    {
        return static_cast<const FWClipboardText*>(clipboard->GetClipData(&typeid(FWClipboardText)));
    }
    FWClipboardImage* image() const
    {
        return static_cast<FWClipboardImage*>(clipboard->GetClipData(&typeid(FWClipboardImage)));
    }
    static HostClipboardFlavor tiffFlavor(const std::vector<uint8_t>& bytes) { return {kUTTypeTIFF, bytes}; }

    FWClipboard* clipboard = nullptr;
};

class DerivedText : public FWClipboardText {
public:
    using FWClipboardText::FWClipboardText;
};

// What a timer firing inside a wait saw of the window under it: whether another window was in
// front, the watch, and whether the window was still the key window and active.
std::string sSeenDuringWait;
void lookUnderTheWait(EventLoopTimerRef, void* under)
{
    auto* window = static_cast<FWWindow*>(under);
    const HostCursorState cursor = HostCurrentCursor();
    sSeenDuringWait = std::string(FrontNonFloatingWindow() != window->GetPDW() ? "covered" : "front") +
                      (cursor.kind == HostCursorKind::System && cursor.id == watchCursor ? " watch" : "") +
                      (FWEventDispatcher::Instance()->KeyWindow() == window ? " key" : "") +
                      (IsWindowHilited(window->GetPDW()) && window->IsHighlighted() ? " active" : "");
}

} // namespace

TEST_F(FWClipboardTest, KeepsOneItemPerClassInItsPlace)
{
    EXPECT_EQ(clipboard, FWClipboard::Instance());
    clipboard->AddClipData(new FWClipboardText(FWDynamicString("first")));
    std::unique_ptr<ImageBuffer> source(makeImage(3, 2, 0xFF102030));
    clipboard->AddClipData(new FWClipboardImage(*source));
    clipboard->AddClipData(new FWClipboardText(FWDynamicString("second")));
    ASSERT_EQ(2u, clipboard->Size());
    EXPECT_EQ(&typeid(FWClipboardText), &typeid(*clipboard->ItemAt(0)));
    EXPECT_TRUE(text()->Text() == "second");
    // A subclass is a class of its own: it neither replaces nor is found as its base.
    clipboard->AddClipData(new DerivedText(FWDynamicString("derived")));
    EXPECT_EQ(3u, clipboard->Size());
    EXPECT_TRUE(text()->Text() == "second");
    EXPECT_TRUE(clipboard->HasClipData(&typeid(DerivedText)));
    EXPECT_FALSE(clipboard->HasClipData(&typeid(FWClipboardData)));
    clipboard->ClearClipboard();
    EXPECT_EQ(0u, clipboard->Size());
    EXPECT_EQ(nullptr, text());
}

TEST_F(FWClipboardTest, ImageItemIsAnOwnCopyOfTheSource)
{
    std::unique_ptr<ImageBuffer> source(makeImage(4, 3, 0xFF336699));
    pixel(*source, 3, 2) = 0xFFFF0000;
    FWClipboardImage item(*source);
    source.reset();
    const ImageBuffer* copy = item.Image();
    ASSERT_TRUE(copy->Valid());
    EXPECT_EQ(FWRect(0, 0, 4, 3), copy->GetRect());
    EXPECT_EQ(kImageBufferDepth32, copy->Depth());
    EXPECT_EQ(0xFF336699u, pixel(*copy, 0, 0));
    EXPECT_EQ(0xFFFF0000u, pixel(*copy, 3, 2));
}

TEST_F(FWClipboardTest, ImportsTextInTheSystemEncodingCutToFiveMegabytes)
{
    HostClipboardAddText(std::string(6 * 1024 * 1024, 'x'));
    clipboard->ImportPlatformClipboard();
    ASSERT_NE(nullptr, text());
    EXPECT_EQ(5242880u, text()->Text().GetCurrLength());
    EXPECT_EQ(nullptr, image());

    // Mac Roman's letters keep their byte (e acute 0x8E, U diaeresis 0x86, sharp s 0xA7, n tilde
    // 0x96, euro 0xDB); Cyrillic Zhe, a byte of no character and an emoji (four bytes) become one
    // "?" each; the cut falls after a letter whose UTF-8 straddles 5 MB.
    HostClipboardClear();
    HostClipboardAddText(std::string(5242862, 'x') +
                         "\xC3\x9C \xD0\x96\xFF\xC3\x9F\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80\xC3\xA9z");
    clipboard->ImportPlatformClipboard();
    EXPECT_STREQ("\x86 ??\xA7\x96\xDB?\x8Ez", text()->Text().GetCString() + 5242862);
}

TEST_F(FWClipboardTest, ImportsTextAndImageAndReplacesHeldItems)
{
    clipboard->AddClipData(new FWClipboardText(FWDynamicString("held")));
    // Row 0: opaque red, half-transparent white; row 1: blue, transparent.
    const std::vector<uint32_t> pixels{0xFFFF0000, 0x80FFFFFF, 0xFF0000FF, 0x00000000};
    HostClipboardAddItem({{"public.png", {1, 2, 3}}, {kUTTypeUTF8PlainText, {'h', 0xC3, 0xA9}},
                          tiffFlavor(MakeTIFF(2, 2, pixels, true))});
    clipboard->ImportPlatformClipboard();
    ASSERT_EQ(2u, clipboard->Size());
    ASSERT_NE(nullptr, text());
    EXPECT_TRUE(text()->Text() == "h\x8E");
    ASSERT_NE(nullptr, image());
    const ImageBuffer& imported = *image()->Decode();
    EXPECT_EQ(FWRect(0, 0, 2, 2), imported.GetRect());
    EXPECT_EQ(0xFFFF0000u, pixel(imported, 0, 0));
    EXPECT_EQ(0xFF0000FFu, pixel(imported, 0, 1));
    // Transparency is laid over black and the image comes out opaque.
    EXPECT_EQ(0xFF808080u, pixel(imported, 1, 0));
    EXPECT_EQ(0xFF000000u, pixel(imported, 1, 1));
}

TEST_F(FWClipboardTest, TakesOnlyTheFirstTextAndTheFirstImage)
{
    HostClipboardAddItem({{kUTTypeUTF8PlainText, {}}});
    HostClipboardAddText("later");
    HostClipboardAddItem({tiffFlavor({'n', 'o', 't'})});
    HostClipboardAddItem({tiffFlavor(MakeTIFF(1, 1, {0xFF00FF00}))});
    clipboard->ImportPlatformClipboard();
    // Empty text is skipped and counts as the text taken; so is an image that does not decode.
    EXPECT_EQ(0u, clipboard->Size());
    // An image refused for its size is an image item that says why, by the size shown (a TIFF
    // turned by orientation 6 or 8 has its stored sides the other way round), a side past 32767
    // before pixels past 16777216, and it never decodes; an image at the limits is taken. Most
    // are headers alone: the size is read before any pixel.
    constexpr auto kSide = FWImageRefusal::kSide, kPixels = FWImageRefusal::kPixels;
    const std::vector<uint32_t> column(80000, 0xFF00FF00);
    struct Limit {
        std::vector<uint8_t> bytes;
        int64_t width, height; // refused at this size, or 0 x 0 when taken
        FWImageRefusal::Reason reason;
    };
    const Limit limits[] = {
        {MakeTIFF(2, 40000, column), 2, 40000, kSide},
        {MakeTIFF(2, 40000, column, false, 6), 40000, 2, kSide},
        {MakeTIFFHeader(40000, 500), 40000, 500, kSide},
        {MakeTIFFHeader(500, 40000, 8), 40000, 500, kSide},
        {MakeTIFFHeader(32768, 1), 32768, 1, kSide},
        {MakeTIFFHeader(4096, 4097), 4096, 4097, kPixels},
        {MakeTIFFHeader(4097, 4096, 6), 4096, 4097, kPixels},
        {MakeTIFFHeader(4096, 4096), 0, 0, kPixels},
        {MakeTIFFHeader(32767, 512), 0, 0, kPixels},
        {MakePatternPNG(32767, 1), 0, 0, kPixels},
    };
    for (const Limit& row : limits) {
        clipboard->ClearClipboard();
        HostClipboardClear();
        HostClipboardAddItem({{row.bytes[0] == 0x89 ? kUTTypePNG : kUTTypeTIFF, row.bytes}});
        clipboard->ImportPlatformClipboard();
        const auto index = &row - limits;
        ASSERT_NE(nullptr, image()) << "row " << index;
        const FWImageRefusal* refusal = image()->Refusal();
        if (row.width == 0) {
            EXPECT_EQ(nullptr, refusal) << "row " << index << " is within the limits";
            continue;
        }
        ASSERT_NE(nullptr, refusal) << "row " << index;
        EXPECT_TRUE(refusal->reason == row.reason && refusal->width == row.width && refusal->height == row.height &&
                    refusal->limit == (row.reason == kSide ? 32767 : 16777216) && image()->Decode() == nullptr)
            << "row " << index << ": " << refusal->width << " x " << refusal->height;
    }
}

TEST_F(FWClipboardTest, ReadFailureKeepsWhatWasImportedBefore)
{
    HostClipboardAddText("kept");
    HostClipboardAddItem({tiffFlavor(MakeTIFF(1, 1, {0xFF00FF00}))});
    clipboard->ImportPlatformClipboard();
    ASSERT_EQ(2u, clipboard->Size());

    HostClipboardClear();
    HostClipboardAddText("new text");
    HostClipboardAddItem({tiffFlavor(MakeTIFF(2, 1, {0xFF000000, 0xFF000000}))});
    HostClipboardFailNextRead(-25133);
    clipboard->ImportPlatformClipboard();
    // The first read failed: nothing changed, and the image after it was not reached.
    EXPECT_TRUE(text()->Text() == "kept");
    EXPECT_EQ(1, image()->Decode()->GetRect().Width());
}

TEST_F(FWClipboardTest, TheSourceOfADisplayFillsTheClipboard)
{
    HostSetClipboardSource([](std::vector<HostClipboardItem>& items) {
        // A display's PNG is taken as its TIFF would be.
        items = {{{kUTTypeUTF8PlainText, {'d', 'i', 's', 'p'}}, {kUTTypePNG, MakePatternPNG(3, 1)}}};
        return HostClipboardAnswer::kRead;
    });
    clipboard->ImportPlatformClipboard();
    HostSetClipboardSource(nullptr);
    ASSERT_NE(nullptr, text());
    EXPECT_TRUE(text()->Text() == "disp");
    ASSERT_NE(nullptr, image());
    EXPECT_EQ(3, image()->Decode()->GetRect().Width());
    EXPECT_EQ(PatternPixel(2, 0), pixel(*image()->Decode(), 2, 0));

    FWApp::Uninit(); // a later start imports the system clipboard as it is then
    HostClipboardClear();
    HostClipboardAddText("now");
    ASSERT_TRUE(FWApp::Init());
    clipboard = FWClipboard::Instance();
    EXPECT_TRUE(text() != nullptr && text()->Text() == "now" && image() == nullptr);
}

TEST_F(FWClipboardTest, ACopyArrivingPartByPartIsTakenAsItComesAndItsBytesAreLent)
{
    // A display's copy: the text first with the image promised, then the image; then the same
    // bytes read again (no new copy), then a new copy of them. Every answer brings fresh bytes, as
    // a display's reader hands them over: the test holds none.
    static std::string sWords = "two";
    static int sWidth = -1; // of the image; -1 while it is on its way
    static bool sNew = false;
    static int sAsked = 0;
    HostSetClipboardSource([](std::vector<HostClipboardItem>& items) {
        if (std::exchange(sNew, false))
            HostClipboardNoteNewCopy();
        items = {{sWords.empty() ? HostClipboardFlavor::Promised(kUTTypeUTF8PlainText)
                                 : HostClipboardFlavor(kUTTypeUTF8PlainText, {sWords.begin(), sWords.end()}),
                  sWidth < 0 ? HostClipboardFlavor::Promised(kUTTypePNG)
                             : HostClipboardFlavor(kUTTypePNG, MakePatternPNG(int16_t(sWidth), 1))}};
        return HostClipboardAnswer::kRead;
    }, [] { ++sAsked, sWidth = -1; });
    clipboard->ImportPlatformClipboard();
    EXPECT_TRUE(text() != nullptr && text()->Text() == "two");
    EXPECT_EQ(nullptr, image()) << "promised, not yet here";
    EXPECT_FALSE(clipboard->WaitForPlatformImage()) << "headless, the wait is answered by its Cancel";
    clipboard->ImportPlatformClipboard(); // finds the text taken, which stops nothing
    clipboard->AddClipData(new FWClipboardText(FWDynamicString("mine"))); // copied inside meanwhile
    sWidth = 3;
    FWClipboardPAC::ImportIfChanged();
    EXPECT_TRUE(text()->Text() == "mine") << "the image completes the copy, which replaces nothing";
    ASSERT_NE(nullptr, image());
    EXPECT_TRUE(clipboard->WaitForPlatformImage());
    const ImageBuffer* decoded = image()->Decode();
    ASSERT_NE(nullptr, decoded);
    EXPECT_EQ(PatternPixel(2, 0), pixel(*decoded, 2, 0));
    PasteboardRef ref = nullptr;
    PasteboardItemID item = 0;
    PasteboardFlavorFlags flags = 0;
    ASSERT_EQ(noErr, PasteboardCreate(kPasteboardClipboard, &ref));
    PasteboardGetItemFlavorFlags(ref, (PasteboardGetItemIdentifier(ref, 1, &item), item), kUTTypePNG, &flags);
    PasteboardRelease(ref);
    EXPECT_EQ(kPasteboardFlavorTaken, flags) << "decoded, only the pixels stay";

    FWClipboardPAC::ImportIfChanged();
    EXPECT_TRUE(text()->Text() == "mine") << "the same copy read again";
    // Emptied by a copy inside, the clipboard has the image asked for again, as the same copy.
    clipboard->ClearClipboard();
    clipboard->AddClipData(new FWClipboardText(FWDynamicString("mine")));
    EXPECT_FALSE(clipboard->WaitForPlatformImage()) << "asked again, on its way";
    sWidth = 3;
    FWClipboardPAC::ImportIfChanged();
    EXPECT_TRUE(sAsked == 1 && image() != nullptr && text()->Text() == "mine");
    sWords = "six"; // bytes of the same size, another copy even untold
    FWClipboardPAC::ImportIfChanged();
    EXPECT_TRUE(text()->Text() == "six");
    clipboard->AddClipData(new FWClipboardText(FWDynamicString("mine")));
    sNew = true;
    FWClipboardPAC::ImportIfChanged();
    EXPECT_TRUE(text()->Text() == "six") << "a new copy of the same bytes";
    sWords.clear(); // a new owner whose text is on its way: a paste waits for it
    sNew = true;
    FWClipboardPAC::ImportIfChanged();
    EXPECT_EQ(nullptr, text()) << "the copy before is not pasted";
    {
        // The watch stays all through the wait, its window up too, and the window under it stays
        // the key window and active.
        ControlTestWindow under;
        FWEventDispatcher::Instance()->SetKeyWindow(&under.Window());
        EventRecord activated;
        EXPECT_TRUE(WaitNextEvent(activMask, &activated, 0, nullptr));
        EventLoopTimerRef look = nullptr;
        InstallEventLoopTimer(GetCurrentEventLoop(), 0, 0, NewEventLoopTimerUPP(lookUnderTheWait), &under.Window(),
                              &look);
        EXPECT_FALSE(clipboard->WaitForPlatformText()) << "headless, the wait is answered by its Cancel";
        RemoveEventLoopTimer(look);
        EXPECT_EQ("covered watch key active", sSeenDuringWait);
        EXPECT_FALSE(WaitNextEvent(activMask, &activated, 0, nullptr)) << "the window under lost the activation";
        FWEventDispatcher::Instance()->SetKeyWindow(nullptr);
    }
    sWords = "late";
    FWClipboardPAC::ImportIfChanged();
    EXPECT_TRUE(clipboard->WaitForPlatformText() && text()->Text() == "late");
    HostSetClipboardSource(nullptr);
    // A copy whose text's owner was given up: the paste rings the bell, with nothing to paste.
    HostClipboardAddItem({HostClipboardFlavor::Refused(kUTTypeUTF8PlainText, kPasteboardFlavorGivenUp)});
    FWClipboardPAC::ImportIfChanged();
    const uint32_t beeps = HostBeepCount();
    EXPECT_FALSE(clipboard->PlatformTextComing() || clipboard->WaitForPlatformText() || text() != nullptr);
    EXPECT_EQ(beeps + 1, HostBeepCount());
}

// On a display, an Escape typed in the first second of a paste's wait cancels it at once: the text
// that comes right after it is not pasted.
TEST_F(FWClipboardTest, AnEscapeInTheFirstSecondOfAWaitCancelsItBeforeTheTextComes)
{
    XvfbServer server;
    if (!XvfbServer::Installed() || !server.Running())
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    HostUseSystemClock();
    setenv("DISPLAY", server.Display().c_str(), 1);
    ASSERT_TRUE(HostSelectBackend("sdl"));
    ClipboardOwner owner(server.Display(), {{"UTF8_STRING", {'N', 'o'}}},
                         {.late = std::chrono::milliseconds(1), .holds = true});
    for (const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
         !clipboard->PlatformTextComing() && std::chrono::steady_clock::now() < limit;)
        FWClipboardPAC::ImportIfChanged(), WaitNextEvent(0, nullptr, 1, nullptr);
    ASSERT_TRUE(clipboard->PlatformTextComing()) << "the copy was not seen on its way within a minute";
    EventLoopTimerRef typed = nullptr; // Escape, and the text let go, inside the wait
    InstallEventLoopTimer(GetCurrentEventLoop(), 0, 0, NewEventLoopTimerUPP([](EventLoopTimerRef, void* held) {
        HostDeliverInput({.kind = HostInputEvent::Kind::KeyDown, .keyCode = 53, .charCode = 27});
        *static_cast<std::atomic<bool>*>(held) = false;
    }), &owner.held, &typed);
    EXPECT_FALSE(clipboard->WaitForPlatformText());
    RemoveEventLoopTimer(typed);
    HostSelectBackend("headless");
    unsetenv("DISPLAY");
}
