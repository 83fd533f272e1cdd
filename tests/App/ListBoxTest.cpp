// The outline view and the list box: row geometry, display order, the list box's item calls,
// clicks and keys in a shown window, and the stored records.
#include "FWOutlineView.h"
#include "ListBox.h"

#include "ControlTestWindow.h"
#include "EditText.h"
#include "FWTickCount.h"
#include "ImageBuffer.h"
#include "FWAppColor.h"
#include "FWDragData.h"
#include "FWDragReceiverRegistry.h"
#include "FWDrawContext.h"
#include "FWDynamicString.h"
#include "FWEvent.h"
#include "FWStr.h"
#include "FWViewMngr.h"
#include "FWWindow.h"
#include "HostDesktopScope.h"
#include "HostEvents.h"
#include "HostHeadless.h"
#include "HostMemory.h"
#include "HostScreen.h"
#include "ProgrammerMessageRecorder.h"
#include "Scroller.h"
#include "SerialStream.h"
#include "QueuedPress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A tree node for the outline view, expanded unless collapsed, that can be selected, deleted
// and moved.
class TestNode : public FWViewableNode {
public:
    // Links the new node as the last child of the given parent by walking the parent's child chain
    // to its end; with no parent the node stays an unlinked root, and further roots are chained
    // with Follow.
    explicit TestNode(const char* name, TestNode* parent = nullptr) : mName(name)
    {
        if (parent != nullptr) {
            TestNode* last = parent->mFirst;
            while (last != nullptr && last->mNext != nullptr)
                last = last->mNext;
            if (last != nullptr)
                Viewable_LinkAsNextPeerTo(last);
            else
                Viewable_LinkAsFirstChildTo(parent);
        }
    }
    // Places this node right after prev among prev's peers, taking prev's parent; this is how the
    // tests chain roots such as R1 and R2.
    void Follow(TestNode* prev) { Viewable_LinkAsNextPeerTo(prev); }
    const FWString& Viewable_Name() const override { return mName; }
    FWViewableNode* Viewable_NextPeer() override { return mNext; }
    FWViewableNode* Viewable_PrevPeer() override { return mPrev; }
    FWViewableNode* Viewable_FirstChild() override { return mFirst; }
    FWViewableNode* Viewable_Parent() override { return mParent; }
    bool Viewable_SubtreeVisible() const override { return mOpen; }
    void Viewable_SetSubtreeVisible(bool open) override { mOpen = open; }
    bool Viewable_NodeSelected() const override { return mSelected; }
    void Viewable_SetNodeSelected(bool selected) override { mSelected = selected; }
    bool Viewable_CanDelete() const override { return true; }
    bool Viewable_CanBeRelocated() const override { return true; }
    bool Viewable_CanAcceptChild(FWViewableNode*) const override { return true; }
    // Detaches the node from its peers and parent; the node's own children stay attached to it.
    void Viewable_Unlink() override
    {
        (mPrev != nullptr ? mPrev->mNext : (mParent != nullptr ? mParent->mFirst : mPrev)) = mNext;
        if (mNext != nullptr)
            mNext->mPrev = mPrev;
        mParent = mPrev = mNext = nullptr;
    }
    // Inserts this node after the peer without touching the parent's first-child link, since the
    // node never becomes first this way.
    void Viewable_LinkAsNextPeerTo(FWViewableNode* node) override
    {
        auto* peer = static_cast<TestNode*>(node);
        mParent = peer->mParent;
        mPrev = peer;
        mNext = peer->mNext;
        if (mNext != nullptr)
            mNext->mPrev = this;
        peer->mNext = this;
    }
    // Inserts this node ahead of any existing children, so it becomes the parent's new first
    // child.
    void Viewable_LinkAsFirstChildTo(FWViewableNode* node) override
    {
        auto* parent = static_cast<TestNode*>(node);
        mParent = parent;
        mPrev = nullptr;
        mNext = parent->mFirst;
        if (mNext != nullptr)
            mNext->mPrev = this;
        parent->mFirst = this;
    }

    FWDynamicString mName;
    TestNode* mParent = nullptr;
    TestNode* mPrev = nullptr;
    TestNode* mNext = nullptr;
    TestNode* mFirst = nullptr;
    // Nodes start expanded, so every descendant shows in display order until a test collapses one.
    bool mOpen = true;
    bool mSelected = false;
};

// Records each notification the outline views of the window send.
class EventWindow : public FWWindow {
public:
    // Only outline views are recorded, as the pair of their current event code and node, and the
    // optional callback lets a test act while the notification is still in progress; every view's
    // notification reports handled.
    bool InterfaceEvent(FWView* view) override
    {
        if (auto* outline = dynamic_cast<FWOutlineView*>(view)) {
            events.push_back({outline->Event(), outline->EventNode()});
            if (onEvent)
                onEvent(*outline);
        }
        return true;
    }
    std::vector<std::pair<int32_t, FWViewableNode*>> events;
    // Set by a test to react while the notification is being delivered, for example by rebuilding
    // the list.
    std::function<void(FWOutlineView&)> onEvent;
};

class OutlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The color scheme is set before the window is initialized and shown, so the window is
        // built with it.
        FWSetColorScheme();
        window.Initialize(nullptr, FWRect(100, 100, 500, 400));
        window.Show();
    }
    // A list box with its content 200 pixels high (no horizontal bar area).
    ListBox* addListBox(int items)
    {
        auto* box = new ListBox;
        // The rectangle is 200 by 204 pixels; as the comment above says, the content inside is 200
        // high, and several tests derive scroll values from that height.
        box->Init(&window, FWRect(10, 10, 210, 214));
        window.ViewMngr().GetViewTree()->AppendChild(box);
        for (int i = 0; i < items; ++i)
            box->AddLast(FWStr<15>(("item " + std::to_string(i)).c_str()), 100 + i, nullptr);
        // Filled row by row, the list was pulled to its end while it held fewer rows than slots;
        // the first row is brought back into view as the dialogs do.
        if (items > 0)
            box->ScrollToNode(box->Item(0), false);
        return box;
    }
    FWEvent press(FWPoint at, uint16_t modifiers = 0)
    {
        // Builds a mouse-down event at a window-local point but does not deliver it; the caller
        // passes it to the view.
        FWEvent event(kMouseDownEvent, &window, modifiers);
        event.mWhere = at;
        return event;
    }
    Point global(FWPoint local)
    {
        window.WindowToGlobal(&local);
        // The host Point takes the vertical coordinate first, the reverse of FWPoint's h, v order.
        return Point{local.v, local.h};
    }
    // A press at the point, the moves, the release at the last point; the press reaches the
    // view as the event loop hands it on.
    void gesture(FWView& view, FWPoint at, std::initializer_list<FWPoint> moves, uint16_t modifiers = 0)
    {
        // The whole gesture is injected into the host's input before the view sees the press, so
        // the view's tracking loop reads the moves and the release as if the user made them.
        HostInjectMouseDown(global(at));
        FWPoint last = at;
        // Each move updates last, so the release lands where the final move ended, or at the press
        // point when there are no moves.
        for (FWPoint move : moves)
            HostInjectMouseMove(global(last = move));
        HostInjectMouseUp(global(last));
        TakeQueuedPress();
        FWEvent event = press(at, modifiers);
        view.MouseDownEvent(event);
    }
    bool key(FWView& view, int c)
    {
        FWEvent event(kKeyDownEvent, &window, 0);
        // The character or key code travels in mMessage; the return value tells whether the view
        // handled the key or left it for the window.
        event.mMessage = uint32_t(c);
        return view.KeyDownEvent(event);
    }
    // The middle of a row, at h.
    static FWPoint onRow(const FWOutlineView& view, int slot, int h, int below = 8)
    {
        // With the default offset of 8 the point falls mid-row in a 16-pixel row; the drag tests
        // pass other offsets to pick the upper or lower half.
        return FWPoint(int16_t(h), int16_t(view.calc_row_top(slot) + below));
    }
    // A point on the name of the row in that slot.
    FWPoint onName(const FWOutlineView& view, int slot)
    {
        const FWRect& r = view.RowAt(slot).textRect;
        // Three pixels in and five down from the name rectangle's corner lands on the name text
        // itself, so the click counts as a click on the name.
        return FWPoint(int16_t(r.left + 3), int16_t(r.top + 5));
    }
    void draw()
    {
        {
            // The drawing context lives in its own scope so it is finished before the screen is
            // composed, and pixel reads then see the completed drawing.
            FWDrawContext context(&window);
            window.ViewMngr().Draw(context);
        }
        HostComposeScreen();
    }
    uint32_t pixel(int h, int v)
    {
        FWPoint p{int16_t(h), int16_t(v)};
        window.WindowToGlobal(&p);
        // Window coordinates are turned into global ones before reading the composed screen, and
        // the result is reduced to a 24-bit RGB value.
        return HostDesktopScope::Rgb(HostScreenPixel(Point{p.v, p.h}));
    }

    // Declared before the window, the desktop scope is constructed first and destroyed last, so it
    // outlasts the window.
    HostDesktopScope desk;
    EventWindow window;
};

std::string name(const FWViewableNode* node)
{
    // A null node reads as "-", which lets a test compare an empty row's node by name.
    return node != nullptr ? const_cast<FWViewableNode*>(node)->Viewable_Name().GetCString() : "-";
}

} // namespace

TEST_F(OutlineTest, RowGeometryFollowsTheIconSizeOrCompactRows)
{
    // Each case gives a row's height, its spacing, and the offsets from the row's top point to the
    // text baseline and to the top and bottom of the column icon and the arrow.
    struct Case {
        uint32_t flags;
        int height, delta, baseline, columnTop, columnBottom, arrowTop, arrowBottom;
    } cases[] = {
        {0, 16, 19, 12, 3, 14, 2, 14},
        {FWOutlineView::kCompact, 12, 15, 9, 1, 12, 0, 12},
    };
    // Compact rows are 12 pixels high instead of 16; in both layouts the spacing is three pixels
    // more than the height.
    for (const Case& c : cases) {
        FWOutlineView view;
        const FWRect rect(10, 10, 210, 214);
        view.Init(&window, &rect, c.flags);
        const FWPoint p(50, 100);
        EXPECT_EQ(c.height, view.row_height());
        EXPECT_EQ(c.delta, view.row_delta());
        EXPECT_EQ(c.baseline, view.get_text_point(0, p).v - p.v);
        EXPECT_EQ(c.columnTop, view.get_column_icon_rect(p).top - p.v);
        EXPECT_EQ(c.columnBottom, view.get_column_icon_rect(p).bottom - p.v);
        EXPECT_EQ(c.arrowTop, view.get_arrow_rect(p).top - p.v);
        EXPECT_EQ(c.arrowBottom, view.get_arrow_rect(p).bottom - p.v);
    }

    ListBox* box = addListBox(0);
    // A list box with no horizontal bar area has 200 pixels of content, so with 19-pixel rows it
    // has 200 / 19 = 10 full rows plus 2 partly shown slots.
    EXPECT_EQ(12, box->RowSlots()); // 200 / 19 + 2
    EXPECT_EQ(13, box->calc_row_top(0));
    box->AddVScroller();
    // Scrolling by 3 moves the first row's top from 13 up to 13 - 3 = 10.
    box->VScroller()->SetScrollVal(3);
    EXPECT_EQ(10, box->calc_row_top(0));
    // Holds the content's left edge while the vertical bar is on its default side.
    const int16_t right = box->get_content_rect().left;
    box->SetFlag(FWOutlineView::kVScrollLeft);
    // Moving the bar to the left shifts the content's left edge 10 pixels to the right.
    EXPECT_EQ(right + 10, box->get_content_rect().left);
}

