/*
 * Tests the host's emulation of the classic menu calls: building menus and the menu bar in code
 * and from hand-built 'MENU' and 'MBAR' resources, matching keyboard shortcuts, laying out and
 * drawing the bar and pull-down panels, tracking the mouse through menus, and the composed screen
 * image. All tests share global state: the menu bar, the hierarchical menu list, the highlighted
 * title, open resource files and injected input. Each fixture resets that state in TearDown, and
 * the derived fixtures do their own cleanup before calling the base TearDown. The helpers at the
 * top pack Pascal strings and resource bytes; `inkIn` measures drawn pixels for the drawing
 * checks.
 */
#include "ClassicLayout.h"
#include "HostMenus.h"
#include "HostInput.h"
#include "HostMemory.h"
#include "HostDesktopScope.h"
#include "HostHeadless.h"
#include "HostScreen.h"
#include "HostResources.h"
#include "QueuedPress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Resource types used when building the memory resource file below.
constexpr uint32_t kMENU = FOUR_CHAR_CODE("MENU");
constexpr uint32_t kMBAR = FOUR_CHAR_CODE("MBAR");

// A length-prefixed copy of a C string, for the calls that take one.
struct P {
    // Byte 0 holds the length and the characters follow with no terminator; the rest of the
    // zero-initialised Str255 stays zero. For "File" the bytes are 4, 'F', 'i', 'l', 'e'.
    explicit P(const std::string& s)
    {
        bytes[0] = uint8_t(s.size());
        std::copy(s.begin(), s.end(), bytes + 1);
    }
    // Lets a P be passed straight to calls that take a ConstStr255Param.
    operator ConstStr255Param() const { return bytes; }
    Str255 bytes{};
};

