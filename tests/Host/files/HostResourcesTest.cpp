/*
 * Tests the host's resource manager against real files: each test hand-builds classic-layout bytes
 * in a scratch folder, opens them with FSpOpenResFile, reads and changes resources, writes with
 * UpdateResFile and checks the result with ReadClassic. An flock defined here wraps the system one
 * and runs a one-shot hook just before the next exclusive lock, so a test can replace or delete
 * the file between the host's open and its lock. inChild forks a child that drops its inherited
 * resource files, runs a step and sends back an OSErr through a pipe; tests use it to meet a lock
 * held by another process, or to change limits and user without touching this process. The fixture
 * closes every resource file after each test.
 */
#include "ClassicLayout.h"
#include "HostForks.h"
#include "HostMemory.h"
#include "HostResourceFile.h"
#include "HostResources.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// Runs once, just before the next exclusive lock is taken (see flock below).
std::function<void()> gBeforeWriteLock;

} // namespace

// Every flock of this program passes here, so that a test can do what another program does
// between the host's open of a file and its lock.
extern "C" int flock(int fd, int operation)
{
    using Flock = int (*)(int, int);
    // Looked up once with RTLD_NEXT, which finds the definition this one hides, so every call
    // still reaches the real lock.
    static const Flock real = reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"));
    if ((operation & LOCK_EX) != 0 && gBeforeWriteLock)
        std::exchange(gBeforeWriteLock, nullptr)();
    return real(fd, operation);
}

namespace {

constexpr ResType kWINT = FOUR_CHAR_CODE("WINT");
constexpr ResType kSTR = FOUR_CHAR_CODE("STR ");
constexpr ResType kTEST = FOUR_CHAR_CODE("TEST");

using classic::resource;


Handle handleOf(const std::vector<uint8_t>& bytes)
{
    Handle h = NewHandle(Size(bytes.size()));
    // Skips the copy for an empty vector, whose data() may be null.
    if (!bytes.empty())
        std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

std::vector<uint8_t> bytesOf(Handle h)
{
    // Copies the bytes out, so the result stays valid after the handle is released or disposed.
    return std::vector<uint8_t>(*h, *h + GetHandleSize(h));
}

std::string nameOf(Handle h)
{
    Str255 name;
    GetResInfo(h, nullptr, nullptr, name);
    // GetResInfo fills a Pascal string: a length byte, then that many characters.
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// Runs a step in a child process (which first lets go of the files it inherited) and returns the
// code it reports.
template <class Step>
OSErr inChild(Step step)
{
    int channel[2];
    EXPECT_EQ(0, pipe(channel));
    pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        // The child drops the chain it inherited and opens files itself, so its opens and locks
        // are its own.
        HostCloseAllResourceFiles();
        OSErr result = step();
        (void)!write(channel[1], &result, sizeof result);
        // _exit skips exit handlers and destructors, so the child does not go on into the rest of
        // the test or the framework's teardown.
        _exit(0);
    }
    close(channel[1]);
    // Stays 1 only if the child reports nothing, a case the read check below already flags.
    OSErr result = 1;
    EXPECT_EQ(ssize_t(sizeof result), read(channel[0], &result, sizeof result));
    close(channel[0]);
    // Reaps the child so that it does not linger after the test.
    waitpid(pid, nullptr, 0);
    return result;
}

class HostResources : public ::testing::Test {
protected:
    void TearDown() override { HostCloseAllResourceFiles(); }

    std::string file(const std::string& name, const std::vector<ClassicResource>& resources)
    {
        std::string path = scratch / name;
        WriteBytes(path, HandBuildClassic(resources));
        return path;
    }

    std::string emptyFile(const std::string& name)
    {
        std::string path = scratch / name;
        WriteBytes(path, HostResourceFile::Empty());
        return path;
    }

    static SInt16 open(const std::string& path, SInt8 permission)
    {
        FSSpec spec = SpecOf(path);
        // Gives the file's reference number, or -1 with ResError set when the open fails, as the
        // tests below check.
        return FSpOpenResFile(&spec, permission);
    }

    ScratchFolder scratch;
};

} // namespace

TEST_F(HostResources, FilesWrittenElsewhereOpenAndListTheirResources)
{
    // WINT holds ids 128 and -1 in that order; STR holds one resource with no data.
    std::string path = file("a.rsrc", {resource(kWINT, 128, "Main", {1, 2, 3}), resource(kWINT, -1, "", {9}),
                                       resource(kSTR, 5, "s", {})});
    SInt16 ref = open(path, fsRdPerm);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(noErr, ResError());
    EXPECT_EQ(ref, CurResFile());
    ASSERT_EQ(2, Count1Resources(kWINT));
    // Indexes start at 1 and follow the file's order, so index 1 is id 128 while 0 and 3 find
    // nothing.
    Handle first = Get1IndResource(kWINT, 1);
    ASSERT_NE(nullptr, first);
    SInt16 id = 0;
    ResType type = 0;
    Str255 name;
    GetResInfo(first, &id, &type, name);
    EXPECT_EQ(128, id);
    EXPECT_EQ(kWINT, type);
    EXPECT_EQ("Main", nameOf(first));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), bytesOf(first));
    EXPECT_EQ(first, Get1Resource(kWINT, 128)); // asked again: the same handle

    Handle second = Get1IndResource(kWINT, 2);
    GetResInfo(second, &id, nullptr, name);
    EXPECT_EQ(-1, id);
    EXPECT_EQ(0, name[0]);
    EXPECT_EQ(nullptr, Get1IndResource(kWINT, 3));
    EXPECT_EQ(resNotFound, ResError());
    EXPECT_EQ(nullptr, Get1IndResource(kWINT, 0));
    EXPECT_EQ(nullptr, Get1Resource(kWINT, 7));
    EXPECT_EQ(resNotFound, ResError());
    Handle empty = Get1Resource(kSTR, 5);
    ASSERT_NE(nullptr, empty);
    // A resource with no data still gets a handle, of size zero.
    EXPECT_EQ(0, GetHandleSize(empty));
    EXPECT_EQ(0, Count1Resources(FOUR_CHAR_CODE("none")));
    CloseResFile(ref);
    EXPECT_FALSE(HostIsHandle(first)); // the file's handles go with it
}