TEST_F(OutlineTest, DisplayOrderWalksExpandedNodesWithLinesOfAncestry)
{
    // R1 holds A and B, B holds C, and R2 is chained after R1 as a second root.
    TestNode r1("R1"), a("A", &r1), b("B", &r1), c("C", &b), r2("R2");
    r2.Follow(&r1);
    FWOutlineView view;
    const FWRect rect(10, 10, 210, 214);
    view.Init(&window, &rect, 0);
    view.SetFirstRoot(&r1);
    // The second column is each row's line-of-ancestry text: A has a later sibling B, so its mark
    // is T; B is the last child, so L; C sits under B, which has no later sibling, so a space
    // precedes its L; roots have none.
    const char* expected[][2] = {{"R1", ""}, {"A", "T"}, {"B", "L"}, {"C", " L"}, {"R2", ""}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i][0], name(view.RowAt(i).node));
        EXPECT_STREQ(expected[i][1], view.RowAt(i).loa);
    }
    // A slot past the last row holds no node.
    EXPECT_EQ(nullptr, view.RowAt(5).node);
    EXPECT_EQ(5, view.DisplayTotal());
    // Collapsing B hides C, so one row fewer is shown and R2 moves up from slot 4 to slot 3.
    b.mOpen = false;
    view.RefreshView();
    EXPECT_EQ(4, view.DisplayTotal());
    EXPECT_EQ("R2", name(view.RowAt(3).node));

    // Row before R2 is the deepest shown row above it; before A is its parent.
    FWOutlineView::Row before;
    // With C hidden, the row above R2 is B, and it comes back with B's own ancestry text.
    ASSERT_TRUE(view.get_prev_display_node(&view.RowAt(3), before));
    EXPECT_EQ("B", name(before.node));
    EXPECT_STREQ("L", before.loa);

    // A chain 120 deep keeps 99 ancestry characters.
    std::vector<std::unique_ptr<TestNode>> chain;
    chain.push_back(std::make_unique<TestNode>("0"));
    for (int i = 1; i <= 120; ++i)
        chain.push_back(std::make_unique<TestNode>("n", chain.back().get()));
    view.SetFirstRoot(chain.front().get());
    EXPECT_EQ(121, view.DisplayTotal());
    FWOutlineView::Row row;
    // Passing null yields the first row, the root at depth 0; 120 steps then reach the deepest
    // node.
    view.get_next_display_node(nullptr, row);
    for (int i = 0; i < 120; ++i) {
        FWOutlineView::Row next;
        ASSERT_TRUE(view.get_next_display_node(&row, next));
        row = next;
    }
    EXPECT_EQ(120, row.depth);
    // The deepest row's depth is 120, but its ancestry text stops at 99 characters.
    EXPECT_EQ(99u, std::strlen(row.loa));
}

TEST_F(OutlineTest, ListBoxItemsAreInsertedRemovedAndQueriedByPosition)
{
    ListBox* box = addListBox(0);
    // The first item inserted into an empty list becomes the first root.
    ListBoxItem* first = box->InsertItem(0, 7, FWStr<7>("b"), nullptr);
    EXPECT_EQ(first, box->FirstRoot());
    box->InsertItem(0, 8, FWStr<7>("a"), nullptr);
    box->InsertItem(1, 9, FWStr<7>("ab"), nullptr);
    // Position 5 is past the end of a three-item list, and the item is appended last.
    box->InsertItem(5, 10, FWStr<7>("c"), nullptr);
    std::string order;
    for (ListBoxItem* item = box->First(); item != nullptr; item = box->Next())
        order += std::to_string(item->ID()) + " ";
    // Inserting at 0 put 8 before 7, and inserting at 1 put 9 between them, so the display order
    // is 8 9 7 10.
    EXPECT_EQ("8 9 7 10 ", order);
    EXPECT_EQ(8, static_cast<ListBoxItem*>(box->FirstRoot())->ID());
    // Positions run 0 to 3 for four items, so position 4 gives null.
    EXPECT_EQ(nullptr, box->Item(4));
    // No item is selected, so the query answers -1.
    EXPECT_EQ(-1, box->FirstSelectedItem());
    box->Item(2)->Viewable_SetNodeSelected(true);
    EXPECT_EQ(2, box->FirstSelectedItem());
    EXPECT_EQ(box->Item(2), box->SingleSelectedItem());
    box->Item(3)->Viewable_SetNodeSelected(true);
    // With two items selected there is no single selected item.
    EXPECT_EQ(nullptr, box->SingleSelectedItem());
    // Removing the head item makes the next item, ID 9, the first root, leaving three items.
    box->RemoveItem(0);
    EXPECT_EQ(9, static_cast<ListBoxItem*>(box->FirstRoot())->ID());
    EXPECT_EQ(3, box->ListSize());
    box->KillAllItems();
    box->InsertItem(0, 1, FWStr<7>("x"), nullptr);
    // Removing the only item leaves no first root and an empty first row.
    box->RemoveItem(0);
    EXPECT_EQ(nullptr, box->FirstRoot());
    EXPECT_EQ(nullptr, box->RowAt(0).node);

    // Index 8 has no icon here, while index 3 comes from the outline view's own icon set until the
    // list box is given one.
    EXPECT_EQ(nullptr, box->GetSIcon(8));
    EXPECT_EQ(box->FWOutlineView::GetSIcon(3), box->GetSIcon(3));
    // The list box's address is only used as a distinct pointer to compare; nothing is drawn with
    // it in this test.
    const ImageBuffer* own = reinterpret_cast<const ImageBuffer*>(box);
    box->SetSIcon(3, own);
    EXPECT_EQ(own, box->GetSIcon(3));
}

// Takes drags that carry text, and notes what reaches it.
class TextHandler : public ListHandler {
public:
    // A drag is accepted only when it carries a TEXT scrap.
    bool AcceptsDrag(ListBox&, const FWDragData& data) override { return data.HasType(FOUR_CHAR_CODE("TEXT")); }
    bool AcceptDrop(ListBox&, const FWDragData&) override
    {
        // Each drop and option-click is logged by name so the test can check which calls reached
        // the handler and in what order.
        calls.push_back("drop");
        return true;
    }
    bool OptionClick(ListBox&, FWEvent&) override
    {
        calls.push_back("option");
        return true;
    }
    std::vector<std::string> calls;
};

class NamedScrap : public FWDragScrap {
public:
    // A scrap of the given type whose data is the single byte "x".
    explicit NamedScrap(uint32_t type) : mType(type) {}
    uint32_t Type() const override { return mType; }
    void RetrieveData(const void*& data, int& size) const override
    {
        data = "x";
        size = 1;
    }

private:
    uint32_t mType;
};

