// The message log: message layout, replacing, scrolling to the end, the input boxes, drawing,
// hand panning and the scroll bar of a log loaded from a layout.
#include "EditText.h"
#include "FWCmdView.h"
#include "FWCmdWindow.h"
#include "FWDrawContext.h"
#include "FWEvent.h"
#include "FWViewMngr.h"
#include "FWWindow.h"
#include "HostCursors.h"
#include "HostDesktopScope.h"
#include "HostHeadless.h"
#include "HostMemory.h"
#include "HostScreen.h"
#include "PreorderTraversal.h"
#include "Scroller.h"
#include "QueuedPress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts each interface event a view reports to it and answers true; the command-click test reads
// the count.
class LogWindow : public FWWindow {
public:
    bool InterfaceEvent(FWView*) override
    {
        ++events;
        return true;
    }
    int events = 0;
};

// The log is attached to a shown window before its rect is set and it is added to the view tree.
// The tests then measure message tops, input boxes and ink against its content rect.
class FWCmdViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.Initialize(nullptr, FWRect(100, 100, 500, 300));
        window.Show();
        log->Init(&window);
        log->SetRect(FWRect(10, 10, 390, 110));
        window.ViewMngr().GetViewTree()->AppendChild(log);
    }
    // No bounds check: callers must first make sure message i exists.
    std::string text(size_t i) const { return log->Messages()[i].Text().GetCString(); }
    // The inner scope ends the draw context before the screen is composed, so the pixels read
    // afterwards include everything drawn.
    void draw()
    {
        {
            FWDrawContext context(&window);
            window.ViewMngr().Draw(context);
        }
        HostComposeScreen();
    }
    // Turns window-local coordinates into the global ones that injected mouse events and screen
    // pixel reads use.
    FWPoint global(int h, int v)
    {
        FWPoint p{int16_t(h), int16_t(v)};
        window.WindowToGlobal(&p);
        return p;
    }

    // Declared first, so it is built before the window and destroyed after it.
    HostDesktopScope desk;
    LogWindow window;
    FWCmdView* log = new FWCmdView;
};

TEST_F(FWCmdViewTest, MessagesStackByTheirLineCounts)
{
    log->AppendMessage(0, "one", nullptr, nullptr);
    log->AppendMessage(0, "a\nb", "c", nullptr);
    log->AppendMessage(0, "a\r\nb", nullptr, nullptr);
    struct Want {
        int32_t top, lines, height;
    };
    // Each top is the previous top plus its height plus one: 1 + 16 + 1 = 18, then 18 + 37 + 1 =
    // 56. A detail adds a line (3 for "a\nb" plus "c"), and "\r\n" counts as one break.
    const Want want[] = {{1, 1, 16}, {18, 3, 37}, {56, 2, 25}};
    ASSERT_EQ(3u, log->Messages().size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(want[i].top, log->Messages()[i].Top()) << i;
        EXPECT_EQ(want[i].lines, log->Messages()[i].Lines()) << i;
        EXPECT_EQ(want[i].height, log->Messages()[i].Height()) << i;
    }
    // Data height is the last message's bottom, 56 + 25, plus a margin of 3.
    EXPECT_EQ(56 + 25 + 3, log->DataHeight());
    // A detail alone adds a line to the last message.
    log->AppendMessage(0, nullptr, "d", nullptr);
    // The detail is joined with "\n" and the message's own "\r\n" is kept.
    EXPECT_EQ("a\r\nb\nd", text(2));
}

TEST_F(FWCmdViewTest, ReplaceChangesTheLastMessage)
{
    log->ReplaceMessage(0, "first", nullptr, nullptr);
    ASSERT_EQ(1u, log->Messages().size());
    // With a null text, the first line stays and only the detail is set or swapped; a new text
    // drops the detail.
    log->ReplaceMessage(0, nullptr, "detail", nullptr);
    EXPECT_EQ("first\ndetail", text(0));
    log->ReplaceMessage(0, nullptr, "other", nullptr);
    EXPECT_EQ("first\nother", text(0));
    log->ReplaceMessage(0, "new", nullptr, nullptr);
    EXPECT_EQ("new", text(0));
}

TEST_F(FWCmdViewTest, ANewMessageScrollsBackToTheEnd)
{
    // Twelve messages are enough to overflow the content height, so the bar gets a range.
    for (int i = 0; i < 12; ++i)
        log->AppendMessage(0, "line", nullptr, nullptr);
    Scroller* bar = log->GetScroller();
    ASSERT_GT(bar->ScrollMax(), 0);
    EXPECT_EQ(bar->ScrollMax(), bar->ScrollVal());
    bar->SetScrollVal(0);
    log->AppendMessage(0, "more", nullptr, nullptr);
    EXPECT_EQ(bar->ScrollMax(), bar->ScrollVal());
    EXPECT_EQ(log->DataHeight() - log->ContentRect().Height(), bar->ScrollMax());
}