TEST_F(HostResources, WhatTheManagerWritesIsTheClassicLayoutByteForByte)
{
    std::string path = scratch / "new.rsrc";
    WriteBytes(path, {});
    FSRef ref;
    ASSERT_EQ(noErr, FSPathMakeRef(PathBytes(path), &ref, nullptr));
    HFSUniStr255 fork;
    FSGetResourceForkName(&fork);
    // The data fork is written empty first, then the resource fork is created beside it.
    ASSERT_EQ(noErr, FSCreateResourceFork(&ref, fork.length, fork.unicode, 0));

    SInt16 file = open(path, fsRdWrPerm);
    ASSERT_GT(file, 0);
    std::vector<uint8_t> name = Pascal("Hi");
    AddResource(handleOf({1, 2, 3}), kTEST, 128, name.data());
    ASSERT_EQ(noErr, ResError());
    UpdateResFile(file);
    ASSERT_EQ(noErr, ResError());
    // One named resource of three bytes must give exactly the reference bytes, header and map
    // included.
    EXPECT_EQ(OneResourceFileBytes(), ReadBytes(path));
}

TEST_F(HostResources, UpdateThenReopenGivesBackTypesIdsNamesAttributesAndData)
{
    std::string path = emptyFile("doc.rsrc");
    SInt16 ref = open(path, fsRdWrPerm);
    ASSERT_GT(ref, 0);
    // A Pascal string of the longest length, 255, followed by 255 letters.
    std::vector<uint8_t> longName(1, 255);
    longName.insert(longName.end(), 255, 'L');
    AddResource(handleOf({1}), kWINT, 1000, Pascal("Dialog").data());
    // 70000 bytes is more than 16 bits can count, and -32768 below is the lowest id; the null name
    // below is read back as an empty one.
    AddResource(handleOf(std::vector<uint8_t>(70000, 7)), kWINT, 21000, longName.data());
    AddResource(handleOf({}), kSTR, -32768, nullptr);
    ASSERT_EQ(noErr, ResError());
    UpdateResFile(ref);
    ASSERT_EQ(noErr, ResError());
    CloseResFile(ref);

    std::vector<ClassicResource> expected = {resource(kSTR, -32768, "", {}), resource(kWINT, 1000, "Dialog", {1}),
                                             resource(kWINT, 21000, std::string(255, 'L'), std::vector<uint8_t>(70000, 7))};
    EXPECT_EQ(expected, ReadClassic(ReadBytes(path)));

    ref = open(path, fsRdPerm);
    ASSERT_GT(ref, 0);
    Handle dialog = Get1Resource(kWINT, 1000);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Dialog", nameOf(dialog));
    EXPECT_EQ(std::string(255, 'L'), nameOf(Get1Resource(kWINT, 21000)));
    EXPECT_EQ(70000, GetHandleSize(Get1Resource(kWINT, 21000)));
    SInt16 id = 0;
    // The only STR resource is reached by index, and its id reads back as -32768.
    GetResInfo(Get1IndResource(kSTR, 1), &id, nullptr, nullptr);
    EXPECT_EQ(-32768, id);
}

TEST_F(HostResources, RewritingKeepsWhatOtherWritersStoredAndTheAttributes)
{
    std::string path = file("other.rsrc", {resource(kWINT, 1, "one", {1}, resProtected | resPurgeable),
                                           resource(kSTR, 2, "two", {2, 2})});
    // Kept to compare the header's reserved bytes after the rewrite.
    std::vector<uint8_t> before = ReadBytes(path);
    SInt16 ref = open(path, fsRdWrPerm);
    AddResource(handleOf({3}), kSTR, 3, Pascal("three").data());
    UpdateResFile(ref);
    ASSERT_EQ(noErr, ResError());
    std::vector<uint8_t> after = ReadBytes(path);
    // The rewritten file keeps the other writer's resources and their protected and purgeable
    // attributes beside the new one.
    EXPECT_EQ((std::vector<ClassicResource>{resource(kSTR, 2, "two", {2, 2}), resource(kSTR, 3, "three", {3}),
                                            resource(kWINT, 1, "one", {1}, resProtected | resPurgeable)}),
              ReadClassic(after));
    // Bytes 16 to 255 of the header, past its offsets and lengths, must come through the rewrite
    // unchanged.
    EXPECT_TRUE(std::equal(before.begin() + 16, before.begin() + 256, after.begin() + 16)); // reserved bytes kept
}

TEST_F(HostResources, OpeningAnOpenFileCountsAndAnInnerCloseKeepsItOpen)
{
    std::string path = file("a.rsrc", {resource(kWINT, 1, "", {1})});
    // This first open is read-only, so the add below is refused.
    SInt16 outer = open(path, fsRdPerm);
    ASSERT_GT(outer, 0);
    AddResource(handleOf({2}), kWINT, 2, nullptr);
    EXPECT_EQ(wrPermErr, ResError()); // open read-only

    SInt16 inner = open(path, fsRdWrPerm); // same file, gains write access
    EXPECT_EQ(outer, inner);
    Handle added = handleOf({2});
    AddResource(added, kWINT, 2, nullptr);
    ASSERT_EQ(noErr, ResError());
    UpdateResFile(inner);
    ASSERT_EQ(noErr, ResError());
    // The inner close only undoes the count the second open added; the file stays open and
    // current.
    CloseResFile(inner);
    EXPECT_EQ(noErr, ResError());
    EXPECT_EQ(outer, CurResFile());
    EXPECT_EQ(2, Count1Resources(kWINT)); // the outer open still sees the file
    EXPECT_EQ(added, Get1Resource(kWINT, 2));
    CloseResFile(outer);
    EXPECT_EQ(noErr, ResError());
    // Two opens were matched by two closes, so this third close finds no file, and none is
    // current.
    CloseResFile(outer);
    EXPECT_EQ(resFNotFound, ResError());
    EXPECT_EQ(0, CurResFile());
}