TEST_F(OutlineTest, AListHandlerMakesTheListBoxADropTargetAndTakesOptionClicks)
{
    ListBox* box = addListBox(3);
    draw();
    FWDragReceiver* const receiver = box;
    // Looks up which drag receiver, if any, sits at a window point; (100, 100) lies inside the
    // list box.
    auto targetAt = [&](int h, int v) { return FWDragReceiverRegistry::FindReceiver(FWPoint(int16_t(h), int16_t(v)), &window); };

    // Without a handler no drop reaches it and an option-click selects like any click.
    EXPECT_EQ(nullptr, targetAt(100, 100));
    FWEvent optionPress = press(onName(*box, 1), kFWOptionKey);
    // With no handler, an option-click on row 1 selects it just as a plain click would.
    box->MouseDownEvent(optionPress);
    EXPECT_EQ(box->Item(1), box->SingleSelectedItem());

    TextHandler handler;
    // Installing the handler makes the list box a drop target, but only while it is visible.
    box->SetListHandler(&handler);
    EXPECT_EQ(receiver, targetAt(100, 100));
    box->SetVisibility(false);
    EXPECT_EQ(nullptr, targetAt(100, 100));
    box->SetVisibility(true);
    EXPECT_EQ(receiver, targetAt(100, 100));

    // The highlight is three frames from the edge outward, drawn in XOR: text shows it, a picture
    // does not, and leaving takes it away.
    FWDragData text;
    text.AddScrap(new NamedScrap(FOUR_CHAR_CODE("TEXT")));
    FWDragData picture;
    picture.AddScrap(new NamedScrap(FOUR_CHAR_CODE("PICT")));
    // The list box's left edge is at h = 10, so these are the edge pixel and the two pixels
    // outside it on one line; h = 7 is just beyond the highlight.
    const std::vector<FWPoint> frames = {FWPoint(10, 100), FWPoint(9, 100), FWPoint(8, 100)};
    auto framePixels = [&] {
        std::vector<uint32_t> all;
        for (FWPoint p : frames)
            all.push_back(pixel(p.h, p.v));
        return all;
    };
    const std::vector<uint32_t> plain = framePixels();
    const uint32_t outside = pixel(7, 100);
    // A PICT-only drag is refused by the handler, so entering with it changes no pixel.
    box->Enter(FWPoint(100, 100), picture);
    EXPECT_EQ(plain, framePixels());
    box->Enter(FWPoint(100, 100), text);
    const std::vector<uint32_t> lit = framePixels();
    // XOR with 0xFFFFFF inverts each color channel, so every frame pixel is the exact inverse of
    // its plain value.
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(plain[i] ^ 0xFFFFFFu, lit[i]) << "frame " << i;
    EXPECT_EQ(outside, pixel(7, 100)) << "nothing outside the three frames";
    // Leaving XORs the frames again, which restores the original pixels.
    box->Exit(FWPoint(100, 100), text);
    EXPECT_EQ(plain, framePixels());

    // Drops and option-clicks go to the handler, drops only while the list is shown.
    box->Accept(text);
    box->SetVisibility(false);
    box->Accept(text);
    box->SetVisibility(true);
    FWEvent secondOption = press(onName(*box, 2), kFWOptionKey);
    // With a handler, the option-click on row 2 goes to the handler and leaves row 1 selected.
    EXPECT_TRUE(box->MouseDownEvent(secondOption));
    EXPECT_EQ((std::vector<std::string>{"drop", "option"}), handler.calls);
    EXPECT_EQ(box->Item(1), box->SingleSelectedItem());

    // A new place moves the target; a list box gone is no target.
    box->SetRect(FWRect(250, 10, 390, 214));
    EXPECT_EQ(nullptr, targetAt(100, 100));
    EXPECT_EQ(receiver, targetAt(300, 100));
    // Once unlinked and deleted, the box is no longer found as a receiver at its old place.
    box->Unlink();
    delete box;
    EXPECT_EQ(nullptr, targetAt(300, 100));
}

TEST_F(OutlineTest, ClicksSelectAndReportInOrder)
{
    ListBox* box = addListBox(50);
    box->AddVScroller();
    draw();
    using Events = std::vector<std::pair<int32_t, FWViewableNode*>>;
    auto click = [&](FWPoint at, uint16_t modifiers = 0) {
        FWEvent event = press(at, modifiers);
        box->MouseDownEvent(event);
    };
    click(onName(*box, 2));
    // A plain click on row 2 sends three notifications in this order; only the last carries the
    // clicked node.
    EXPECT_EQ((Events{{3, nullptr}, {4, nullptr}, {4, box->Item(2)}}), window.events);
    window.events.clear();
    // Shift-click adds row 4 and keeps row 2, so row 2 is still the first selected and there is no
    // single selection.
    click(onName(*box, 4), kFWShiftKey);
    EXPECT_EQ(2, box->FirstSelectedItem());
    EXPECT_TRUE(box->Item(4)->Viewable_NodeSelected());
    EXPECT_EQ(nullptr, box->SingleSelectedItem());
    // With 0x10000 shift no longer adds: the others are deselected first.
    box->SetFlag(FWOutlineView::kShiftReplaces);
    click(onName(*box, 6), kFWShiftKey);
    EXPECT_EQ(box->Item(6), box->SingleSelectedItem());
    window.events.clear();
    // Clicking the already selected row sends a single notification, and afterwards the view's
    // event code reads 0.
    click(onName(*box, 6));
    EXPECT_EQ((Events{{6, box->Item(6)}}), window.events);
    EXPECT_EQ(0, box->Event());

    // A selected name is white on black.
    draw();
    const FWRect text = box->RowAt(6).textRect;
    int light = 0;
    for (int v = text.top; v < text.bottom; ++v)
        for (int h = text.left; h < text.right; ++h)
            light += (pixel(h, v) & 0xFF) > 0xC0;
    EXPECT_GT(light, 10);
    EXPECT_EQ(0x000000u, pixel(text.right - 1, text.top + 1));

    // Page down scrolls by the content height less a row.
    FWEvent key(kKeyDownEvent, &window, 0);
    // Key code 12 is the page-down key in the comment above; it scrolls by 200 - 16 = 184.
    key.mMessage = 12;
    box->KeyDownEvent(key);
    EXPECT_EQ(200 - 16, box->VScroller()->ScrollVal());
    // The top row comes from the scroll value less the 3-pixel top offset: (184 - 3) / 19 = 9, and
    // row 0 then shows item 9.
    EXPECT_EQ((184 - 3) / 19, box->TopRow());
    EXPECT_EQ(box->Item(box->TopRow()), box->RowAt(0).node);
}