std::string textOf(MenuRef menu, MenuItemIndex item)
{
    Str255 text;
    GetMenuItemText(menu, item, text);
    // Skips the length byte and takes text[0] characters, so a stored "One" comes back from bytes
    // 1 to 3.
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string titleOf(MenuRef menu)
{
    return std::string(menu->Title().begin(), menu->Title().end());
}

// A 'MENU' resource: id, width, height, definition, filler, enable flags, title, items.
struct ItemBytes {
    std::string text;
    uint8_t icon = 0, key = 0, mark = 0, style = 0;
};
// Builds the fields in order: a 16-bit id, four zero 16-bit words, the 32-bit enable flags, the
// length-prefixed title, then for each item its length-prefixed text and icon, key, mark and style
// bytes. For id 129, title "File" and the single item "New", this comes to 2+8+4+5+8+1 = 28 bytes,
// with the title length at offset 14 and the item length at offset 19.
std::vector<uint8_t> menuResource(int16_t id, uint32_t enableFlags, const std::string& title,
                                  const std::vector<ItemBytes>& items)
{
    std::vector<uint8_t> out;
    classic::add16(out, uint16_t(id));
    for (int i = 0; i < 4; ++i)
        classic::add16(out, 0);
    classic::add32(out, enableFlags);
    out.push_back(uint8_t(title.size()));
    out.insert(out.end(), title.begin(), title.end());
    for (const ItemBytes& item : items) {
        out.push_back(uint8_t(item.text.size()));
        out.insert(out.end(), item.text.begin(), item.text.end());
        out.insert(out.end(), {item.icon, item.key, item.mark, item.style});
    }
    // A zero length byte ends the item list.
    out.push_back(0);
    return out;
}

std::vector<uint8_t> menuBarResource(const std::vector<int16_t>& ids)
{
    std::vector<uint8_t> out;
    // The count comes first, then each id, all as 16-bit values. The hand-written bytes {0, 3, 0,
    // 129} used later read as a count of 3 followed by id 129, so the high byte comes first.
    classic::add16(out, uint16_t(ids.size()));
    for (int16_t id : ids)
        classic::add16(out, uint16_t(id));
    return out;
}

// Base fixture for every test here. TearDown resets the menus and closes resource files, so no
// bar, hierarchical list or resource from one test reaches the next.
class HostMenus : public ::testing::Test {
protected:
    HostDesktopScope mDesktop;

    void TearDown() override
    {
        HostResetMenus();
        HostCloseAllResourceFiles();
    }

    // Opens a memory resource file holding the resources.
    void useResources(const std::vector<ClassicResource>& resources)
    {
        // The built bytes stay in the fixture until the test ends. An open that returns zero or
        // less fails the test at this point.
        mFile = HandBuildClassic(resources);
        ASSERT_GT(HostOpenMemoryResFile(mFile.data(), mFile.size()), 0);
    }

    std::vector<uint8_t> mFile;
};

TEST_F(HostMenus, BarOrderInsertBeforeDeleteAndHierarchicalList)
{
    MenuRef file = NewMenu(131, P("File"));
    MenuRef edit = NewMenu(130, P("Edit"));
    MenuRef tools = NewMenu(132, P("Tools"));
    MenuRef sub = NewMenu(133, P("Sub"));
    // An insert before id 0 appends to the bar, so File and then Tools are added at the end.
    InsertMenu(file, 0);
    InsertMenu(tools, 0);
    InsertMenu(edit, 132);  // before Tools
    InsertMenu(edit, 0);    // already there: nothing
    // hierMenu puts the menu in the hierarchical list, not the bar, yet GetMenuHandle still finds
    // it.
    InsertMenu(sub, hierMenu);
    ASSERT_EQ(3u, HostMenuBarMenus().size());
    EXPECT_EQ(file, HostMenuBarMenus()[0]);
    EXPECT_EQ(edit, HostMenuBarMenus()[1]);
    EXPECT_EQ(tools, HostMenuBarMenus()[2]);
    EXPECT_EQ(sub, GetMenuHandle(133));
    EXPECT_EQ(sub, HostHierarchicalMenu(133));
    EXPECT_EQ(nullptr, HostHierarchicalMenu(130));
    EXPECT_EQ("Edit", titleOf(GetMenuHandle(130)));

    // The title is highlighted before the delete, to show that deleting also clears the highlight.
    HiliteMenu(130);
    DeleteMenu(130);
    EXPECT_EQ(nullptr, GetMenuHandle(130));
    EXPECT_EQ(0, HostHilitedMenu()); // a title that left the bar is no longer highlighted
    EXPECT_TRUE(HostIsMenu(edit));   // deleting from the bar does not free
    DisposeMenu(tools);               // disposing takes it out of the bar
    EXPECT_FALSE(HostIsMenu(tools));
    EXPECT_EQ(1u, HostMenuBarMenus().size());
    DisposeMenu(tools);               // already gone: ignored

    // Clearing empties both the bar and the hierarchical list, since 133 is no longer found, but
    // the menu itself is not freed.
    ClearMenuBar();
    EXPECT_TRUE(HostMenuBarMenus().empty());
    EXPECT_EQ(nullptr, GetMenuHandle(133));
    EXPECT_TRUE(HostIsMenu(sub));
}

TEST_F(HostMenus, ItemsAndTheirStates)
{
    MenuRef menu = NewMenu(140, P("M"));
    // Metacharacters traced: ';' and '\r' separate items, '(' disables, '-' makes a separator,
    // '^3' sets icon 3, '/T' sets command key T, '!x' sets mark x, and '<B' sets style 1. This
    // gives six items.
    AppendMenu(menu, P("One;(Two;-;^3Three/T;!xMarked<B\rLast"));
    ASSERT_EQ(6, CountMenuItems(menu));
    EXPECT_EQ("One", textOf(menu, 1));
    EXPECT_EQ("Two", textOf(menu, 2));
    EXPECT_FALSE(IsMenuItemEnabled(menu, 2));
    EXPECT_TRUE(menu->Item(3)->IsSeparator());
    EXPECT_EQ("Three", textOf(menu, 4));
    EXPECT_EQ(3, menu->Item(4)->iconID);
    EXPECT_EQ('T', menu->Item(4)->commandKey);
    EXPECT_EQ('x', menu->Item(5)->mark);
    EXPECT_EQ(1, menu->Item(5)->style);
    EXPECT_EQ("Last", textOf(menu, 6));

    // Inserting after index 0 puts Zero first. That shifts Two to index 3, so "After two" lands at
    // 4.
    InsertMenuItem(menu, P("Zero"), 0);
    InsertMenuItem(menu, P("After two"), 3);
    EXPECT_EQ("Zero", textOf(menu, 1));
    EXPECT_EQ("After two", textOf(menu, 4));
    DeleteMenuItem(menu, 1);
    DeleteMenuItem(menu, 99); // out of range: nothing
    // 6 appended + 2 inserted - 1 deleted = 7; the delete of item 99 changed nothing.
    EXPECT_EQ(7, CountMenuItems(menu));
    EXPECT_EQ("One", textOf(menu, 1));

    SetMenuItemText(menu, 1, P("-Uno; not split"));
    EXPECT_EQ("-Uno; not split", textOf(menu, 1)); // text set directly keeps its metacharacters
    EXPECT_FALSE(menu->Item(1)->IsSeparator());     // and never makes a separator line
    DisableMenuItem(menu, 1);
    EXPECT_FALSE(IsMenuItemEnabled(menu, 1));
    EnableMenuItem(menu, 1);
    EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
    // Index 0 stands for the menu as a whole, so this disables the menu while item 1 stays
    // enabled.
    DisableMenuItem(menu, 0);
    EXPECT_FALSE(IsMenuItemEnabled(menu, 0));
    EXPECT_TRUE(IsMenuItemEnabled(menu, 1)); // the item keeps its own state

    // Starts from -1 so that a read which writes nothing would be noticed.
    CharParameter mark = -1;
    CheckMenuItem(menu, 1, true);
    GetItemMark(menu, 1, &mark);
    EXPECT_EQ(checkMark, mark);
    CheckMenuItem(menu, 1, false);
    GetItemMark(menu, 1, &mark);
    EXPECT_EQ(noMark, mark);

    EXPECT_EQ(noErr, SetMenuItemCommandKey(menu, 1, false, 'U'));
    EXPECT_EQ(noErr, SetMenuItemModifiers(menu, 1, kMenuShiftModifier | kMenuOptionModifier));
    EXPECT_EQ(noErr, SetMenuItemFontID(menu, 1, 4));
    EXPECT_EQ(noErr, SetMenuItemHierarchicalID(menu, 1, 150));
    SetItemIcon(menu, 1, 300);
    const HostMenuItem& item = *menu->Item(1);
    EXPECT_EQ('U', item.commandKey);
    EXPECT_EQ(kMenuShiftModifier | kMenuOptionModifier, item.modifiers);
    EXPECT_EQ(4, item.fontID);
    EXPECT_EQ(150, item.submenuID);
    EXPECT_EQ(300, item.iconID);
    // Item 0 and item 8 (one past the seven items) are both rejected with paramErr.
    EXPECT_EQ(paramErr, SetMenuItemModifiers(menu, 0, 0));
    EXPECT_EQ(paramErr, SetMenuItemCommandKey(menu, 8, false, 'x'));

    HostPixelMap icon;
    // Rect fields are top, left, bottom, right, so this is 4 rows by 6 columns, and (5, 3) is the
    // last column of the last row.
    ASSERT_EQ(noErr, icon.Allocate(Rect{0, 0, 4, 6}, 32));
    icon.Set(5, 3, HostArgb(255, 1, 2, 3));
    HostSetMenuItemIconImage(menu, 1, &icon);
    ASSERT_TRUE(item.icon);
    EXPECT_EQ(6, item.icon->Width());
    EXPECT_EQ(HostArgb(255, 1, 2, 3), item.icon->Get(5, 3));
    HostSetMenuItemIconImage(menu, 1, nullptr);
    EXPECT_FALSE(item.icon);

    // Calls on a disposed menu do nothing.
    DisposeMenu(menu);
    // After DisposeMenu the reference is stale; appending through it adds nothing and the count
    // reads 0.
    AppendMenu(menu, P("x"));
    EXPECT_EQ(0, CountMenuItems(menu));
}

TEST_F(HostMenus, CommandsFindAndEnableItems)
{
    MenuRef app = NewMenu(128, P("App"));
    AppendMenu(app, P("About;Preferences...;Quit"));
    InsertMenu(app, 0);
    // Command ids are set on items 2 and 3 so they can be found and toggled by command rather than
    // by index.
    ASSERT_EQ(noErr, SetMenuItemCommandID(app, 2, FOUR_CHAR_CODE("pref")));
    ASSERT_EQ(noErr, SetMenuItemCommandID(app, 3, FOUR_CHAR_CODE("quit")));
    MenuRef found = nullptr;
    MenuItemIndex index = 0;
    // A null menu searches the menus in the bar. Index 1 asks for the first item with the command;
    // asking for a second one, or for an unknown command, gives paramErr.
    ASSERT_EQ(noErr, GetIndMenuItemWithCommandID(nullptr, FOUR_CHAR_CODE("quit"), 1, &found, &index));
    EXPECT_EQ(app, found);
    EXPECT_EQ(3, index);
    EXPECT_EQ(paramErr, GetIndMenuItemWithCommandID(nullptr, FOUR_CHAR_CODE("quit"), 2, &found, &index));
    EXPECT_EQ(paramErr, GetIndMenuItemWithCommandID(app, FOUR_CHAR_CODE("none"), 1, &found, &index));
    // With a null menu the command is disabled wherever it is found, here item 2 of App.
    DisableMenuCommand(nullptr, FOUR_CHAR_CODE("pref"));
    EXPECT_FALSE(IsMenuItemEnabled(app, 2));
    EnableMenuCommand(app, FOUR_CHAR_CODE("pref"));
    EXPECT_TRUE(IsMenuItemEnabled(app, 2));
}

TEST_F(HostMenus, ShortcutsMatchCharacterAndExactModifiers)
{
    // The same bit values as the classic event modifiers: cmdKey, shiftKey, alphaLock, optionKey
    // and controlKey.
    constexpr uint16_t cmd = 0x100, shift = 0x200, option = 0x800, control = 0x1000, caps = 0x400;
    MenuRef file = NewMenu(131, P("File"));
    // Save and Save All share S; only the modifiers on Save All tell them apart.
    AppendMenu(file, P("Save/S;Save All/S;Close/W;-;Plain"));
    SetMenuItemModifiers(file, 2, kMenuShiftModifier);
    MenuRef edit = NewMenu(132, P("Edit"));
    // The leading '(' disables Undo, and Sub gets no shortcut of its own, only a submenu.
    AppendMenu(edit, P("(Undo/Z;Both/B;Bare;Sub"));
    SetMenuItemModifiers(edit, 2, kMenuShiftModifier | kMenuOptionModifier);
    SetMenuItemCommandKey(edit, 3, false, 'N');
    // Bare matches control+N with no command key held.
    SetMenuItemModifiers(edit, 3, kMenuNoCommandModifier | kMenuControlModifier);
    SetMenuItemHierarchicalID(edit, 4, 140);
    MenuRef sub = NewMenu(140, P("Sub"));
    AppendMenu(sub, P("Deep/D"));
    InsertMenu(file, 0);
    InsertMenu(edit, 0);
    InsertMenu(sub, hierMenu);

    // Each expected result holds the menu id in the high 16 bits and the item in the low 16, for
    // example (131 << 16) | 1 = 8585217; 0 means no match.
    const struct {
        uint8_t character;
        uint16_t modifiers;
        int32_t expected;
    } cases[] = {
        {'s', cmd, (131 << 16) | 1},
        {'S', cmd | caps, (131 << 16) | 1},         // case and caps lock do not matter
        {'S', cmd | shift, (131 << 16) | 2},        // shift picks the item that asks for it
        {'w', cmd | shift, 0},                      // an extra modifier does not match
        {'w', 0, 0},                                // neither does a missing command key
        {'z', cmd, 0},                              // a disabled item is never chosen
        {'b', cmd | shift | option, (132 << 16) | 2},
        {'b', cmd | shift, 0},
        {'n', control, (132 << 16) | 3},            // a shortcut without the command key
        {'d', cmd, (140 << 16) | 1},                // found in the hierarchical menu
        {0, cmd, 0},
    };
    for (const auto& c : cases) {
        // A match highlights a bar title, so the highlight is cleared before each case.
        HiliteMenu(0);
        EXPECT_EQ(c.expected, HostMenuMatchKey(c.character, 0, c.modifiers))
            << "character " << int(c.character) << " modifiers " << c.modifiers;
    }
    // The bar's menu that holds the choice is highlighted.
    HiliteMenu(0);
    // The match is item 1 of submenu 140, but the highlight goes to 132, the bar menu whose item
    // leads to it.
    HostMenuMatchKey('d', 0, cmd);
    EXPECT_EQ(132, HostHilitedMenu());
    // MenuKey takes only the character and matches as if command alone were held, choosing Close/W
    // in File.
    EXPECT_EQ((131 << 16) | 3, MenuKey('w'));
    EXPECT_EQ(131, HostHilitedMenu());

    DisableMenuItem(edit, 4); // the submenu is reached only through an enabled item
    EXPECT_EQ(0, HostMenuMatchKey('d', 0, cmd));
    DisableMenuItem(file, 0); // nor is anything in a disabled menu
    EXPECT_EQ(0, MenuKey('w'));

    // A shortcut given as a virtual key code matches the key, not the character.
    SetMenuItemCommandKey(sub, 1, true, 0x7A);
    EnableMenuItem(edit, 4);
    // With a key-code shortcut the character 0x10 is ignored and key code 0x7A is matched, while
    // the old 'd' no longer matches.
    EXPECT_EQ((140 << 16) | 1, HostMenuMatchKey(0x10, 0x7A, cmd));
    EXPECT_EQ(0, HostMenuMatchKey('d', 0, cmd));
}

TEST_F(HostMenus, KeyEventsMatchThroughTheirMessage)
{
    MenuRef file = NewMenu(131, P("File"));
    AppendMenu(file, P("Save/S"));
    InsertMenu(file, 0);
    EventRecord event;
    event.what = keyDown;
    // The key code sits in bits 8 to 15 and the character in the low byte; only the character
    // decides this match.
    event.message = (1 << 8) | 's';
    event.modifiers = cmdKey;
    // MenuEvent returns its result unsigned, in the same menu-and-item form.
    EXPECT_EQ(uint32_t((131 << 16) | 1), MenuEvent(&event));
    event.what = autoKey;
    EXPECT_EQ(uint32_t((131 << 16) | 1), MenuEvent(&event));
    event.what = keyUp;
    // Only keyDown and autoKey are matched; other event kinds and a null event give 0.
    EXPECT_EQ(0u, MenuEvent(&event));
    event.what = mouseDown;
    EXPECT_EQ(0u, MenuEvent(&event));
    EXPECT_EQ(0u, MenuEvent(nullptr));
}

TEST_F(HostMenus, SubmenusThatHoldThemselvesEndTheSearch)
{
    // Item 1 of 151 names 151 again, so following submenus from the bar would loop forever without
    // a stop.
    MenuRef menu = NewMenu(150, P("Loop"));
    AppendMenu(menu, P("Again"));
    SetMenuItemHierarchicalID(menu, 1, 151);
    MenuRef loop = NewMenu(151, P("Inner"));
    AppendMenu(loop, P("Again"));
    SetMenuItemHierarchicalID(loop, 1, 151);
    InsertMenu(menu, 0);
    InsertMenu(loop, hierMenu);
    // 'q' matches nothing, so the search has to walk the whole chain; getting back 0 shows that it
    // ends.
    EXPECT_EQ(0, MenuKey('q'));
}

TEST_F(HostMenus, MenuBarAndMenusAreReadFromResources)
{
    // Enable flags hold the menu in bit 0 and item n in bit n. 0xFFFFFFFD clears only bit 1,
    // disabling About; 0x3 sets bits 0 and 1, so File's item 2 is disabled. Sub's key byte 0x1B
    // turns its mark byte 200 into a submenu id. Open's mark byte 0x12 reads back as checkMark.
    useResources({
        {kMBAR, 128, 0, false, "", menuBarResource({128, 129})},
        {kMENU, 128, 0, false, "",
         menuResource(128, 0xFFFFFFFD, "\x14", {{"About\xC9"}, {"-", 0, 0, 0, 0}, {"Sub", 0, 0x1B, 200, 0}})},
        {kMENU, 129, 0, false, "",
         menuResource(129, 0x3, "File", {{"New", 2, 'N', 0, 0}, {"Open", 0, 'O', 0x12, 1}})},
    });
    Handle list = GetNewMBar(128);
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(HostMenuBarMenus().empty()); // reading a bar does not install it
    // SetMenuBar installs the list that GetNewMBar returned, in its order 128, 129.
    SetMenuBar(list);
    ASSERT_EQ(2u, HostMenuBarMenus().size());
    MenuRef app = GetMenuHandle(128);
    MenuRef file = GetMenuHandle(129);
    ASSERT_NE(nullptr, app);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ("\x14", titleOf(app));
    EXPECT_TRUE(app->Enabled());
    EXPECT_EQ("About\xC9", textOf(app, 1));
    EXPECT_FALSE(IsMenuItemEnabled(app, 1)); // bit 1 of the enable flags is clear
    EXPECT_TRUE(IsMenuItemEnabled(app, 2));
    EXPECT_EQ(200, app->Item(3)->submenuID);
    EXPECT_EQ(0, app->Item(3)->commandKey);
    EXPECT_EQ(noMark, app->Item(3)->mark);
    EXPECT_EQ("File", titleOf(file));
    EXPECT_TRUE(IsMenuItemEnabled(file, 1));
    EXPECT_FALSE(IsMenuItemEnabled(file, 2));
    EXPECT_EQ(2, file->Item(1)->iconID);
    EXPECT_EQ('N', file->Item(1)->commandKey);
    EXPECT_EQ(checkMark, file->Item(2)->mark);
    EXPECT_EQ(1, file->Item(2)->style);

    // Menus inserted later come after the bar's own.
    MenuRef extra = NewMenu(131, P("Extra"));
    InsertMenu(extra, 0);
    EXPECT_EQ(extra, HostMenuBarMenus().back());

    // Neither a null handle nor an arbitrary 8-byte handle is taken as a bar list, so the three
    // menus stay.
    SetMenuBar(nullptr); // not a list: nothing changes
    Handle plain = NewHandle(8);
    SetMenuBar(plain);
    EXPECT_EQ(3u, HostMenuBarMenus().size());
    DisposeHandle(plain);
    DisposeHandle(list);
}

TEST_F(HostMenus, DamagedOrMissingResourcesGiveNoMenu)
{
    std::vector<uint8_t> good = menuResource(129, 0xFFFFFFFF, "File", {{"New", 0, 'N', 0, 0}});
    std::vector<std::vector<uint8_t>> cuts;
    // Cut points in the 28-byte resource: 0 is empty, 5 is inside the header words, 13 inside the
    // enable flags, 15 just after the title length, 19 just after the title, 22 inside the item
    // text, and 27 is missing only the closing zero. Each cut must give no menu.
    for (size_t n : {size_t(0), size_t(5), size_t(13), size_t(15), size_t(19), size_t(22), good.size() - 1})
        cuts.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(n));
    std::vector<ClassicResource> resources;
    for (size_t i = 0; i < cuts.size(); ++i)
        resources.push_back({kMENU, int16_t(200 + i), 0, false, "", cuts[i]});
    resources.push_back({kMENU, 129, 0, false, "", good});
    resources.push_back({kMBAR, 1, 0, false, "", {0, 3, 0, 129}});        // count past the data
    resources.push_back({kMBAR, 2, 0, false, "", menuBarResource({129, 999})}); // a missing menu
    resources.push_back({kMBAR, 3, 0, false, "", {0}});                   // no count
    useResources(resources);

    for (size_t i = 0; i < cuts.size(); ++i)
        EXPECT_EQ(nullptr, GetMenu(int16_t(200 + i))) << "cut at " << cuts[i].size();
    MenuRef whole = GetMenu(129);
    ASSERT_NE(nullptr, whole);
    EXPECT_EQ(1, CountMenuItems(whole));
    EXPECT_EQ(nullptr, GetMenu(999));
    // The failed load of 999 leaves resNotFound as the resource error.
    EXPECT_EQ(resNotFound, ResError());
    // Bar 4 has no resource at all; bars 1 to 3 are damaged or point at a missing menu.
    for (int16_t id : {1, 2, 3, 4})
        EXPECT_EQ(nullptr, GetNewMBar(id)) << "MBAR " << id;
}

} // namespace