TEST_F(HostResources, SearchesRunFromTheCurrentFileDownToTheApplicationsFile)
{
    std::string app = file("app.rsrc", {resource(kSTR, 1, "app", {}), resource(kSTR, 5, "app5", {})});
    std::string a = file("a.rsrc", {resource(kSTR, 1, "A", {}), resource(kWINT, 1, "", {})});
    std::string b = file("b.rsrc", {resource(kSTR, 2, "B", {})});
    SInt16 refA = open(a, fsRdPerm);
    SInt16 refApp = 0;
    // Placed below A in the chain, so with B opened after it the search runs B, A, then the
    // application's file.
    ASSERT_EQ(noErr, HostOpenApplicationResourceFile(app.c_str(), &refApp)); // goes below A
    SInt16 refB = open(b, fsRdPerm);
    ASSERT_TRUE(refA > 0 && refApp > 0 && refB > 0);
    EXPECT_EQ(refB, CurResFile());

    // STR 1 is in both A and the application's file, and A is searched first; STR 5 is only in the
    // application's file.
    EXPECT_EQ("A", nameOf(GetResource(kSTR, 1)));
    EXPECT_EQ("app5", nameOf(GetResource(kSTR, 5)));
    EXPECT_EQ(nullptr, Get1Resource(kSTR, 1));
    EXPECT_EQ(resNotFound, ResError());
    // B has one STR, A one and the application's file two: 1 + 1 + 2 = 4.
    EXPECT_EQ(4, CountResources(kSTR));
    EXPECT_EQ(1, Count1Resources(kSTR));
    // Indexes run through the chain in search order, B, then A, then the application's two, so
    // index 4 is app5 and 5 is past the end.
    EXPECT_EQ("B", nameOf(GetIndResource(kSTR, 1)));
    EXPECT_EQ("A", nameOf(GetIndResource(kSTR, 2)));
    EXPECT_EQ("app5", nameOf(GetIndResource(kSTR, 4)));
    EXPECT_EQ(nullptr, GetIndResource(kSTR, 5));

    UseResFile(refA); // B lies above A: no longer searched
    EXPECT_EQ(nullptr, GetResource(kSTR, 2));
    // From A down: A's one plus the application's two.
    EXPECT_EQ(3, CountResources(kSTR));
    // Zero selects the application's file.
    UseResFile(0);
    EXPECT_EQ(refApp, CurResFile());
    EXPECT_EQ("app", nameOf(GetResource(kSTR, 1)));
    // An unknown reference is refused and leaves the current file as it was.
    UseResFile(12345);
    EXPECT_EQ(resFNotFound, ResError());
    EXPECT_EQ(refApp, CurResFile());

    // A guard: remember, open, close, restore.
    UseResFile(refB);
    SInt16 previous = CurResFile();
    // Reopening A returns its existing reference and makes it current; the close below only undoes
    // this open.
    SInt16 guarded = open(a, fsRdPerm);
    EXPECT_EQ(refA, guarded);
    EXPECT_EQ(refA, CurResFile());
    CloseResFile(guarded);
    UseResFile(previous);
    EXPECT_EQ(refB, CurResFile());
    EXPECT_EQ("A", nameOf(GetResource(kSTR, 1)));

    CloseResFile(refB); // the current file closes: the next one down becomes current
    EXPECT_EQ(refA, CurResFile());
    CloseResFile(refA);
    EXPECT_EQ(refApp, CurResFile());
}

TEST_F(HostResources, CloseNeverWritesAndUpdateWritesOnlyChanges)
{
    std::string path = file("a.rsrc", {resource(kWINT, 1, "", {1})});
    std::vector<uint8_t> before = ReadBytes(path);
    SInt16 ref = open(path, fsRdWrPerm);
    UpdateResFile(ref); // nothing changed: nothing written, so the hand-made layout stays
    EXPECT_EQ(noErr, ResError());
    EXPECT_EQ(before, ReadBytes(path));
    AddResource(handleOf({2}), kWINT, 2, nullptr);
    RemoveResource(Get1Resource(kWINT, 1));
    // Closing drops the pending add and removal unwritten, so the file stays byte for byte as
    // before.
    CloseResFile(ref);
    EXPECT_EQ(before, ReadBytes(path));
}

TEST_F(HostResources, UpdateReplacesTheFileKeepingItsPermissionsAndTheWriteLock)
{
    std::string path = file("a.rsrc", {resource(kWINT, 1, "", {1})});
    // The file gets a mode of its own so that the check after the update can tell it was carried
    // over to the replacement.
    chmod(path.c_str(), 0640);
    SInt16 ref = open(path, fsRdWrPerm);
    AddResource(handleOf({2}), kWINT, 2, nullptr);
    UpdateResFile(ref);
    ASSERT_EQ(noErr, ResError());
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
    // The folder holds only the file afterwards, so no temporary file is left beside it.
    EXPECT_EQ((std::vector<std::string>{"a.rsrc"}), FolderEntries(scratch.Path()));
    // The new file is held for writing as the old one was.
    EXPECT_EQ(permErr, inChild([&] {
                  open(path, fsRdWrPerm);
                  return ResError();
              }));
    AddResource(handleOf({3}), kWINT, 3, nullptr);
    // A second update through the same reference still works on the replaced file, which then
    // stores three resources.
    UpdateResFile(ref);
    EXPECT_EQ(noErr, ResError());
    EXPECT_EQ(3u, ReadClassic(ReadBytes(path)).size());
}

