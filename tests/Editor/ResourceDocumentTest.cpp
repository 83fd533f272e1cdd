// The resource document on real files: the layout list, saving, adding, renaming, copying and
// removing layouts, the messages of resource errors, and what a refused write leaves behind.
#include "EditorFixture.h"

#include "CQF_Document.h"
#include "FWStr.h"
#include "HostMemory.h"
#include "HostModalLoop.h"
#include "HostResources.h"
#include "QuillformApp.h"
#include "ShownMessages.h"

#include "../Files/ResourceFileMaker.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

namespace {

constexpr ResType kWINT = FOUR_CHAR_CODE("WINT");

// Copies the bytes into a new handle of exactly their size, so a test can hand the document
// precise layout contents.
Handle handleOf(const std::string& bytes)
{
    Handle h = NewHandle(Size(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

// What the file holds under the type and id ("" when nothing), and its name.
std::string stored(const std::string& path, ResType type, SInt16 id, std::string* name = nullptr)
{
    // The second argument is false here and true where the test edits the file, so this open is
    // the reading form; Get1Resource is only tried when the open succeeded, so a missing or
    // non-resource file gives "" just like an absent resource.
    Corvel::FS_ResourceFileRA file(LocatorOfPath(path), false);
    Handle h = file.OpenedResourceFile() != 0 ? Get1Resource(type, id) : nullptr;
    if (h == nullptr)
        return "";
    if (name != nullptr) {
        // GetResInfo writes a length-prefixed name: byte 0 holds the length and the characters
        // follow, so 256 bytes fit the longest name of 255.
        unsigned char text[256] = {};
        GetResInfo(h, nullptr, nullptr, text);
        *name = std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    // Returns the whole handle by its size, so embedded zero bytes survive the copy.
    return std::string(*h, size_t(GetHandleSize(h)));
}

} // namespace

TEST(CResMapTest, NextIDFillsTheFirstGapAfterTheSmallestId)
{
    struct Case {
        std::vector<int> ids;
        int start;
        int expected;
    };
    // The start only matters when the map is empty: {1,2,3} with start 9 gives 4, the first id
    // missing after 1, and {100,101,21000} gives 102 whether the start is 1 or 500.
    const Case cases[] = {
        {{}, 128, 128}, {{1, 2, 3}, 9, 4}, {{5, 7}, 1, 6}, {{100, 101, 21000}, 1, 102}, {{100, 101, 21000}, 500, 102},
    };
    for (const Case& c : cases) {
        CResMap map;
        for (int id : c.ids)
            map[id] = "x";
        EXPECT_EQ(c.expected, map.NextID(c.start)) << c.ids.size() << " ids, start " << c.start;
    }
    CResMap map;
    map[5] = "Main";
    EXPECT_EQ("Main", map.Name(5));
    // An absent id yields this marker text rather than an empty name.
    EXPECT_EQ("<Map Error!>", map.Name(6));
}

class ResourceDocumentTest : public EditorFixture {
protected:
    // The file holds two 'WINT' layouts and a 'PICT' that also uses id 100, so the layout list
    // must filter by type and not by id alone.
    void SetUp() override
    {
        StartApp();
        mPath = File("doc.rsrc");
        ASSERT_TRUE(MakeResourceFile(mPath, {{kWINT, 100, "Main", "main bytes"},
                                             {kWINT, 101, "Second", "second bytes"},
                                             {FOUR_CHAR_CODE("PICT"), 100, "", "picture"}}));
        mDocument = new CQF_Document;
        mDocument->SetAssociatedFile(FileReference(mPath.c_str()));
        HostResetModalLoops();
    }
    // A fresh document over the same file: what a later open would list.
    CResMap reread()
    {
        CQF_Document again;
        again.SetAssociatedFile(FileReference(mPath.c_str()));
        EXPECT_TRUE(again.ReadWINT());
        return again.ResMap();
    }

    std::string mPath;
    CQF_Document* mDocument = nullptr;
};

TEST_F(ResourceDocumentTest, ReadsTheLayoutListAndFailsOnAFileThatIsNoResourceFile)
{
    ASSERT_TRUE(mDocument->ReadWINT());
    // The 'PICT' 100 is absent from the list: only 'WINT' resources become layouts.
    EXPECT_EQ((CResMap{{{100, "Main"}, {101, "Second"}}}), mDocument->ResMap());

    CQF_Document text;
    text.SetAssociatedFile(FileReference(mFolder.Create("notes.rsrc", "plain text, no resources").c_str()));
    // errCode is static and shared by all documents; zeroing it first makes the check below prove
    // that this failed read set it.
    CResMap::errCode = 0;
    EXPECT_FALSE(text.ReadWINT());
    EXPECT_NE(0, CResMap::errCode);
    EXPECT_TRUE(text.ResMap().empty());
}

TEST_F(ResourceDocumentTest, ChangesReachTheFileAndTheMap)
{
    ASSERT_TRUE(mDocument->ReadWINT());
    // A 300-character name is given, and the expected map holds 255 of them, so names are cut to
    // the longest length-prefixed name.
    const std::string longName(300, 'n');
    ASSERT_TRUE(mDocument->AddWINT(handleOf("added"), 200, FWStr<1024>(longName.c_str())));
    // Same old and new id: only the name changes.
    ASSERT_TRUE(mDocument->RenameWINT(101, 101, FWStr<63>("Renamed")));
    // The copy is made before the save below, so id 300 keeps "main bytes" while 100 later holds
    // "new main".
    ASSERT_TRUE(mDocument->CopyWINT(100, 300, FWStr<63>("Copy")));
    // Saving only replaces the data; id 100 keeps its stored name "Main".
    ASSERT_TRUE(mDocument->SaveResources({mDocument->LayoutWrite(handleOf("new main"), 100)}).saved);

    const CResMap expected{{{100, "Main"}, {101, "Renamed"}, {200, std::string(255, 'n')}, {300, "Copy"}}};
    EXPECT_EQ(expected, mDocument->ResMap());
    EXPECT_EQ(expected, reread());
    std::string name;
    EXPECT_EQ("new main", stored(mPath, kWINT, 100, &name));
    EXPECT_EQ("Main", name);
    EXPECT_EQ("main bytes", stored(mPath, kWINT, 300));
    EXPECT_EQ("added", stored(mPath, kWINT, 200));
    EXPECT_EQ("picture", stored(mPath, FOUR_CHAR_CODE("PICT"), 100));
}

TEST_F(ResourceDocumentTest, ASaveKeepsTheAttributesAndTheNameAsStored)
{
    {
        // 100 purgeable and preloaded, 101 with an empty name, 102 with none.
        Corvel::FS_ResourceFileRA file(LocatorOfPath(mPath), true);
        ASSERT_NE(0, file.OpenedResourceFile());
        // The attribute value set here is expected back unchanged after the document saves new
        // data under this id.
        SetResAttrs(Get1Resource(kWINT, 100), 0x24);
        const unsigned char empty[1] = {0};
        // An empty name and no name at all are different states; HostResourceHasName tells them
        // apart below.
        HostSetResName(Get1Resource(kWINT, 101), empty);
        AddResource(handleOf("third"), kWINT, 102, nullptr);
        // The edits are written out before the scope ends, so the document reads the prepared
        // file.
        UpdateResFile(CurResFile());
        ASSERT_EQ(noErr, ResError());
    }
    ASSERT_TRUE(mDocument->ReadWINT());
    ASSERT_TRUE(mDocument->SaveResources({mDocument->LayoutWrite(handleOf("new main"), 100)}).saved);
    ASSERT_TRUE(mDocument->SaveResources({mDocument->LayoutWrite(handleOf("new second"), 101)}).saved);
    Corvel::FS_ResourceFileRA file(LocatorOfPath(mPath), false);
    const struct {
        SInt16 id;
        std::string data;
        SInt16 attributes;
        bool named;
    } expected[] = {{100, "new main", 0x24, true}, {101, "new second", 0, true}, {102, "third", 0, false}};
    for (const auto& e : expected) {
        Handle h = Get1Resource(kWINT, e.id);
        ASSERT_NE(nullptr, h) << e.id;
        EXPECT_EQ(e.data, std::string(*h, size_t(GetHandleSize(h)))) << e.id;
        EXPECT_EQ(e.attributes, GetResAttrs(h)) << e.id;
        EXPECT_EQ(e.named, HostResourceHasName(h)) << e.id;
    }
}

TEST_F(ResourceDocumentTest, MissingLayoutsAreRefused)
{
    ASSERT_TRUE(mDocument->ReadWINT());
    // Id 555 was never in the file, so a save is refused rather than creating it.
    EXPECT_FALSE(mDocument->SaveResources({mDocument->LayoutWrite(handleOf("x"), 555)}).saved);
    EXPECT_FALSE(mDocument->RenameWINT(555, 556, FWStr<63>("x")));
    // One present, one missing: the present one goes, the answer is false.
    EXPECT_FALSE(mDocument->RemoveWINT({101, 555}));
    EXPECT_EQ((CResMap{{{100, "Main"}}}), mDocument->ResMap());
    EXPECT_EQ((CResMap{{{100, "Main"}}}), reread());
    // Removing the last layout leaves an empty list on disk as well.
    EXPECT_TRUE(mDocument->RemoveWINT({100}));
    EXPECT_TRUE(reread().empty());
}

TEST_F(ResourceDocumentTest, ARefusedWriteLeavesTheStoredLayoutAsItWas)
{
    ASSERT_TRUE(mDocument->ReadWINT());
    const std::string before = TempFolder::ReadFile(mPath);
    // Files may not grow beyond a few bytes while the layout is saved.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, going past the size limit makes the write fail with an error instead
    // of ending the process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // A 16-byte cap is far below the 4000-byte layout, so the save cannot finish.
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto result = mDocument->SaveResources({mDocument->LayoutWrite(handleOf(std::string(4000, 'z')), 100)});
    // The limit and the handler are restored before any checks, so later writes in the test run
    // normally.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(result.saved);
    EXPECT_NE(0, result.code);
    // Byte-for-byte equality shows that a failed save leaves nothing partly written.
    EXPECT_EQ(before, TempFolder::ReadFile(mPath));
    EXPECT_EQ("main bytes", stored(mPath, kWINT, 100));
}

TEST_F(ResourceDocumentTest, ASaveReplacesInTheDocumentsFileOnly)
{
    // The application's file holds 'MBAR' 128; the document's does not, so it gains its own.
    ASSERT_TRUE(mDocument->SaveResources({{FOUR_CHAR_CODE("MBAR"), 128, "Menu", {'a', 'b', 'c'}, false}}).saved);
    EXPECT_EQ("abc", stored(mPath, FOUR_CHAR_CODE("MBAR"), 128));
    ASSERT_TRUE(mDocument->SaveResources({{FOUR_CHAR_CODE("MBAR"), 128, "Menu", {'d', 'e', 'f', 'g'}, false}}).saved);
    EXPECT_EQ("defg", stored(mPath, FOUR_CHAR_CODE("MBAR"), 128));
    // The application's own file must not receive the write, even though it holds the same type
    // and id.
    EXPECT_NE("defg", stored(File("quillform.rsrc"), FOUR_CHAR_CODE("MBAR"), 128));
}

TEST_F(ResourceDocumentTest, ResourceErrorsShowTheirCode)
{
    // Only -54 adds advice about other writers; any other non-zero code shows the bare number, and
    // 0 shows the unknown-error text.
    const std::vector<int> codes{-54, -39, 0};
    for (int code : codes) {
        QuillformApp::ShowResError(code);
    }
    EXPECT_EQ((std::vector<std::string>{
                  "Resource error -54. Be sure the file is not opened by other application for writing",
                  "Resource error -39", "Unknown Resource Error"}),
              ShownMessageTexts());
}

TEST_F(ResourceDocumentTest, SavingIntoAFileMovedOrDeletedSaysItIsNotFoundAndWritesNothing)
{
    ASSERT_TRUE(mDocument->ReadWINT());
    const std::string before = TempFolder::ReadFile(mPath);
    const std::string moved = File("moved.rsrc");
    // After the move the document's stored path names no file.
    std::filesystem::rename(mPath, moved);
    // The first pass saves with the file moved away, the second with it deleted; both are expected
    // to report code -43.
    for (bool deleted : {false, true}) {
        if (deleted)
            std::filesystem::remove(moved);
        QuillformApp::ShowResError(mDocument->SaveResources({mDocument->LayoutWrite(handleOf("new"), 100)}).code);
        // The save must not recreate a file at the old path.
        EXPECT_FALSE(std::filesystem::exists(mPath));
        if (!deleted) {
            // While the file still exists at its new place, its bytes must be unchanged.
            EXPECT_EQ(before, TempFolder::ReadFile(moved));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"Resource error -43", "Resource error -43"}), ShownMessageTexts());
}

TEST_F(ResourceDocumentTest, ARefusedWriteLeavesTheListAsTheFileIs)
{
    ASSERT_TRUE(mDocument->ReadWINT());
    const CResMap listed = mDocument->ResMap();
    const std::string before = TempFolder::ReadFile(mPath);
    const std::function<bool()> changes[] = {
        [&] { return mDocument->AddWINT(handleOf("new"), 102, FWStr<31>("New")); },
        [&] { return mDocument->CopyWINT(100, 103, FWStr<31>("Copy")); },
        [&] { return mDocument->RenameWINT(101, 104, FWStr<31>("Renamed")); },
        [&] { return mDocument->RemoveWINT({100}); },
    };
    // Each change runs under the same 16-byte cap; since each one fails, the list and the file are
    // the same at the start of every pass.
    for (size_t i = 0; i < std::size(changes); ++i) {
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool result = changes[i]();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(result) << i;
        // The in-memory list is only updated when the write succeeds, so it keeps matching the
        // file.
        EXPECT_EQ(listed, mDocument->ResMap()) << i;
        EXPECT_EQ(before, TempFolder::ReadFile(mPath)) << i;
    }
}