namespace {

// Pixels of a box of the screen's store that are not the given colour, and the darkest of them.
struct Ink {
    int count = 0;
    uint8_t darkest = 255;
};
// Scans rows top to bottom-1 and columns left to right-1 in global coordinates. Every pixel that
// differs from the background counts as ink, and its grey level can lower the darkest value from
// the starting 255.
Ink inkIn(const HostPixelMap& screen, const Rect& r, uint32_t background)
{
    Ink ink;
    for (int v = r.top; v < r.bottom; ++v)
        for (int h = r.left; h < r.right; ++h) {
            uint32_t pixel = screen.GetAt(h, v);
            if (pixel == background)
                continue;
            ++ink.count;
            ink.darkest = std::min(ink.darkest, HostGreyLevel(pixel));
        }
    return ink;
}

// The bar height these tests expect; panels start at this row.
constexpr int16_t kBarHeight = 20;

// Draws into a port as large as the screen whose local coordinates are global ones.
class HostMenuDrawing : public HostMenus {
protected:
    // A 32-bit port covering the screen bounds, so panel and title rectangles can be checked
    // directly in its pixels.
    void SetUp() override
    {
        OSErr err = noErr;
        mPort = HostPort::Create(HostScreenBounds(), 32, &err);
        ASSERT_NE(nullptr, mPort);
    }
    void TearDown() override
    {
        // The port is freed before the base TearDown resets the menus.
        delete mPort;
        HostMenus::TearDown();
    }
    HostPort* mPort = nullptr;
};

TEST_F(HostMenuDrawing, BarShowsTitlesAndTheHighlightedOne)
{
    MenuRef file = NewMenu(131, P("File"));
    MenuRef edit = NewMenu(130, P("Edit"));
    InsertMenu(file, 0);
    InsertMenu(edit, 0);
    // Titles are laid out left to right in bar order, each starting where the one before it ends.
    std::vector<HostMenuTitleLayout> titles = HostLayOutMenuBar();
    ASSERT_EQ(2u, titles.size());
    EXPECT_LT(titles[0].left, titles[0].right);
    EXPECT_EQ(titles[0].right, titles[1].left);

    HostDrawMenuBar(mPort);
    // (2, 2) is taken as the bar's background colour, against which title ink is counted.
    const uint32_t bar = mPort->Pixels().GetAt(2, 2);
    for (const HostMenuTitleLayout& t : titles) {
        // Rows 0 to kBarHeight-2 of each title's span.
        Ink ink = inkIn(mPort->Pixels(), Rect{0, t.left, kBarHeight - 1, t.right}, bar);
        EXPECT_GT(ink.count, 20);
        EXPECT_LT(ink.darkest, 60); // black text
    }
    // Nothing right of the last title.
    EXPECT_EQ(0, inkIn(mPort->Pixels(), Rect{0, titles[1].right, kBarHeight - 1, 1280}, bar).count);

    HiliteMenu(130);
    HostDrawMenuBar(mPort);
    // One pixel inside the left edge of the Edit title, where the highlight fill shows but no text
    // does.
    const uint32_t selection = mPort->Pixels().GetAt(titles[1].left + 1, 2);
    EXPECT_NE(bar, selection);
    EXPECT_EQ(bar, mPort->Pixels().GetAt(titles[0].left + 1, 2));
    DisableMenuItem(file, 0);
    HiliteMenu(0);
    HostDrawMenuBar(mPort);
    // A disabled menu's title is drawn only in lighter grey, so even its darkest pixel stays above
    // 100.
    EXPECT_GT(inkIn(mPort->Pixels(), Rect{0, titles[0].left, kBarHeight - 1, titles[0].right}, bar).darkest, 100);
}

TEST_F(HostMenuDrawing, PanelShowsItemsDisabledOnesGreyAndTheHighlight)
{
    MenuRef menu = NewMenu(131, P("File"));
    AppendMenu(menu, P("Open;(Closed;-;Checked;Sub"));
    CheckMenuItem(menu, 4, true);
    SetItemCmd(menu, 1, 'o');
    SetMenuItemModifiers(menu, 1, kMenuShiftModifier | kMenuOptionModifier);
    SetMenuItemHierarchicalID(menu, 5, 140);
    InsertMenu(menu, 0);
    // The panel opens just under the bar at the given left edge, with one rectangle per item.
    HostMenuPanelLayout panel = HostLayOutPullDown(menu, 30);
    EXPECT_EQ(kBarHeight, panel.frame.top);
    EXPECT_EQ(30, panel.frame.left);
    ASSERT_EQ(5u, panel.items.size());
    // The separator row is shorter than a text row.
    EXPECT_LT(panel.items[2].bottom - panel.items[2].top, panel.items[1].bottom - panel.items[1].top);

    // The last argument is the 1-based item to highlight; 0 highlights none.
    HostDrawMenuPanel(mPort, Point{0, 0}, panel, 0);
    const uint32_t white = HostArgb(255, 255, 255, 255);
    Ink open = inkIn(mPort->Pixels(), panel.items[0], white);
    Ink closed = inkIn(mPort->Pixels(), panel.items[1], white);
    EXPECT_GT(open.count, 20);
    EXPECT_LT(open.darkest, 60);
    EXPECT_GT(closed.count, 20);
    EXPECT_GT(closed.darkest, 100); // drawn in grey
    // The check mark sits in the mark column; unchecked items have none.
    auto markColumn = [](const Rect& r) { return Rect{r.top, r.left, r.bottom, int16_t(r.left + 18)}; };
    EXPECT_GT(inkIn(mPort->Pixels(), markColumn(panel.items[3]), white).count, 5);
    EXPECT_EQ(0, inkIn(mPort->Pixels(), markColumn(panel.items[0]), white).count);

    // The highlighted item is filled; a disabled item is never highlighted.
    HostDrawMenuPanel(mPort, Point{0, 0}, panel, 1);
    EXPECT_NE(white, mPort->Pixels().GetAt(panel.items[0].left + 2, panel.items[0].top + 1));
    HostDrawMenuPanel(mPort, Point{0, 0}, panel, 2);
    EXPECT_EQ(white, mPort->Pixels().GetAt(panel.items[1].left + 2, panel.items[1].top + 1));
    EXPECT_EQ(white, mPort->Pixels().GetAt(panel.items[0].left + 2, panel.items[0].top + 1));
}

TEST_F(HostMenuDrawing, ShortcutLabelsNameTheHostKeys)
{
    HostMenuItem item;
    // An item with no command key has an empty label.
    EXPECT_TRUE(HostMenuShortcutLabel(item).empty());
    item.commandKey = 's';
    auto text = [&] {
        std::vector<uint8_t> label = HostMenuShortcutLabel(item);
        return std::string(label.begin(), label.end());
    };
    // The command key is labelled Ctrl, shift Shift and option Alt; with no command modifier,
    // control is labelled Super.
    EXPECT_EQ("Ctrl+S", text());
    item.modifiers = kMenuShiftModifier | kMenuOptionModifier;
    EXPECT_EQ("Ctrl+Shift+Alt+S", text());
    item.modifiers = kMenuNoCommandModifier | kMenuControlModifier;
    EXPECT_EQ("Super+S", text());
}

TEST_F(HostMenuDrawing, PanelsStayOnTheScreen)
{
    MenuRef menu = NewMenu(131, P("Long"));
    for (int i = 0; i < 60; ++i)
        AppendMenu(menu, P("A rather long item text " + std::to_string(i)));
    MenuRef sub = NewMenu(140, P("Sub"));
    AppendMenu(sub, P("Inner item"));
    InsertMenu(menu, 0);
    InsertMenu(sub, hierMenu);
    // A left edge of 1270 on a screen these tests take as 1280 by 800, and 60 long items, forces
    // the panel to be moved and cut.
    HostMenuPanelLayout panel = HostLayOutPullDown(menu, 1270);
    EXPECT_LE(panel.frame.right, 1280);
    EXPECT_LE(panel.frame.bottom, 800);
    // The last item falls past the bottom, so its rectangle has zero height.
    EXPECT_EQ(0, panel.items.back().bottom - panel.items.back().top); // cut at the screen's bottom
    HostMenuPanelLayout submenu = HostLayOutSubmenu(sub, panel, 3);
    EXPECT_LE(submenu.frame.right, panel.frame.left + 2); // no room on the right: opens to the left
    // The submenu is laid out for item 3, which is items[2], and starts one pixel above that
    // item's top.
    EXPECT_EQ(panel.items[2].top - 1, submenu.frame.top);
    HostMenuPanelLayout left = HostLayOutPullDown(menu, 0);
    HostMenuPanelLayout right = HostLayOutSubmenu(sub, left, 1);
    // With room on the right, the submenu overlaps its parent by 2 pixels.
    EXPECT_EQ(left.frame.right - 2, right.frame.left);
    HostDrawMenuPanel(mPort, Point{0, 0}, panel, 60); // every item drawn or skipped, nothing outside the store
}

} // namespace