TEST_F(HostResources, AFileAnotherProcessHoldsForWritingAnswersPermissionDenied)
{
    std::string held = file("held.rsrc", {resource(kWINT, 1, "", {1})});
    std::string shared = file("shared.rsrc", {resource(kWINT, 1, "", {1})});
    SInt16 sharedRef = open(shared, fsRdPerm); // open here before the other process writes
    ASSERT_GT(sharedRef, 0);
    int opened[2], release[2];
    ASSERT_EQ(0, pipe(opened));
    ASSERT_EQ(0, pipe(release));
    pid_t pid = fork();
    if (pid == 0) {
        // Each side keeps only its own ends, so that either one's end is the other's end of file.
        close(opened[0]);
        close(release[1]);
        HostCloseAllResourceFiles();
        // The child takes write access to both files, reports, and then holds them until the
        // parent writes to the release pipe.
        open(held, fsRdWrPerm);
        OSErr result = ResError();
        if (result == noErr) {
            open(shared, fsRdWrPerm);
            result = ResError();
        }
        (void)!write(opened[1], &result, sizeof result);
        char go;
        (void)!read(release[0], &go, 1);
        _exit(0);
    }
    close(opened[1]);
    close(release[0]);
    OSErr childResult = 1;
    ASSERT_EQ(ssize_t(sizeof childResult), read(opened[0], &childResult, sizeof childResult));
    // The child's report also shows that it already holds both files for writing.
    EXPECT_EQ(noErr, childResult);

    // A file another process holds for writing is refused for every permission, reading included,
    // when it is not already open here.
    EXPECT_EQ(-1, open(held, fsRdWrPerm));
    EXPECT_EQ(permErr, ResError());
    EXPECT_EQ(-1, open(held, fsRdPerm));
    EXPECT_EQ(permErr, ResError());
    EXPECT_EQ(-1, open(held, fsCurPerm));
    EXPECT_EQ(permErr, ResError());
    EXPECT_EQ(-1, open(shared, fsRdWrPerm)); // no write access for the file open here
    EXPECT_EQ(permErr, ResError());
    EXPECT_EQ(1, Count1Resources(kWINT)); // which stays open read-only
    AddResource(handleOf({}), kWINT, 2, nullptr);
    EXPECT_EQ(wrPermErr, ResError());

    (void)!write(release[1], "x", 1);
    waitpid(pid, nullptr, 0);
    close(opened[0]);
    close(release[1]);
    EXPECT_GT(open(held, fsRdWrPerm), 0);
    EXPECT_EQ(sharedRef, open(shared, fsRdWrPerm));
}

TEST_F(HostResources, AFailedUpdateLeavesTheOldFileWhole)
{
    std::string path = file("a.rsrc", {resource(kWINT, 1, "one", {1, 2, 3})});
    const std::vector<uint8_t> before = ReadBytes(path);

    // The new file cannot grow past a size limit: its write fails half way.
    OSErr result = inChild([&] {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        // The limit leaves 100 bytes above the current size, too little for the 10000-byte
        // resource added below.
        struct rlimit limit = {rlim_t(before.size() + 100), rlim_t(before.size() + 100)};
        setrlimit(RLIMIT_FSIZE, &limit);
        SInt16 ref = open(path, fsRdWrPerm);
        if (ref <= 0)
            return ResError();
        AddResource(handleOf(std::vector<uint8_t>(10000, 1)), kWINT, 2, nullptr);
        UpdateResFile(ref);
        return ResError();
    });
    EXPECT_EQ(writErr, result);
    // The failed write reached only the new file: the old bytes are unchanged and no partial file
    // remains in the folder.
    EXPECT_EQ(before, ReadBytes(path));
    EXPECT_EQ((std::vector<std::string>{"a.rsrc"}), FolderEntries(scratch.Path()));

    // No new file can be made in a read-only folder (the superuser may make one anyway).
    if (geteuid() != 0) {
        SInt16 ref = open(path, fsRdWrPerm);
        AddResource(handleOf({4}), kWINT, 4, nullptr);
        // Without write permission on the folder, the replacement file cannot be made.
        chmod(scratch.Path().c_str(), 0555);
        UpdateResFile(ref);
        EXPECT_EQ(wrPermErr, ResError());
        // Write permission comes back here so that the later update can make its file.
        chmod(scratch.Path().c_str(), 0755);
        EXPECT_EQ(before, ReadBytes(path));
        EXPECT_EQ((std::vector<std::string>{"a.rsrc"}), FolderEntries(scratch.Path()));
        UpdateResFile(ref); // the change is still pending and can be written later
        EXPECT_EQ(noErr, ResError());
        EXPECT_EQ(2u, ReadClassic(ReadBytes(path)).size());
    }
}

// Permissions of a file or its folder refusing access answer -61, not the -54 of a held file.
TEST_F(HostResources, APermissionRefusalAnswersTheWritePermissionCode)
{
    std::string path = file("a.rsrc", {resource(kWINT, 1, "", {1})});
    const uid_t user = geteuid() == 0 ? 65534 : geteuid(); // the superuser is refused nothing
    // The chosen user owns the file and the folder, so the mode bits alone decide what is refused;
    // the bitwise or turns any failing chown into a nonzero result.
    ASSERT_EQ(0, chown(path.c_str(), user, -1) | chown(scratch.Path().c_str(), user, -1));
    // Three refusals: a read-only file opened for writing, a write-only file opened for reading,
    // and a read-only folder in which the updated file cannot be made.
    const struct { mode_t file, folder; SInt8 permission; } cases[] = {
        {0444, 0755, fsRdWrPerm}, {0200, 0755, fsRdPerm}, {0644, 0555, fsRdWrPerm}};
    for (const auto& c : cases) {
        ASSERT_EQ(0, chmod(path.c_str(), c.file) | chmod(scratch.Path().c_str(), c.folder));
        EXPECT_EQ(wrPermErr, inChild([&] {
                      // setuid runs only in the child, so the test process keeps its own identity
                      // for the next case.
                      SInt16 ref = setuid(user) != 0 ? -1 : open(path, c.permission);
                      if (ref > 0) {
                          AddResource(handleOf({2}), kWINT, 2, nullptr);
                          UpdateResFile(ref);
                      }
                      return ResError();
                  })) << std::oct << c.file << " in " << c.folder;
    }
}