TEST_F(OutlineTest, AListShrunkWhileScrolledToTheEndKeepsItsLastRowAtTheBottom)
{
    ListBox* box = addListBox(50);
    box->AddVScroller();
    Scroller* bar = box->VScroller();
    // The full list is 50 rows of 19 pixels plus 8, less the 200-pixel content: 958 - 200 = 758.
    EXPECT_EQ(19 * 50 + 8 - 200, bar->ScrollMax());
    bar->SetScrollVal(bar->ScrollMax());
    // The bar is moved first and the view then scrolled to the same end, so both show the last
    // row.
    box->ScrollView(0, bar->ScrollMax(), false);
    for (int i = 0; i < 10; ++i)
        box->RemoveItem(40);
    // The scroll value follows the new end: 19 * 40 + 8 - 200 = 568.
    EXPECT_EQ(19 * 40 + 8 - 200, bar->ScrollVal());
    int32_t last = 0;
    // Finds the last slot that holds a row; it must show item 39, the new last item.
    while (last + 1 < box->RowSlots() && box->RowAt(last + 1).node != nullptr)
        ++last;
    EXPECT_EQ(box->Item(39), box->RowAt(last).node);
    const int32_t bottom = box->calc_row_bottom(box->calc_row_top(last));
    EXPECT_LE(bottom, box->get_content_rect().bottom);
    // The last row ends inside the content, and within 19 pixels of its bottom, so no empty space
    // is left below.
    EXPECT_GT(bottom + 19, box->get_content_rect().bottom);
}

TEST_F(OutlineTest, ARefreshWithFewerRowsLeftThanSlotsPullsTheListToItsEnd)
{
    ListBox* box = addListBox(30);
    box->AddVScroller();
    Scroller* bar = box->VScroller();
    ASSERT_EQ(12, box->RowSlots());
    // Thirty rows give 19 * 30 + 8 - 200 = 378 as the scroll maximum.
    ASSERT_EQ(19 * 30 + 8 - 200, bar->ScrollMax());
    // The top row is (value - 3) / 19: 18 leaves 12 rows below it, 19 leaves 11.
    const std::pair<int32_t, int32_t> cases[] = {{345, 345}, {364, 378}};
    for (const auto& [value, after] : cases) {
        bar->SetScrollVal(value);
        // Scrolling by zero applies the bar's new value to the view before the refresh.
        box->ScrollView(0, 0, false);
        box->RefreshView();
        EXPECT_EQ(after, bar->ScrollVal()) << value;
        EXPECT_EQ((after - 3) / 19, box->TopRow()) << value;
    }
}

TEST_F(OutlineTest, PageKeysScrollWhileARowIsBeingRenamed)
{
    ListBox* box = addListBox(30);
    box->AddVScroller();
    box->Item(1)->Viewable_SetNodeSelected(true);
    // Return on the single selected row opens the edit box, which stays open through the keys
    // below.
    ASSERT_TRUE(key(*box, 13));
    ASSERT_NE(nullptr, box->EditBox());
    // A page is the content's height less a row: 200 - 16.
    const int32_t start = box->VScroller()->ScrollVal();
    // Each expected value is the position after that key in turn, not a step: the first three keys
    // leave the list 184 below its start and the last brings it back; every key reports unhandled
    // while the edit box is open.
    for (const auto& [k, page] : {std::pair{12, 1}, std::pair{1, 1}, std::pair{4, 1}, std::pair{11, 0}}) {
        EXPECT_FALSE(key(*box, k)) << k;
        EXPECT_EQ(start + page * 184, box->VScroller()->ScrollVal()) << k;
    }
}

TEST_F(OutlineTest, ListItemsDrawEachOfTheirTextStyles)
{
    ListBox* box = addListBox(0);
    // Each item's ID is its style value, so a failure names the style; the names are all "Wide" so
    // only the style can make rows differ.
    for (int style : {0, 1, 2, 4, 8, 16})
        box->AddLast(FWStr<15>("Wide"), style, nullptr)->SetTextFlags(style);
    draw();
    // The pixels of a row's name, from the name's left.
    auto rowPixels = [&](int slot) {
        const FWRect& r = box->RowAt(slot).textRect;
        std::vector<uint32_t> pixels;
        // The rows read run two pixels below the name rectangle and 50 pixels from the name's
        // left.
        for (int v = r.top; v < r.bottom + 2; ++v)
            for (int h = r.left; h < r.left + 50; ++h)
                pixels.push_back(pixel(h, v));
        return pixels;
    };
    const std::vector<uint32_t> plain = rowPixels(0);
    // Every styled row must differ somewhere from the plain row 0.
    for (int slot = 1; slot < 6; ++slot)
        EXPECT_NE(plain, rowPixels(slot)) << "style " << box->Item(slot)->ID();
}