TEST_F(FWCmdViewTest, InputBoxSitsUnderTheLastMessageAndItsTextJoinsIt)
{
    // With no message the box sits at the content's top, and closing it adds nothing.
    log->AppendMessage(0, nullptr, nullptr, "early");
    EditText* box = log->InputBox(0);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(log->ContentRect().top, box->GetEditRect().top);
    // Closing the box with no message to join leaves the list empty.
    log->hide_edit_boxes();
    EXPECT_TRUE(log->Messages().empty());

    log->AppendMessage(0, "Size:", nullptr, "12");
    box = log->InputBox(0);
    ASSERT_NE(nullptr, box);
    const FWRect content = log->ContentRect();
    const FWRect r = box->GetEditRect();
    EXPECT_EQ(250, r.Width());
    EXPECT_EQ(content.right - 4, r.right);
    // The first message's bottom is content.top + 1 + 16, and the box top sits 18 above it.
    EXPECT_EQ(content.top + 1 + 16 - 18, r.top);
    EXPECT_EQ(-100, box->ID());
    // An empty append closes the box, hides it and joins its text "12" to "Size:".
    log->AppendMessage(0, nullptr, nullptr, nullptr);
    EXPECT_EQ(nullptr, log->InputBox(0));
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ("Size:12", text(0));
}

TEST_F(FWCmdViewTest, FirstLineIsBold)
{
    log->AppendMessage(0, "MMMM", "MMMM", nullptr);
    draw();
    const FWRect content = log->ContentRect();
    // Counts text-colored pixels in an 11-row band, away from the left edge, so a bold line shows
    // more ink.
    auto ink = [&](int top) {
        int count = 0;
        for (int v = top; v < top + 11; ++v)
            for (int h = content.left + 23; h < content.left + 80; ++h) {
                const FWPoint p = global(h, v);
                if (HostDesktopScope::Rgb(HostScreenPixel(Point{p.v, p.h})) == 0x404040u)
                    ++count;
            }
        return count;
    };
    const int first = ink(content.top + 1);
    const int second = ink(content.top + 13);
    EXPECT_GT(second, 0);
    EXPECT_GT(first, second);
}

TEST_F(FWCmdViewTest, CommandClickReportsAndSpaceDragPans)
{
    for (int i = 0; i < 12; ++i)
        log->AppendMessage(0, "line", nullptr, nullptr);
    // A command-click is reported once to the window through InterfaceEvent.
    FWEvent click(kMouseDownEvent, &window, kFWCommandKey);
    click.mWhere = FWPoint(200, 50);
    EXPECT_TRUE(log->MouseDownEvent(click));
    EXPECT_EQ(1, window.events);

    Scroller* bar = log->GetScroller();
    const int32_t end = bar->ScrollVal();
    // Space is held before the press, so a plain press pans instead of selecting. The 30-pixel
    // drag down from 50 to 80 lowers the scroll value by 30.
    HostInjectKeyDown(49, ' ');
    HostTakeInjectedInput();
    const FWPoint from = global(200, 50);
    const FWPoint to = global(200, 80);
    HostInjectMouseDown(Point{from.v, from.h});
    HostInjectMouseMove(Point{to.v, to.h});
    HostInjectMouseUp(Point{to.v, to.h});
    // The event loop takes the press before the view sees it.
    TakeQueuedPress();
    FWEvent press(kMouseDownEvent, &window, 0);
    press.mWhere = FWPoint(200, 50);
    log->MouseDownEvent(press);
    EXPECT_EQ(end - 30, bar->ScrollVal());
    EXPECT_EQ(10002, HostCurrentCursor().id);
}

TEST_F(FWCmdViewTest, ALoadedLogTracksItsScrollBarInItsWindow)
{
    Handle saved = window.ViewMngr().SerializeViewTree();
    ASSERT_NE(nullptr, saved);
    // The bytes are copied before the handle is disposed, because loading reads them afterwards.
    const std::string bytes(*saved, size_t(GetHandleSize(saved)));
    DisposeHandle(saved);
    FWWindow loaded;
    loaded.Initialize(nullptr, FWRect(100, 350, 500, 550));
    ASSERT_TRUE(loaded.ViewMngr().InitializeFromData(bytes.data(), uint32_t(bytes.size())));
    FWCmdView* copy = nullptr;
    // Takes the first command view found in preorder in the loaded tree.
    PreorderTraversal<FWView> walk(loaded.ViewMngr().GetViewTree(), false);
    for (FWView* v = walk.First(); v != nullptr && copy == nullptr; v = walk.Next())
        copy = dynamic_cast<FWCmdView*>(v);
    ASSERT_NE(nullptr, copy);
    // The loaded log's scroll bar must belong to the new window and sit at its own scroll-bar
    // rect.
    EXPECT_EQ(&loaded, copy->GetScroller()->GetWindow());
    EXPECT_EQ(copy->ScrollBarRect(), copy->GetScroller()->GetRect());
}

TEST(FWCmdWindow, StatusMessagesGoNowhereWithoutACommandWindow)
{
    EXPECT_EQ(nullptr, FWCmdWindow::Instance());
    // With no command window, the status message is dropped and no window is created for it.
    FWCmdWindow::StatusMessage(true, 0, "tool", nullptr, nullptr);
    EXPECT_EQ(nullptr, FWCmdWindow::Instance());
}

} // namespace