TEST_F(HostResources, DamagedMissingEmptyAndFolderFilesAnswerErrorsAndLeaveTheChainAlone)
{
    std::string good = file("good.rsrc", {resource(kWINT, 1, "x", {1, 2})});
    SInt16 goodRef = open(good, fsRdPerm);
    std::vector<uint8_t> bytes = ReadBytes(good);

    // One byte short of the full file, so the map cannot be read whole.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    WriteBytes(scratch / "cut.rsrc", cut);
    EXPECT_EQ(-1, open(scratch / "cut.rsrc", fsRdWrPerm));
    EXPECT_EQ(mapReadErr, ResError());

    std::vector<uint8_t> looping = bytes;
    // The header's 32-bit word at byte 4 is taken as the map's offset, and the map's 16-bit field
    // at 24 as the type list's offset from the map.
    const size_t map = classic::u32(bytes, 4);
    const size_t typeList = map + classic::u16(bytes, map + 24);
    classic::set16(looping, typeList, 0x1000); // far more types than the map holds
    WriteBytes(scratch / "loop.rsrc", looping);
    EXPECT_EQ(-1, open(scratch / "loop.rsrc", fsRdPerm));
    EXPECT_EQ(mapReadErr, ResError());

    WriteBytes(scratch / "empty", {});
    EXPECT_EQ(-1, open(scratch / "empty", fsRdPerm));
    EXPECT_EQ(eofErr, ResError());
    EXPECT_EQ(-1, open(scratch / "missing", fsRdPerm));
    EXPECT_EQ(fnfErr, ResError());
    // A folder is refused as not a file.
    EXPECT_EQ(-1, open(scratch.Path(), fsRdPerm));
    EXPECT_EQ(notAFileErr, ResError());
    // A FIFO (no writer: opening it would wait for one) and a device answer at once.
    ASSERT_EQ(0, mkfifo((scratch / "fifo.rsrc").c_str(), 0600));
    for (SInt8 permission : {fsRdPerm, fsRdWrPerm, fsCurPerm}) {
        EXPECT_EQ(-1, open(scratch / "fifo.rsrc", permission));
        EXPECT_EQ(notAFileErr, ResError());
    }
    EXPECT_EQ(-1, open("/dev/null", fsRdPerm));
    EXPECT_EQ(notAFileErr, ResError());
    // A missing parent folder answers file-not-found, as a missing file does.
    EXPECT_EQ(-1, open(scratch / "missing/x", fsRdPerm));
    EXPECT_EQ(fnfErr, ResError());
    // None of these failures changed the current file, still the one opened first.
    EXPECT_EQ(goodRef, CurResFile());
}

TEST_F(HostResources, ReleasedAndDisposedResourcesAreReadAgainAndChangedOnesWaitForTheWrite)
{
    std::string path = file("a.rsrc", {resource(kWINT, 1, "one", {1}), resource(kWINT, 2, "two", {2})});
    ASSERT_GT(open(path, fsRdWrPerm), 0);
    Handle one = Get1Resource(kWINT, 1);
    // Releasing an unchanged resource disposes its handle; the next get reads the data again from
    // the file.
    ReleaseResource(one);
    EXPECT_EQ(noErr, ResError());
    EXPECT_FALSE(HostIsHandle(one));
    one = Get1Resource(kWINT, 1);
    EXPECT_EQ((std::vector<uint8_t>{1}), bytesOf(one));
    DisposeHandle(one); // given back as by a release
    EXPECT_FALSE(HostIsHandle(one));
    EXPECT_EQ((std::vector<uint8_t>{1}), bytesOf(Get1Resource(kWINT, 1)));

    Handle two = Get1Resource(kWINT, 2);
    SetHandleSize(two, 3);
    std::memcpy(*two, "\x09\x08\x07", 3);
    ChangedResource(two);
    ReleaseResource(two);
    DisposeHandle(two);
    EXPECT_TRUE(HostIsHandle(two)); // changed: the file keeps it until it is written
    EXPECT_EQ(two, Get1Resource(kWINT, 2));
    // WriteResource stores this one resource, so the file then holds its new three bytes, and a
    // release can now free it.
    WriteResource(two);
    EXPECT_EQ(noErr, ResError());
    EXPECT_EQ((std::vector<ClassicResource>{resource(kWINT, 1, "one", {1}), resource(kWINT, 2, "two", {9, 8, 7})}),
              ReadClassic(ReadBytes(path)));
    ReleaseResource(two);
    EXPECT_FALSE(HostIsHandle(two));

    Handle plain = NewHandle(1);
    // A handle never read from a file is no resource: release and info both answer resNotFound and
    // leave the handle alive.
    ReleaseResource(plain);
    EXPECT_EQ(resNotFound, ResError());
    GetResInfo(plain, nullptr, nullptr, nullptr);
    EXPECT_EQ(resNotFound, ResError());
    EXPECT_TRUE(HostIsHandle(plain));
    DisposeHandle(plain);
}