TEST_F(OutlineTest, StoredRecordsReadBackWithoutScrollersAndSaveAgainUnchanged)
{
    ListBox* box = addListBox(3);
    FWOutlineView* outline = new FWOutlineView;
    const FWRect rect(220, 10, 380, 100);
    outline->Init(&window, &rect, FWOutlineView::kCompact);
    window.ViewMngr().GetViewTree()->AppendChild(outline);
    // The plain outline view's record is 9 bytes longer than its view-level part, the list box's
    // 10.
    EXPECT_EQ(StoredViewLevel(*outline).size() + 9, StoredRecord(*outline).size());
    EXPECT_EQ(StoredViewLevel(*box).size() + 10, StoredRecord(*box).size());

    for (const char* cls : {"ListBox", "FWOutlineView"}) {
        // The list box is tried first, then the plain outline view, each read back through its own
        // class name.
        FWOutlineView& original = std::string(cls) == "ListBox" ? static_cast<FWOutlineView&>(*box) : *outline;
        std::unique_ptr<FWView> read(ReadStoredRecord(cls, StoredRecord(original)));
        auto* copy = dynamic_cast<FWOutlineView*>(read.get());
        ASSERT_NE(nullptr, copy) << cls;
        // Both records read back with the same flags and a 16-pixel icon size, even though the
        // outline view was made compact.
        EXPECT_EQ(0x68u, copy->Flags());
        EXPECT_EQ(16, copy->IconSize().v);
        EXPECT_FALSE(copy->HasHScroller());
        // A record read back has no scroll bars, even the list box, which had been given none here
        // anyway.
        EXPECT_FALSE(copy->HasVScroller());
        EXPECT_EQ(original.GetRect().left, copy->GetRect().left);
    }

    // Saves the window's whole view tree, with the list box and the outline view.
    Handle saved = window.ViewMngr().SerializeViewTree();
    ASSERT_NE(nullptr, saved);
    const std::string first(*saved, size_t(GetHandleSize(saved)));
    DisposeHandle(saved);
    std::string bytes[2];
    std::string from = first;
    // The tree is loaded into a new window and saved again twice, each round starting from the
    // previous round's bytes.
    for (std::string& out : bytes) {
        FWWindow loaded;
        loaded.Initialize(nullptr, FWRect(100, 350, 500, 650));
        ASSERT_TRUE(loaded.ViewMngr().InitializeFromData(from.data(), uint32_t(from.size())));
        Handle again = loaded.ViewMngr().SerializeViewTree();
        out.assign(*again, size_t(GetHandleSize(again)));
        DisposeHandle(again);
        from = out;
    }
    // The second and third saves must match each other; the first save is only the starting point.
    EXPECT_EQ(bytes[0], bytes[1]);
}

namespace {

// Lists item IDs in First/Next order, each followed by a space.
std::string order(ListBox& box)
{
    std::string out;
    for (ListBoxItem* item = box.First(); item != nullptr; item = box.Next())
        out += std::to_string(item->ID()) + " ";
    return out;
}

} // namespace

TEST_F(OutlineTest, ReturnRenamesTheSelectedRowInPlaceAndEscapeCancels)
{
    ListBox* box = addListBox(5);
    draw();
    // Clicking row 1 selects it, and its notifications are cleared so the rename check sees only
    // the rename's notification.
    FWEvent click = press(onName(*box, 1));
    box->MouseDownEvent(click);
    window.events.clear();

    ASSERT_TRUE(key(*box, 13));
    ASSERT_NE(nullptr, box->EditBox());
    // The box stays with its node while the rows are rebuilt, and is drawn in the row.
    box->RefreshView();
    EXPECT_EQ(box->Item(1), box->EditedNode());
    draw();
    const FWRect edit = box->EditBox()->GetEditRect();
    // A black pixel just inside the box's left edge, at mid-height, is the frame, so the box is
    // shown in the row.
    EXPECT_EQ(0x000000u, pixel(edit.left + 1, (edit.top + edit.bottom) / 2)); // the box's frame
    for (int c : {'Z', 'q'})
        key(*box, c);
    // Return commits the typed text: the box closes, item 1 is named "Zq", and one notification
    // carries the renamed node.
    EXPECT_TRUE(key(*box, 13));
    EXPECT_EQ(nullptr, box->EditBox());
    EXPECT_EQ("Zq", name(box->Item(1)));
    EXPECT_EQ((std::vector<std::pair<int32_t, FWViewableNode*>>{{8, box->Item(1)}}), window.events);
    draw();
    // Once the box is closed the frame pixel is no longer black.
    EXPECT_NE(0x000000u, pixel(edit.left + 1, (edit.top + edit.bottom) / 2));

    // Escape, an empty name and an unchanged name rename nothing.
    for (std::vector<int> keys : {std::vector<int>{'x', 27}, std::vector<int>{8, 13}, std::vector<int>{'Z', 'q', 13}}) {
        window.events.clear();
        ASSERT_TRUE(key(*box, 13));
        for (int c : keys)
            EXPECT_TRUE(key(*box, c));
        EXPECT_EQ(nullptr, box->EditBox());
        EXPECT_EQ("Zq", name(box->Item(1)));
        EXPECT_TRUE(window.events.empty());
    }

    // An owner that rebuilds its list on hearing of the new name.
    window.onEvent = [box](FWOutlineView& view) {
        if (view.Event() == FWOutlineView::kEventRenamed)
            box->KillAllItems();
    };
    key(*box, 13);
    key(*box, 'n');
    key(*box, 13);
    EXPECT_EQ(0, box->ListSize());
    window.onEvent = nullptr;

    // Two rows selected, or renaming turned off: Return goes on to the window.
    box = addListBox(3);
    box->Item(0)->Viewable_SetNodeSelected(true);
    box->Item(2)->Viewable_SetNodeSelected(true);
    // With two rows selected there is no single row to rename, so Return is left for the window.
    EXPECT_FALSE(key(*box, 13));
    box->Item(2)->Viewable_SetNodeSelected(false);
    // The flag turns renaming off, so Return on one selected row is not handled either.
    box->SetFlag(FWOutlineView::kNoRename);
    EXPECT_FALSE(key(*box, 13));
    EXPECT_EQ(nullptr, box->EditBox());

    // Removing the row being renamed closes its box unchanged.
    box->ClearFlag(FWOutlineView::kNoRename);
    box->Item(0)->Viewable_SetNodeSelected(false);
    box->Item(1)->Viewable_SetNodeSelected(true);
    ASSERT_TRUE(key(*box, 13));
    // Removing the row being renamed closes its box; with no row left selected, Return is then not
    // handled.
    box->RemoveItem(1);
    EXPECT_EQ(nullptr, box->EditBox());
    EXPECT_FALSE(key(*box, 13));
}