namespace {

class HostMenuTracking : public HostMenus {
protected:
    void SetUp() override
    {
        // File has Open, a disabled Closed, a separator and Recent, which leads to submenu 140.
        // Edit has Cut and Copy.
        mFile = NewMenu(131, P("File"));
        AppendMenu(mFile, P("Open;(Closed;-;Recent"));
        SetMenuItemHierarchicalID(mFile, 4, 140);
        mEdit = NewMenu(132, P("Edit"));
        AppendMenu(mEdit, P("Cut;Copy"));
        mRecent = NewMenu(140, P("Recent"));
        AppendMenu(mRecent, P("a.rsrc;b.rsrc"));
        InsertMenu(mFile, 0);
        InsertMenu(mEdit, 0);
        InsertMenu(mRecent, hierMenu);
        std::vector<HostMenuTitleLayout> titles = HostLayOutMenuBar();
        // Point is {v, h}: 5 pixels down inside the bar and 3 pixels into each title.
        mFileTitle = Point{5, int16_t(titles[0].left + 3)};
        mEditTitle = Point{5, int16_t(titles[1].left + 3)};
    }
    void TearDown() override
    {
        // The input source and the injected input are cleared before the menus are reset.
        HostSetMenuInputSource(nullptr);
        HostResetInput();
        HostMenus::TearDown();
    }