TEST_F(HostResources, DetachedAndRemovedHandlesBecomeTheCallers)
{
    std::string path = file("a.rsrc", {resource(kWINT, 1, "one", {1}), resource(kWINT, 2, "two", {2})});
    SInt16 ref = open(path, fsRdWrPerm);
    Handle copy = Get1Resource(kWINT, 1);
    // Detached, the handle is the caller's and no longer the file's, so it can be added again
    // under a new id.
    DetachResource(copy);
    ASSERT_EQ(noErr, ResError());
    AddResource(copy, kWINT, 3, Pascal("copy").data()); // a copy of layout 1 as layout 3
    ASSERT_EQ(noErr, ResError());
    // Id 1 is read again into a fresh handle, since the old one now stands for id 3.
    EXPECT_NE(copy, Get1Resource(kWINT, 1));

    Handle removed = Get1Resource(kWINT, 2);
    RemoveResource(removed);
    ASSERT_EQ(noErr, ResError());
    EXPECT_EQ(nullptr, Get1Resource(kWINT, 2));
    UpdateResFile(ref);
    ASSERT_EQ(noErr, ResError());
    CloseResFile(ref);
    // A removed resource's handle outlives the update and the close, still holding its data, for
    // the caller to dispose.
    EXPECT_TRUE(HostIsHandle(removed));
    EXPECT_EQ((std::vector<uint8_t>{2}), bytesOf(removed));
    DisposeHandle(removed);
    EXPECT_EQ((std::vector<ClassicResource>{resource(kWINT, 1, "one", {1}), resource(kWINT, 3, "copy", {1})}),
              ReadClassic(ReadBytes(path)));

    ref = open(path, fsRdWrPerm);
    Handle added = handleOf({5});
    AddResource(added, kWINT, 5, nullptr);
    DetachResource(added); // its data exist only in the handle
    EXPECT_EQ(resAttrErr, ResError());
}

TEST_F(HostResources, ChangesThatWouldLoseOrConfuseResourcesAreRefused)
{
    std::string a = file("a.rsrc", {resource(kWINT, 1, "one", {1}), resource(kWINT, 2, "two", {2}),
                                    resource(kWINT, 9, "locked", {9}, resProtected)});
    std::string b = file("b.rsrc", {resource(kSTR, 1, "", {})});
    SInt16 refA = open(a, fsRdWrPerm);
    Handle one = Get1Resource(kWINT, 1);

    AddResource(handleOf({}), kWINT, 2, nullptr);
    EXPECT_EQ(addResFailed, ResError()); // the id is taken
    AddResource(one, kWINT, 7, nullptr);
    EXPECT_EQ(addResFailed, ResError()); // already a resource
    char* block = nullptr;
    // The address of a pointer variable, not a handle the memory manager made.
    AddResource(&block, kWINT, 7, nullptr);
    EXPECT_EQ(addResFailed, ResError()); // not a handle
    // Moving resource 1 onto id 2, which is taken, is refused like an add.
    SetResInfo(one, 2, nullptr);
    EXPECT_EQ(addResFailed, ResError());
    // Resource 9 is protected, so it can be neither removed nor renumbered.
    RemoveResource(Get1Resource(kWINT, 9));
    EXPECT_EQ(rmvResFailed, ResError());
    SetResInfo(Get1Resource(kWINT, 9), 10, nullptr);
    EXPECT_EQ(resAttrErr, ResError());

    SetResInfo(one, 1, Pascal("renamed").data()); // same id, new name
    EXPECT_EQ(noErr, ResError());
    // Renaming and renumbering are separate steps: a null name keeps the old one.
    SetResInfo(one, 3, nullptr); // new id, name kept
    EXPECT_EQ(noErr, ResError());
    EXPECT_EQ(one, Get1Resource(kWINT, 3));
    EXPECT_EQ(nullptr, Get1Resource(kWINT, 1));
    EXPECT_EQ("renamed", nameOf(one));

    SInt16 refB = open(b, fsRdPerm);
    RemoveResource(Get1Resource(kWINT, 2) /* not in the current file */);
    EXPECT_EQ(rmvResFailed, ResError());
    RemoveResource(GetResource(kWINT, 2)); // found in A below, but B is current
    EXPECT_EQ(rmvResFailed, ResError());
    // B was opened read-only, so changes to it are refused even though A below it can be written.
    AddResource(handleOf({}), kSTR, 2, nullptr);
    EXPECT_EQ(wrPermErr, ResError());
    ChangedResource(Get1Resource(kSTR, 1));
    EXPECT_EQ(wrPermErr, ResError());
    SetResInfo(Get1Resource(kSTR, 1), 3, nullptr);
    EXPECT_EQ(wrPermErr, ResError());
    CloseResFile(refB);
    CloseResFile(refA);
    AddResource(handleOf({}), kSTR, 2, nullptr);
    // After both closes no file is current.
    EXPECT_EQ(resFNotFound, ResError()); // no file is open
}