TEST_F(OutlineTest, DraggedRowsMoveAfterTheTargetInDisplayOrder)
{
    struct Case {
        int fromSlot;
        // toBelow picks the upper or lower part of the target row, which is 16 pixels high.
        int toSlot, toBelow; // the point: a row and how far below its top
        const char* order;
        bool moved;
    } cases[] = {
        {3, 6, 12, "1 2 4 5 6 0 3 7 8 9 ", true},  // lower half of row 6: after it
        {0, 6, 3, "1 2 4 5 0 3 6 7 8 9 ", true},   // upper half: after the row above
        {3, 3, 12, "0 1 2 3 4 5 6 7 8 9 ", false}, // onto a dragged row
    };
    for (const Case& c : cases) {
        ListBox* box = addListBox(0);
        box->AddVScroller();
        // Items 1 to 9 are added in order, then item 0 is inserted at the head.
        for (int i = 1; i < 10; ++i)
            box->AddLast(FWStr<15>(std::to_string(i).c_str()), i, nullptr);
        // The head item is made last, so memory order differs from display order.
        box->InsertItem(0, 0, FWStr<15>("0"), nullptr);
        // Rows 0 and 3 are selected, so a drag from either one moves both, in their display order.
        box->Item(0)->Viewable_SetNodeSelected(true);
        box->Item(3)->Viewable_SetNodeSelected(true);
        window.events.clear();
        const int h = box->RowAt(c.toSlot).textRect.left + 3;
        // The pointer first moves 5 below the target row's top, then to the case's offset, where
        // it is released.
        gesture(*box, onName(*box, c.fromSlot), {onRow(*box, c.toSlot, h, 5), onRow(*box, c.toSlot, h, c.toBelow)});
        EXPECT_EQ(c.order, order(*box)) << c.fromSlot << " to " << c.toSlot;
        // Only a drop that changes the order reports the moved event last.
        EXPECT_EQ(c.moved, !window.events.empty() && window.events.back().first == FWOutlineView::kEventMoved);
        // After any drag the head of the list is still its first root and the first row shown.
        EXPECT_EQ(box->First(), box->FirstRoot());
        EXPECT_EQ(box->First(), box->RowAt(0).node);
    }
}

TEST_F(OutlineTest, MarqueeRestoresRowsItLeavesAndColumnsPaintByDragging)
{
    ListBox* box = addListBox(10);
    draw();
    const FWRect content = box->get_content_rect();
    // Five pixels into the names, on the name column rather than on a row's empty right side.
    const int names = box->RowAt(0).textRect.left + 5;
    // The press at the right end of row 1 is off the name, so it starts a marquee; it spreads to
    // row 4 and shrinks back to row 2.
    gesture(*box, onRow(*box, 1, content.right - 3),
            {onRow(*box, 4, names), onRow(*box, 2, names)});
    std::string selected;
    for (int i = 0; i < 6; ++i)
        selected += box->Item(i)->Viewable_NodeSelected() ? "x" : ".";
    // Rows 1 and 2 are left selected, and rows 3 and 4, passed and then left, are unselected
    // again.
    EXPECT_EQ(".xx...", selected);
    EXPECT_EQ(FWOutlineView::kEventSelectionChanged, window.events.back().first);

    // The visibility column: the first row's new state painted on each row passed, once.
    const int column = box->calc_row_left(false) + 7;
    window.events.clear();
    // The press on row 0 sets its new state, the pointer passes rows 1 to 4, then returns to row
    // 1.
    gesture(*box, onRow(*box, 0, column),
            {onRow(*box, 1, column), onRow(*box, 2, column), onRow(*box, 3, column), onRow(*box, 4, column),
             onRow(*box, 1, column)});
    std::string visible;
    for (int i = 0; i < 6; ++i)
        visible += box->Item(i)->Viewable_Visibility() ? "v" : ".";
    // Rows 0 to 4 take row 0's new state and row 5, never passed, keeps its own; five
    // notifications mean row 1 was not set again on the way back.
    EXPECT_EQ(".....v", visible);
    EXPECT_EQ(5u, window.events.size());

    // The lock column: option applies to the subtree and reports no node.
    box->ClearFlag(FWOutlineView::kNoLockColumn);
    box->RefreshView();
    for (uint16_t modifiers : {uint16_t(0), uint16_t(kFWOptionKey)}) {
        window.events.clear();
        gesture(*box, onRow(*box, 6, box->calc_row_left(false) + 7), {}, modifiers);
        // A plain press reports row 6, while an option press reports no node because it applies to
        // the subtree.
        const FWViewableNode* expected = modifiers != 0 ? nullptr : box->Item(6);
        EXPECT_EQ((std::vector<std::pair<int32_t, FWViewableNode*>>{{2, const_cast<FWViewableNode*>(expected)}}),
                  window.events);
    }
    // The two presses toggle row 6's lock twice, so it ends unlocked.
    EXPECT_FALSE(box->Item(6)->Viewable_IsLocked());
}

namespace {

// Notes which arrow image is fetched when, collapsing repeats; every arrow image exists.
class RecordingOutline : public FWOutlineView {
public:
    // Each fetch is logged with its tick, skipping a repeat of the previous index, so each arrow
    // frame shows once per change.
    const ImageBuffer* GetSIcon(long index) const override
    {
        if (recording && (fetched.empty() || fetched.back().first != index))
            fetched.push_back({index, FWTickCount()});
        // Indices 0 to 4 return the view's own arrow image; other indices come from the outline
        // view's icons.
        return index >= 0 && index <= 4 ? &arrow : FWOutlineView::GetSIcon(index);
    }
    // Declared before arrow because arrow is built from its address, and members are constructed
    // in declaration order.
    const FWRect size{0, 0, 12, 12};
    ImageBuffer arrow{&size, kImageBufferDepth32};
    mutable std::vector<std::pair<long, uint32_t>> fetched;
    bool recording = false;
};

} // namespace