    // The middle of an item of an open panel.
    static Point itemPoint(const HostMenuTracker& tracker, size_t panel, MenuItemIndex item)
    {
        // Items are 1-based, hence item - 1. `at` throws for a panel or item that is not open,
        // which fails the test.
        const Rect& r = tracker.Panels().at(panel).layout.items.at(item - 1);
        return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
    }
    static HostMenuInput move(Point p) { return {HostMenuInput::Kind::Move, p}; }
    static HostMenuInput down(Point p) { return {HostMenuInput::Kind::Down, p}; }
    static HostMenuInput up(Point p) { return {HostMenuInput::Kind::Up, p}; }

    MenuRef mFile = nullptr;
    MenuRef mEdit = nullptr;
    MenuRef mRecent = nullptr;
    Point mFileTitle{};
    Point mEditTitle{};
};

TEST_F(HostMenuTracking, DragToAnItemAndReleaseChoosesIt)
{
    // Starting a tracker at a title opens that menu's panel and highlights the title at once.
    HostMenuTracker tracker(mFileTitle);
    EXPECT_EQ(mFile, tracker.OpenTitle());
    EXPECT_EQ(131, HostHilitedMenu());
    ASSERT_EQ(1u, tracker.Panels().size());
    Point open = itemPoint(tracker, 0, 1);
    tracker.Feed(move(open));
    EXPECT_EQ(1, tracker.Panels()[0].hilited);
    tracker.Feed(move(itemPoint(tracker, 0, 2))); // disabled: no highlight
    EXPECT_EQ(0, tracker.Panels()[0].hilited);
    // Releasing over an enabled item finishes tracking with that item's menu-and-item result.
    tracker.Feed(up(open));
    ASSERT_TRUE(tracker.Done());
    EXPECT_EQ((131 << 16) | 1, tracker.Result());
    EXPECT_EQ(131, HostHilitedMenu()); // the caller removes the highlight
}

TEST_F(HostMenuTracking, DraggingAcrossTitlesSwitchesMenus)
{
    HostMenuTracker tracker(mFileTitle);
    tracker.Feed(move(mEditTitle));
    EXPECT_EQ(mEdit, tracker.OpenTitle());
    EXPECT_EQ(132, HostHilitedMenu());
    tracker.Feed(move(itemPoint(tracker, 0, 2)));
    tracker.Feed(up(itemPoint(tracker, 0, 2)));
    EXPECT_EQ((132 << 16) | 2, tracker.Result());
}

TEST_F(HostMenuTracking, ReleasingOnTheTitleKeepsTheMenuOpenUntilTheNextClick)
{
    HostMenuTracker tracker(mFileTitle);
    // Releasing on the title leaves tracking running, with the panel still open for later clicks.
    tracker.Feed(up(mFileTitle));
    EXPECT_FALSE(tracker.Done());
    tracker.Feed(move(itemPoint(tracker, 0, 1)));
    EXPECT_EQ(1, tracker.Panels()[0].hilited);
    tracker.Feed(down(Point{400, 600})); // a click away closes, with nothing chosen
    EXPECT_TRUE(tracker.Panels().empty());
    EXPECT_EQ(0, HostHilitedMenu());
    tracker.Feed(up(Point{400, 600})); // its release is the menus' too
    ASSERT_TRUE(tracker.Done());
    EXPECT_EQ(0, tracker.Result());
    HostMenuTracker onSeparator(mFileTitle); // released on a line, left open menus close
    onSeparator.Feed(up(mFileTitle));
    onSeparator.Feed(down(itemPoint(onSeparator, 0, 3)));
    onSeparator.Feed(up(itemPoint(onSeparator, 0, 3)));
    EXPECT_TRUE(onSeparator.Done());
}

TEST_F(HostMenuTracking, HierarchicalMenusOpenFromTheirItem)
{
    HostMenuTracker tracker(mFileTitle);
    // Moving onto Recent opens its submenu as a second panel while Recent stays highlighted in the
    // first.
    tracker.Feed(move(itemPoint(tracker, 0, 4)));
    ASSERT_EQ(2u, tracker.Panels().size());
    EXPECT_EQ(mRecent, tracker.Panels()[1].layout.menu);
    tracker.Feed(move(itemPoint(tracker, 1, 2)));
    EXPECT_EQ(2, tracker.Panels()[1].hilited);
    EXPECT_EQ(4, tracker.Panels()[0].hilited);
    tracker.Feed(move(itemPoint(tracker, 0, 1))); // back on another item: the submenu closes
    EXPECT_EQ(1u, tracker.Panels().size());
    tracker.Feed(move(itemPoint(tracker, 0, 4)));
    // Releasing on the submenu's first item gives (140 << 16) | 1, and the bar highlight stays on
    // File.
    tracker.Feed(up(itemPoint(tracker, 1, 1)));
    EXPECT_EQ((140 << 16) | 1, tracker.Result());
    EXPECT_EQ(131, HostHilitedMenu());
}

TEST_F(HostMenuTracking, ReleasingAwayFromAnEnabledItemChoosesNothing)
{
    HostMenuTracker onDisabled(mFileTitle);
    Point closed = itemPoint(onDisabled, 0, 2);
    onDisabled.Feed(up(closed));
    EXPECT_TRUE(onDisabled.Done());
    EXPECT_EQ(0, onDisabled.Result());

    HostMenuTracker outside(mFileTitle);
    // Releasing well away from the File panel chooses nothing and clears the title highlight.
    outside.Feed(up(Point{300, 900}));
    EXPECT_EQ(0, outside.Result());
    EXPECT_EQ(0, HostHilitedMenu());

    DisableMenuItem(mEdit, 0); // a disabled menu opens, but nothing in it is chosen
    HostMenuTracker disabled(mEditTitle);
    ASSERT_EQ(1u, disabled.Panels().size());
    disabled.Feed(up(itemPoint(disabled, 0, 1)));
    EXPECT_EQ(0, disabled.Result());
}

TEST_F(HostMenuTracking, MenuSelectTracksInjectedInput)
{
    // The probe only supplies panel coordinates; Abandon ends it before the real MenuSelect runs.
    HostMenuTracker probe(mFileTitle);
    const Point recent = itemPoint(probe, 0, 4);
    probe.Feed(move(recent));
    const Point second = itemPoint(probe, 1, 2);
    probe.Abandon();
    HostInjectMouseMove(recent);
    HostInjectMouseMove(second);
    HostInjectMouseUp(second);
    // MenuSelect reads the injected input itself and uses all of it, leaving none pending.
    EXPECT_EQ((140 << 16) | 2, MenuSelect(mFileTitle));
    EXPECT_EQ(0u, HostPendingInjectedCount());
    // Released on the title, then no more input: nothing is chosen.
    HostInjectMouseUp(mFileTitle);
    // With only a release on the title, the menu stays open until input runs out, and then nothing
    // is chosen.
    EXPECT_EQ(0, MenuSelect(mFileTitle));
    EXPECT_EQ(0, HostHilitedMenu());
    // A click away from a menu left open closes it and does nothing else: no press is left.
    HostInjectMouseUp(mFileTitle);
    HostInjectClick(Point{400, 600});
    EXPECT_EQ(0, MenuSelect(mFileTitle));
    EXPECT_FALSE(HostMouseEventQueued());
    // A click on the title, a click on an item.
    HostInjectClick(mEditTitle);
    // Five pixels below the bar and a little right of the Edit title point, inside Edit's first
    // item, Cut.
    HostInjectClick(Point{int16_t(kBarHeight + 5), int16_t(mEditTitle.h + 4)});
    EXPECT_EQ((132 << 16) | 1, MenuSelect(mFileTitle));
}

TEST_F(HostMenuTracking, EscapeOrCommandPeriodClosesTheMenusWhichTakeTheKeysTypedMeanwhile)
{
    // Escape (character 27) with no modifiers, and command-period.
    const std::pair<uint8_t, EventModifiers> cancels[] = {{27, 0}, {'.', cmdKey}};
    for (const auto& [character, modifiers] : cancels) {
        SCOPED_TRACE(character);
        HostInjectKey(0, 'a'); // typed before the press, and left queued: not the menu's
        HostInjectMouseDown(mFileTitle);
        // The press is taken off the queue before MenuSelect runs, leaving the 'a' key queued
        // ahead of the injected release.
        TakeQueuedPress(mDownMask);
        HostInjectMouseUp(mFileTitle); // the menu stays open
        HostInjectKey(124, 29);        // right arrow
        HostInjectKey(7, 'x');
        HostInjectKey(47, character, modifiers);
        HostInjectKey(6, 'z'); // typed after the menu closed
        // The right arrow, 'x' and the cancel key are taken by the menus; only 'a' and 'z' stay
        // for the application.
        EXPECT_EQ(0, MenuSelect(mFileTitle));
        EXPECT_EQ(0, HostHilitedMenu());
        // Each wait takes in at most one injected input: what is left of it comes within eight.
        std::string typed;
        EventRecord event;
        for (int i = 0; i < 8; ++i)
            if (WaitNextEvent(keyDownMask, &event, 0, nullptr))
                typed += char(event.message & charCodeMask);
        EXPECT_EQ("az", typed);
        // Empties the queue so the next cancel key starts clean.
        FlushEvents(everyEvent, 0);
    }
}

TEST_F(HostMenuTracking, MenuSelectTakesAGivenSource)
{
    // Kept static so the callback, which captures nothing, can reach them; they are reset before
    // each use.
    static std::vector<HostMenuInput> sScript;
    static size_t sNext;
    HostMenuTracker probe(mFileTitle);
    sScript = {move(itemPoint(probe, 0, 4))};
    probe.Feed(sScript[0]);
    sScript.push_back(move(itemPoint(probe, 1, 2)));
    sScript.push_back(up(itemPoint(probe, 1, 2)));
    probe.Abandon();
    sNext = 0;
    // Returning false tells MenuSelect that no input is left.
    HostSetMenuInputSource([](HostMenuInput* input) {
        if (sNext == sScript.size())
            return false;
        *input = sScript[sNext++];
        return true;
    });
    EXPECT_EQ((140 << 16) | 2, MenuSelect(mFileTitle));
}

} // namespace