TEST_F(HostResources, RandomAddsRemovalsAndNewIdsKeepTheFirstResourceOfEachIdFound)
{
    // A file whose ids repeat, changed at random and checked against a list kept here: (id,
    // number held in the data) in the file's order.
    std::vector<std::pair<int16_t, int>> model;
    std::vector<ClassicResource> stored;
    auto data = [](int number) { return std::vector<uint8_t>{uint8_t(number >> 8), uint8_t(number)}; };
    // Reads the two data bytes back as a big-endian number, or -1 for a missing resource:
    // data(300) is {1, 44}, read back as 1 * 256 + 44 = 300.
    auto numberOf = [](Handle h) { return h != nullptr ? (uint8_t(**h) << 8) | uint8_t((*h)[1]) : -1; };
    for (int i = 0; i < 300; ++i) {
        int16_t id = int16_t(i % 200 - 50); // -50 .. 149, the first 100 twice
        stored.push_back(resource(kTEST, id, "", data(i)));
        model.push_back({id, i});
    }
    SInt16 ref = open(file("many.rsrc", stored), fsRdWrPerm);
    ASSERT_GT(ref, 0);
    // Gives the model's first entry with an id, matching the file's rule that a get finds the
    // first resource of that id.
    auto holderOf = [&](int16_t id) {
        for (size_t k = 0; k < model.size(); ++k)
            if (model[k].first == id)
                return int(k);
        return -1;
    };
    // A fixed seed makes every run take the same 1500 steps.
    std::mt19937 random(33);
    int next = 300;
    for (int step = 0; step < 1500; ++step) {
        // Ids are drawn from -60 to 259, wider than the stored -50 to 149, so both free and taken
        // ids come up.
        const int16_t id = int16_t(int(random() % 320) - 60);
        // k picks an existing entry by position and is drawn every step, whether the step uses it
        // or not.
        const int k = model.empty() ? -1 : int(random() % model.size());
        switch (random() % 3) {
        case 0:
        {
            Handle h = handleOf(data(next));
            AddResource(h, kTEST, id, nullptr);
            // Adding an id already held is refused and the handle stays the test's to dispose; a
            // free id is appended to the model.
            EXPECT_EQ(holderOf(id) >= 0 ? addResFailed : noErr, ResError());
            if (holderOf(id) < 0)
                model.push_back({id, next});
            else
                DisposeHandle(h);
            ++next;
        }
            break;
        case 1:
            if (k >= 0) {
                // Index k + 1 reaches model entry k, because indexes start at 1 and follow the
                // file's order.
                Handle h = Get1IndResource(kTEST, SInt16(k + 1));
                ASSERT_EQ(model[size_t(k)].second, numberOf(h));
                RemoveResource(h);
                ASSERT_EQ(noErr, ResError());
                DisposeHandle(h);
                model.erase(model.begin() + k);
            }
            break;
        default:
            if (k >= 0) {
                const int holder = holderOf(id);
                SetResInfo(Get1IndResource(kTEST, SInt16(k + 1)), id, nullptr);
                // Renumbering onto an id another entry holds is refused; onto a free id, or onto
                // one whose first holder is this entry, it succeeds.
                EXPECT_EQ(holder >= 0 && holder != k ? addResFailed : noErr, ResError());
                if (holder < 0 || holder == k)
                    model[size_t(k)].first = id;
            }
            break;
        }
        // Every 100 steps the count and, for each id in the drawn range, the data of its first
        // holder or a missing resource are checked.
        if (step % 100 == 99) {
            ASSERT_EQ(SInt16(model.size()), Count1Resources(kTEST));
            for (int16_t each = -60; each < 260; ++each) {
                const int holder = holderOf(each);
                ASSERT_EQ(holder >= 0 ? model[size_t(holder)].second : -1, numberOf(Get1Resource(kTEST, each)))
                    << "id " << each << " after step " << step;
            }
        }
    }
    CloseResFile(ref);
}

TEST_F(HostResources, ReadOnlyMapsAndMemoryFilesTakeNoChanges)
{
    std::string path = scratch / "ro.rsrc";
    // Built with the map's read-only attribute, so even a read-write open takes no changes.
    WriteBytes(path, HandBuildClassic({resource(kWINT, 1, "", {1})}, mapReadOnly));
    SInt16 ref = open(path, fsRdWrPerm);
    ASSERT_GT(ref, 0);
    AddResource(handleOf({}), kWINT, 2, nullptr);
    EXPECT_EQ(wrPermErr, ResError());

    std::vector<uint8_t> bytes = HandBuildClassic({resource(kSTR, 4, "mem", {4, 4})});
    SInt16 memory = HostOpenMemoryResFile(bytes.data(), bytes.size());
    ASSERT_GT(memory, 0);
    EXPECT_EQ(memory, CurResFile());
    EXPECT_EQ("mem", nameOf(Get1Resource(kSTR, 4)));
    AddResource(handleOf({}), kSTR, 5, nullptr);
    EXPECT_EQ(wrPermErr, ResError());
    // With nothing to write, an update of the memory file succeeds.
    UpdateResFile(memory);
    EXPECT_EQ(noErr, ResError());
    // Twenty bytes are too few to hold a map.
    EXPECT_EQ(-1, HostOpenMemoryResFile(bytes.data(), 20));
    EXPECT_EQ(mapReadErr, ResError());
}

TEST_F(HostResources, WriteAccessRereadsAFileAnotherProcessReplaced)
{
    std::string path = file("a.rsrc", {resource(kWINT, 1, "old", {1})});
    SInt16 ref = open(path, fsRdPerm);
    Handle old = Get1Resource(kWINT, 1);
    // Another writer replaces the file while it is open read-only here.
    WriteBytes(path, HandBuildClassic({resource(kWINT, 1, "new", {1, 2}), resource(kWINT, 2, "", {})}));
    // Gaining write access keeps the same reference but reads the file afresh: two resources, the
    // first renamed.
    EXPECT_EQ(ref, open(path, fsRdWrPerm));
    EXPECT_EQ(2, Count1Resources(kWINT));
    EXPECT_EQ("new", nameOf(Get1Resource(kWINT, 1)));
    EXPECT_TRUE(HostIsHandle(old)); // the old data stay with whoever holds them
    DisposeHandle(old);
}