TEST_F(OutlineTest, TwistDownArrowsFollowThePointerAndAnimate)
{
    TestNode r1("R1"), a("A", &r1), b("B", &r1), c("C", &b), r2("R2");
    r2.Follow(&r1);
    auto* view = new RecordingOutline;
    const FWRect rect(10, 10, 210, 214);
    view->Init(&window, &rect, 0);
    window.ViewMngr().GetViewTree()->AppendChild(view);
    view->SetFirstRoot(&r1);
    draw();
    // The arrow of the first row, R1, found from the row's left and top.
    const FWRect arrow = view->get_arrow_rect(FWPoint(int16_t(view->calc_row_left(true)), int16_t(view->calc_row_top(0))));
    // Five pixels into the arrow is inside it; 30 pixels past its right edge is outside.
    const FWPoint inside(int16_t(arrow.left + 5), int16_t(arrow.top + 5));
    const FWPoint outside(int16_t(arrow.right + 30), inside.v);
    struct Case {
        std::vector<FWPoint> moves;
        std::vector<long> frames;
        int total;
    } cases[] = {
        {{}, {2, 4, 3, 1}, 2},                // closes: pressed open, then half, closed pressed, closed
        {{}, {3, 4, 2, 0}, 5},                // opens
        {{outside}, {2, 0}, 5},               // released outside: pressed, then back to normal
        {{outside, inside}, {2, 0, 2, 4, 3, 1}, 2},
    };
    for (const Case& k : cases) {
        view->fetched.clear();
        view->recording = true;
        // The press, moves and release are queued before the view gets the press, so the arrow
        // tracks the pointer through them.
        HostInjectMouseDown(global(inside));
        for (FWPoint move : k.moves)
            HostInjectMouseMove(global(move));
        HostInjectMouseUp(global(k.moves.empty() ? inside : k.moves.back()));
        TakeQueuedPress();
        FWEvent event = press(inside);
        view->MouseDownEvent(event);
        view->recording = false;
        std::vector<long> frames;
        for (const auto& [icon, tick] : view->fetched)
            frames.push_back(icon);
        EXPECT_EQ(k.frames, frames);
        EXPECT_EQ(k.total, view->DisplayTotal());
        // When an animation plays, each of its last two frames comes at least three ticks after
        // the one before.
        if (k.frames.size() >= 3) {
            const auto& f = view->fetched;
            const size_t n = f.size();
            EXPECT_GE(f[n - 1].second - f[n - 2].second, 3u);
            EXPECT_GE(f[n - 2].second - f[n - 3].second, 3u);
        }
    }
}

TEST_F(OutlineTest, PanningScrollsBothAxesAndAutoscrollStepsTowardThePointer)
{
    std::vector<std::unique_ptr<TestNode>> nodes;
    for (int i = 0; i < 40; ++i) {
        // Each name is far wider than the content area, so a horizontal scroll range appears.
        nodes.push_back(std::make_unique<TestNode>("a name far wider than the outline view's content area"));
        if (i > 0)
            nodes.back()->Follow(nodes[size_t(i - 1)].get());
    }
    auto* view = new FWOutlineView;
    const FWRect rect(10, 10, 210, 214);
    view->Init(&window, &rect, FWOutlineView::kNoRowNumbers);
    window.ViewMngr().GetViewTree()->AppendChild(view);
    view->SetFirstRoot(nodes.front().get());
    draw();
    // There must be more than 30 pixels of horizontal scroll, so the pan below can move the full
    // 30.
    ASSERT_GT(view->HScroller()->ScrollMax(), 30);

    ProgrammerMessageRecorder messages;
    // The space key is held for the drag, which makes the drag pan the view instead of selecting.
    HostInjectKeyDown(49, ' ');
    HostTakeInjectedInput();
    gesture(*view, FWPoint(100, 100), {FWPoint(90, 80), FWPoint(70, 60)});
    HostInjectKeyUp(49, ' ');
    HostTakeInjectedInput();
    // The pointer moved from (100, 100) to (70, 60), so the view pans 30 across and 40 down, and
    // the top row becomes (40 - 3) / 19 = 1.
    EXPECT_EQ(30, view->HScroller()->ScrollVal());
    EXPECT_EQ(40, view->VScroller()->ScrollVal());
    EXPECT_EQ((40 - 3) / 19, view->TopRow());
    // No programmer message is raised while panning.
    EXPECT_TRUE(messages.Messages().empty());

    // Two pixels just past an edge, a row further out; none at the limit.
    const FWRect content = view->get_content_rect();
    struct Case {
        FWPoint at;
        int dh, dv;
    } cases[] = {
        {FWPoint(100, int16_t(content.bottom + 5)), 0, 2},
        {FWPoint(100, int16_t(content.bottom + 12)), 0, 19},
        {FWPoint(int16_t(content.left - 1), 100), -2, 0},
        {FWPoint(int16_t(content.left - 20), int16_t(content.top - 20)), -19, -19},
    };
    for (const Case& c : cases) {
        view->HScroller()->SetScrollVal(30);
        view->VScroller()->SetScrollVal(40);
        // Each case starts from the same scroll position, applied to the view before
        // autoscrolling.
        view->ScrollView(0, 0, false);
        FWPoint delta;
        view->autoscroll(c.at, content, delta);
        EXPECT_EQ(c.dh, delta.h);
        EXPECT_EQ(c.dv, delta.v);
        // The vertical bar moves by the reported step.
        EXPECT_EQ(40 + c.dv, view->VScroller()->ScrollVal());
    }
    view->VScroller()->SetScrollVal(0);
    // At the top edge with the list already at 0 there is nowhere to scroll, so no autoscroll is
    // needed.
    EXPECT_FALSE(view->needs_autoscroll(FWPoint(100, content.top), content));
}

TEST_F(OutlineTest, DeletingOnlyGathersTheTopmostSelectedNodes)
{
    TestNode r1("R1"), a("A", &r1), b("B", &r1), c("C", &b), r2("R2");
    r2.Follow(&r1);
    FWOutlineView view;
    const FWRect rect(10, 10, 210, 214);
    view.Init(&window, &rect, 0);
    view.SetFirstRoot(&r1);
    // Nothing is selected, so the view cannot clear.
    EXPECT_FALSE(view.CanClear());
    b.mOpen = false;
    // B is collapsed and B, its hidden child C, and R2 are all selected.
    for (TestNode* n : {&b, &c, &r2})
        n->mSelected = true;
    EXPECT_TRUE(view.CanClear());
    // C is left out because its ancestor B is selected; only B and R2 are gathered, in display
    // order.
    EXPECT_EQ((std::vector<FWViewableNode*>{&b, &r2}), view.delete_selection());
    view.RefreshView();
    // Gathering the selection removes nothing, so the four shown rows remain.
    EXPECT_EQ(4, view.DisplayTotal()); // nothing was removed
}