namespace {

// The menus as they show on the virtual screen.
class HostMenuScreen : public HostMenuTracking {
protected:
    // Composes the screen and copies it pixel by pixel, so a snapshot taken during tracking keeps
    // its image while the screen is composed again.
    static HostPixelMap Snapshot()
    {
        HostComposeScreen();
        const HostPixelMap& screen = HostScreenPixels();
        HostPixelMap copy;
        copy.Allocate(screen.Bounds(), 32);
        for (int32_t y = 0; y < screen.Height(); ++y)
            for (int32_t x = 0; x < screen.Width(); ++x)
                copy.Set(x, y, screen.Get(x, y));
        return copy;
    }
};

TEST_F(HostMenuScreen, TheBarShowsTheTitlesAcrossTheTop)
{
    DrawMenuBar();
    HostPixelMap screen = Snapshot();
    const uint32_t bar = screen.GetAt(2, 2);
    std::vector<HostMenuTitleLayout> titles = HostLayOutMenuBar();
    for (const HostMenuTitleLayout& t : titles) {
        Ink ink = inkIn(screen, Rect{0, t.left, kBarHeight - 1, t.right}, bar);
        EXPECT_GT(ink.count, 20);
        EXPECT_LT(ink.darkest, 60);
    }
    // Rows 2 to kBarHeight-3 right of the last title must hold no ink.
    EXPECT_EQ(0, inkIn(screen, Rect{2, titles.back().right, kBarHeight - 2, 1280}, bar).count);

    // Highlighting alone changes the next composed image; no redraw call is made.
    HiliteMenu(132);
    HostPixelMap hilited = Snapshot();
    EXPECT_NE(bar, hilited.GetAt(titles[1].left + 1, 2));
    EXPECT_EQ(bar, hilited.GetAt(titles[0].left + 1, 2));
}

TEST_F(HostMenuScreen, APulledDownMenuShowsItsItemsAndClosesAfterwards)
{
    DrawMenuBar();
    // The desktop colour, sampled before any menu opens, is used to check later that the panel is
    // gone.
    const uint32_t desktop = Snapshot().GetAt(600, 400);
    static std::vector<HostPixelMap> sShots;
    static std::vector<HostMenuInput> sScript;
    static size_t sNext;
    sShots.clear();
    HostMenuTracker probe(mFileTitle);
    const HostMenuPanelLayout panel = probe.Panels()[0].layout;
    probe.Abandon();
    // Moves 40 pixels into the first item, then releases far away, so nothing is chosen.
    sScript = {move(Point{int16_t((panel.items[0].top + panel.items[0].bottom) / 2), int16_t(panel.items[0].left + 40)}),
               up(Point{500, 600})};
    sNext = 0;
    // Each request for input first takes a snapshot: one with the panel just opened, one after the
    // move. After the release tracking ends, so exactly two are expected.
    HostSetMenuInputSource([](HostMenuInput* input) {
        sShots.push_back(Snapshot());
        if (sNext == sScript.size())
            return false;
        *input = sScript[sNext++];
        return true;
    });
    EXPECT_EQ(0, MenuSelect(mFileTitle));
    ASSERT_EQ(2u, sShots.size());

    // Pulled down: the panel is white with the items' text; the disabled item is grey.
    const HostPixelMap& open = sShots[0];
    const uint32_t white = HostArgb(255, 255, 255, 255);
    // A pixel near the panel's right edge in the first item's row shows the white background.
    EXPECT_EQ(white, open.GetAt(panel.frame.right - 3, panel.items[0].top + 1));
    Ink enabled = inkIn(open, panel.items[0], white);
    Ink disabled = inkIn(open, panel.items[1], white);
    EXPECT_GT(enabled.count, 20);
    EXPECT_LT(enabled.darkest, 60);
    EXPECT_GT(disabled.count, 20);
    EXPECT_GT(disabled.darkest, 100);
    EXPECT_GT(inkIn(open, panel.items[3], white).count, 20); // the item with a submenu, its arrow
    // The mouse over the first item highlights it.
    const HostPixelMap& over = sShots[1];
    EXPECT_NE(white, over.GetAt(panel.items[0].left + 2, panel.items[0].top + 1));
    EXPECT_EQ(white, over.GetAt(panel.items[3].left + 2, panel.items[3].top + 1));

    // Afterwards the menu is gone and the title is no longer highlighted.
    HostPixelMap after = Snapshot();
    // After MenuSelect returns, the panel area shows the desktop again and the File title matches
    // the plain bar colour.
    EXPECT_EQ(desktop, after.GetAt(panel.frame.left + 5, panel.items[0].top + 2));
    EXPECT_EQ(after.GetAt(2, 2), after.GetAt(mFileTitle.h, 2));
}

} // namespace