// Another editor's save renames its new file over the path after this open and before this lock:
// the open starts again from that file, so this save keeps what the other one stored.
TEST_F(HostResources, ASaveRenamedOverTheFileBetweenOpenAndLockIsReadAndKept)
{
    for (bool openBefore : {false, true}) {
        std::string path = file("a.rsrc", {resource(kWINT, 1, "", {1})});
        if (openBefore) { // open read-only first: write access is then gained by a new open
            ASSERT_GT(open(path, fsRdPerm), 0);
        }
        // Runs at the host's exclusive lock, after its open: writes a two-resource file under
        // another name and renames it over the path.
        gBeforeWriteLock = [&] {
            WriteBytes(scratch / "other", HandBuildClassic({resource(kWINT, 1, "", {1}), resource(kWINT, 2, "", {2})}));
            std::rename((scratch / "other").c_str(), path.c_str());
        };
        SInt16 ref = open(path, fsRdWrPerm);
        ASSERT_GT(ref, 0) << ResError();
        // Two resources show that the open started again from the renamed file.
        EXPECT_EQ(2, Count1Resources(kWINT));
        AddResource(handleOf({3}), kWINT, 3, nullptr);
        UpdateResFile(ref);
        EXPECT_EQ(noErr, ResError());
        EXPECT_EQ(3u, ReadClassic(ReadBytes(path)).size()) << "opened before: " << openBefore;
        // Closes everything so that the next pass opens its file fresh.
        HostCloseAllResourceFiles();
    }
    // Deleted in that moment instead: nothing is found.
    std::string path = file("b.rsrc", {resource(kWINT, 1, "", {1})});
    // Removing the file at the lock leaves nothing to open, which is answered as file-not-found.
    gBeforeWriteLock = [&] { std::remove(path.c_str()); };
    EXPECT_EQ(-1, open(path, fsRdWrPerm));
    EXPECT_EQ(fnfErr, ResError());
}

TEST_F(HostResources, ManyNamedResourcesAreWrittenAndReadBackUntilTheMapIsFull)
{
    std::string path = emptyFile("many.rsrc");
    SInt16 ref = open(path, fsRdWrPerm);
    for (int i = 0; i < 6000; ++i)
        AddResource(handleOf({uint8_t(i)}), kWINT, SInt16(i), Pascal(Numbered("n", i)).data());
    ASSERT_EQ(noErr, ResError());
    UpdateResFile(ref);
    ASSERT_EQ(noErr, ResError());
    CloseResFile(ref);
    std::vector<ClassicResource> all = ReadClassic(ReadBytes(path));
    ASSERT_EQ(6000u, all.size());
    EXPECT_EQ(resource(kWINT, 5999, "n5999", {uint8_t(5999)}), all.back());

    ref = open(path, fsRdWrPerm);
    EXPECT_EQ(6000, Count1Resources(kWINT));
    std::vector<uint8_t> longName(1, 255);
    longName.insert(longName.end(), 255, 'x');
    int added = 0;
    // Adds 255-character names until the map has no room left; more than 100 fit, and the loop
    // stops at the first refusal.
    while (added < 1000) {
        AddResource(handleOf({}), kSTR, SInt16(added), longName.data());
        if (ResError() != noErr)
            break;
        ++added;
    }
    EXPECT_EQ(addResFailed, ResError());
    EXPECT_GT(added, 100);
    UpdateResFile(ref);
    // Only the accepted additions are pending, so the update succeeds and stores 6000 plus those.
    EXPECT_EQ(noErr, ResError());
    EXPECT_EQ(6000u + size_t(added), ReadClassic(ReadBytes(path)).size());
}

// A file's resources are read into handles that share one block: each is still a copy of its own,
// and a handle that outlives the file (detached while locked) keeps its bytes.
TEST_F(HostResources, ResourceHandlesAreCopiesThatOutliveTheirFile)
{
    std::string path = file("a.rsrc", {resource(kWINT, 1, "one", {1, 1, 1}), resource(kWINT, 2, "two", {2, 2}),
                                       resource(kWINT, 3, "three", std::vector<uint8_t>(40, 3))});
    SInt16 ref = open(path, fsRdWrPerm);
    ASSERT_GT(ref, 0);
    Handle one = Get1IndResource(kWINT, 1);
    Handle two = Get1IndResource(kWINT, 2);
    Handle three = Get1IndResource(kWINT, 3);
    // All three handles point into one block read from the file.
    ASSERT_TRUE(HostHandleInSharedBlock(one) && HostHandleInSharedBlock(two) && HostHandleInSharedBlock(three));

    // Written to but never marked changed, so the release drops the edit and the next get reads
    // the file's bytes.
    std::memset(*one, 0x77, 3); // scribbled on, never marked changed
    ReleaseResource(one);
    EXPECT_EQ((std::vector<uint8_t>{1, 1, 1}), bytesOf(Get1Resource(kWINT, 1)));

    // Growing past its share of the block still works, and the grown data are what the update
    // writes.
    SetHandleSize(two, 5000); // grows out of the block
    ASSERT_EQ(noErr, MemError());
    (*two)[4999] = 9;
    ChangedResource(two);
    // Locked and then detached, the handle keeps its 40 bytes after the file closes.
    HLock(three);
    DetachResource(three);
    ASSERT_EQ(noErr, ResError());
    UpdateResFile(ref);
    ASSERT_EQ(noErr, ResError());
    CloseResFile(ref);

    EXPECT_EQ(std::vector<uint8_t>(40, 3), bytesOf(three));
    HUnlock(three);
    // Once unlocked it can grow, and its first 40 bytes come along.
    SetHandleSize(three, 41);
    EXPECT_EQ(std::vector<uint8_t>(40, 3), std::vector<uint8_t>(*three, *three + 40));
    DisposeHandle(three);
    std::vector<ClassicResource> written = ReadClassic(ReadBytes(path));
    ASSERT_EQ(3u, written.size());
    // The second resource is written at its new 5000 bytes: the first two as read from the file,
    // the last the 9 set above.
    EXPECT_EQ(5000u, written[1].data.size());
    EXPECT_EQ(std::vector<uint8_t>({2, 2}), std::vector<uint8_t>(written[1].data.begin(), written[1].data.begin() + 2));
    EXPECT_EQ(9, written[1].data[4999]);
}
