// The Resource Manager over whole-file images: a file is read and checked once when it opens,
// resources are copied out of the image into handles on demand, and an update lays the whole file
// out anew and replaces it through a new file and a rename.
#include "HostResources.h"

#include "HostFileLocks.h"
#include "HostMemory.h"
#include "HostPathNames.h"
#include "HostReplacementFile.h"
#include "HostResourceFile.h"
#include "HostResourcesMap.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Declared ahead of ResourceEntry so that each entry can point back to the file that holds it.
struct ResourceFile;

// Until a resource changes, its name and data are read from the file's image by offset. A name set
// in memory goes to ownName, and changed data stay in the handle until updateFile writes the file
// and points the offsets into the new image.
struct ResourceEntry {
    ResType type = 0;
    ResID id = 0;
    uint8_t attributes = 0;
    // stored and changed decide where updateFile takes the data from. When changed is set, it uses
    // the handle. Otherwise, when stored is set, it uses the image at dataOffset. Otherwise the
    // resource has no data.
    bool stored : 1 = false;  // the data are in the image
    bool changed : 1 = false; // the handle holds data not written yet
    bool named : 1 = false;   // a name is stored, an empty one included
    // The offset is that of the name's length byte; nameLength reads that byte, and the characters
    // follow it.
    int64_t nameOffset = -1; // in the file's image; -1: no name; not used when ownName is set
    // Meaningful only while stored is set: load copies dataLength bytes from this offset of the
    // image.
    uint32_t dataOffset = 0;
    uint32_t dataLength = 0;
    Handle handle = nullptr; // loaded or added data, owned by the file while attached; its owner is this entry
    ResourceFile* file = nullptr;
    std::unique_ptr<uint8_t[]> ownName; // length-prefixed, when the name was set in memory
};
// Every resource of every open file has an entry, so the build fails if new fields make it larger
// than 48 bytes.
static_assert(sizeof(ResourceEntry) <= 48, "an entry per resource: keep it small");

// The resources of one type in a file. GetIndResource counts through entries in this order, and
// updateFile writes them in this order.
struct TypeGroup {
    ResType type;
    std::vector<ResourceEntry*> entries;             // in the file's order
    // The first entry of each id, made when an id is first looked for (reading by index needs
    // none) and kept up to date from then on.
    HostResourcesMap<ResID, ResourceEntry*> firstById;
    // Until this is set, indexEntry and unindexEntry leave firstById alone; findIn builds it from
    // entries at the first lookup.
    bool indexed = false;
};

// The bytes of a file, read into memory that is not cleared first, or laid out by the writer.
class FileImage {
public:
    // A default image has no data and size 0. Because of the unique_ptr member, images can only be
    // moved, and a move keeps the buffer where it is, so mData stays valid.
    FileImage() = default;
    // Takes a buffer laid out by HostResourceFile::Build, or bytes copied for a file held in
    // memory.
    explicit FileImage(std::vector<uint8_t>&& bytes)
        : mLaidOut(std::move(bytes)), mData(mLaidOut.data()), mSize(mLaidOut.size())
    {
    }
    // Takes memory from readWhole; size can be smaller than the allocation when the file shrank
    // while it was read.
    FileImage(std::unique_ptr<uint8_t[]> bytes, size_t size) : mRead(std::move(bytes)), mData(mRead.get()), mSize(size) {}

    const uint8_t* data() const { return mData; }
    size_t size() const { return mSize; }
    // Not bounds-checked: callers pass offsets that Parse produced for this image.
    uint8_t operator[](size_t i) const { return mData[i]; }

private:
    std::vector<uint8_t> mLaidOut;
    std::unique_ptr<uint8_t[]> mRead;
    const uint8_t* mData = nullptr;
    size_t mSize = 0;
};

// The entries of one file, made in blocks (one block for all the entries of the file as read)
// and reused after removal, so that their addresses stay fixed while the file is open.
class EntryStore {
public:
    // Adds a block of exactly n entries when the last block has less room, so the entries of a
    // whole file can all be made in one block. EntryMaker passes the count that parsing reports.
    void Reserve(size_t n)
    {
        if (mBlocks.empty() || mBlocks.back().Room() < n)
            mBlocks.emplace_back(n);
    }
    // Hands back the most recently freed entry first. Otherwise it makes the next entry of the
    // last block, adding a block when that one is full.
    ResourceEntry* New()
    {
        if (!mFree.empty()) {
            ResourceEntry* entry = mFree.back();
            mFree.pop_back();
            return entry;
        }
        if (mBlocks.empty() || mBlocks.back().Room() == 0)
            mBlocks.emplace_back(std::max<size_t>(64, mBlocks.empty() ? 0 : mBlocks.back().Size()));
        return mBlocks.back().Next();
    }
    // Resetting the entry frees its ownName but disposes of no handle, so callers detach the
    // handle first, as RemoveResource does.
    void Delete(ResourceEntry* entry)
    {
        *entry = ResourceEntry();
        mFree.push_back(entry);
    }

private:
    // Room for entries, each made only when it is handed out.
    class Block {
    public:
        // Raw storage only; Next constructs entries one at a time with placement new, and only the
        // first mUsed are ever destroyed.
        explicit Block(size_t size)
            : mEntries(static_cast<ResourceEntry*>(::operator new(size * sizeof(ResourceEntry)))), mSize(size)
        {
        }
        // The vector of blocks moves them when it grows. The storage itself stays put, so entries
        // keep their addresses, and the moved-from block is left owning nothing.
        Block(Block&& other) noexcept
            : mEntries(std::exchange(other.mEntries, nullptr)), mSize(std::exchange(other.mSize, 0)),
              mUsed(std::exchange(other.mUsed, 0))
        {
        }
        Block& operator=(Block&&) = delete;
        ~Block()
        {
            // Freed entries are default values that are still constructed, so destroying all the
            // used ones covers them too.
            std::destroy_n(mEntries, mUsed);
            ::operator delete(mEntries);
        }
        size_t Size() const { return mSize; }
        size_t Room() const { return mSize - mUsed; }
        ResourceEntry* Next() { return new (mEntries + mUsed++) ResourceEntry(); }

    private:
        ResourceEntry* mEntries;
        size_t mSize;
        size_t mUsed = 0;
    };

    std::vector<Block> mBlocks;
    std::vector<ResourceEntry*> mFree;
};

struct ResourceFile {
    SInt16 refNum = 0;
    // The number of opens not yet closed. Opening the same file again raises it, and CloseResFile
    // closes the file only when it falls to zero.
    int openCount = 1;
    // Set for files made by HostOpenMemoryResFile. They have no path, findOpen skips them, and
    // they are never writable.
    bool inMemory = false;
    std::string path; // canonical
    // device, inode, size and modified come from the last stat. findOpen matches on device and
    // inode; sameContents compares all four.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    int fd = -1;      // held, with the write lock, while the file is writable
    bool writable = false;
    FileImage image;
    // A set mapReadOnly bit makes canChange refuse changes even when the file is open for writing.
    uint16_t mapAttributes = 0;
    // The reserve is handed to Build on each update, so its bytes are kept in the rewritten file.
    bool hasHeaderReserve = false;
    std::array<uint8_t, 240> headerReserve{};
    std::vector<std::unique_ptr<TypeGroup>> types;
    EntryStore entries;
    // Where its resources' handles are made: one block for the data of all resources stored in
    // the image, made when the first is read.
    HostHandleBlock* handleBlock = nullptr;
    size_t handleBlockBytes = 0; // still to be made while nonzero
    // The bytes the name list will take when written. Every name change keeps it current, so that
    // mapFits can check a change before making it.
    size_t nameListLength = 0;
    // Set by every change; updateFile does nothing while it is clear.
    bool changed = false;

    // Closes the descriptor held for writing, if there is one, and gives back the handle block.
    ~ResourceFile()
    {
        if (fd >= 0)
            close(fd);
        HostReleaseHandleBlock(handleBlock);
    }
};

// files owns the open files, keyed by refNum. chain is the search order. current is where the Get1
// calls and AddResource look, and application is the file that UseResFile(0) selects.
struct ManagerState {
    std::map<SInt16, std::unique_ptr<ResourceFile>> files;
    std::vector<ResourceFile*> chain; // the top first; the application's file last
    ResourceFile* current = nullptr;
    ResourceFile* application = nullptr;
    // The number newRefNum handed out last; the next search for a free number starts after it.
    SInt16 lastRefNum = 0;
    // What ResError answers; each call below sets it.
    OSErr error = noErr;
};

// Never destroyed: handles may still be given back by static destructors at exit.
ManagerState& state()
{
    static auto* s = new ManagerState;
    return *s;
}

void setError(OSErr err)
{
    state().error = err;
}

// ---- Entries ----------------------------------------------------------------------------------

size_t nameLength(const ResourceEntry& e)
{
    // A name set in memory comes before the image's. Both an unnamed resource and an empty name
    // give 0, so named is what tells them apart.
    if (e.ownName)
        return e.ownName[0];
    return e.nameOffset >= 0 ? e.file->image[size_t(e.nameOffset)] : 0;
}

// A name set in memory, length-prefixed.
std::unique_ptr<uint8_t[]> ownNameOf(const uint8_t* name, size_t length)
{
    // name points at a length-prefixed string and its characters are copied from name + 1. With
    // length 0 nothing is read, so callers may pass null. For example, "\x03abc" becomes {3, 'a',
    // 'b', 'c'}.
    auto own = std::make_unique<uint8_t[]>(1 + length);
    own[0] = uint8_t(length);
    if (length > 0)
        std::memcpy(own.get() + 1, name + 1, length);
    return own;
}

// The bytes a new name adds to the name list: "abc" adds 4, and an empty name adds 0.
size_t nameListBytes(size_t length)
{
    return length > 0 ? 1 + length : 0;
}

// The name-list bytes the entry's name takes: an empty name stored takes its length byte.
size_t storedNameBytes(const ResourceEntry& e)
{
    return e.named ? 1 + nameLength(e) : 0;
}

// A linear search over the file's types; null when the file has none of this type.
TypeGroup* groupOf(ResourceFile& file, ResType type)
{
    for (auto& group : file.types)
        if (group->type == type)
            return group.get();
    return nullptr;
}

ResourceEntry* findIn(ResourceFile& file, ResType type, ResID id)
{
    TypeGroup* group = groupOf(file, type);
    if (group == nullptr)
        return nullptr;
    // Builds the id index at the first lookup in this group, sized for all its entries.
    if (!group->indexed) {
        group->firstById.Reserve(group->entries.size());
        for (ResourceEntry* entry : group->entries)
            group->firstById.Insert(entry->id, entry); // keeps the first of each id
        group->indexed = true;
    }
    return group->firstById.Find(id);
}

// Without an index there is nothing to update, since findIn will build it from entries anyway.
void indexEntry(TypeGroup& group, ResourceEntry* entry)
{
    if (group.indexed)
        group.firstById.Insert(entry->id, entry);
}

// After an entry left an id, another entry of that id (a file may hold duplicates) takes its place.
void unindexEntry(TypeGroup& group, ResourceEntry* entry)
{
    // Nothing changes unless the index answers this entry for its id; a later duplicate of the id
    // was never in the index.
    if (!group.indexed || group.firstById.Find(entry->id) != entry)
        return;
    group.firstById.Erase(entry->id);
    // Example: a group holds A and then B, both with id 5. When A leaves, id 5 maps to B.
    // RemoveResource calls this before erasing the entry, so the loop skips the entry itself.
    for (ResourceEntry* other : group.entries)
        if (other != entry && other->id == entry->id) {
            group.firstById.Insert(entry->id, other);
            return;
        }
}

ResourceEntry* entryOf(Handle h)
{
    // The owner of a handle is the entry it belongs to. Null, for a handle the file let go of or
    // one never added, makes the calls below answer an error.
    return h != nullptr ? static_cast<ResourceEntry*>(HostHandleOwner(h)) : nullptr;
}

// Hands back the handle already made, so repeated gets of one resource give the same handle.
Handle load(ResourceEntry& entry)
{
    if (entry.handle != nullptr)
        return entry.handle;
    ResourceFile& file = *entry.file;
    // The block is tried only once, at the first load in the file, sized by EntryMaker for every
    // stored resource's data.
    if (file.handleBlockBytes > 0) {
        // When the block cannot be had, each handle gets its own memory.
        file.handleBlock = HostNewHandleBlock(file.handleBlockBytes);
        file.handleBlockBytes = 0;
    }
    // Passing the entry as owner lets entryOf and HostResourceHandleDisposing find it from the
    // handle.
    Handle h = HostNewHandleInBlock(file.handleBlock, Size(entry.dataLength), &entry);
    if (h == nullptr) {
        setError(memFullErr);
        return nullptr;
    }
    // An empty resource copies nothing.
    if (entry.dataLength > 0)
        std::memcpy(*h, file.image.data() + entry.dataOffset, entry.dataLength);
    entry.handle = h;
    return h;
}

// The file lets go of a handle without freeing it. When the handle stays with a holder, it
// leaves the file's block, which then does not outlive the file for it.
void detachHandle(ResourceEntry& entry, bool keptByHolder)
{
    if (entry.handle == nullptr)
        return;
    // Once the owner is cleared, entryOf no longer finds the entry from this handle.
    HostSetHandleOwner(entry.handle, nullptr);
    // DetachResource, RemoveResource and a reread in upgradeToWrite pass true because the caller
    // keeps the handle. freeHandle passes false because the handle is freed next.
    if (keptByHolder)
        HostGiveHandleItsOwnBytes(entry.handle);
    entry.handle = nullptr;
}

// Detaches before disposing. The entry then holds no handle, and the next load makes a new one
// from the image.
void freeHandle(ResourceEntry& entry)
{
    Handle h = entry.handle;
    detachHandle(entry, false);
    if (h != nullptr)
        DisposeHandle(h);
}

bool canChange(const ResourceFile& file)
{
    return file.writable && (file.mapAttributes & mapReadOnly) == 0;
}

// Whether the map still fits its layout with one more resource of addedType (when given) and a
// name list of this length.
bool mapFits(const ResourceFile& file, const ResType* addedType, size_t nameListLength)
{
    // Counts the entries of each type as they would be after the change: one more in addedType's
    // group, or a new group of one when the file has no such type. For example, groups of 3 and 2
    // plus a new type give {3, 2, 1}.
    std::vector<uint32_t> counts;
    bool placed = addedType == nullptr;
    for (const auto& group : file.types) {
        uint32_t count = uint32_t(group->entries.size());
        if (!placed && group->type == *addedType) {
            ++count;
            placed = true;
        }
        counts.push_back(count);
    }
    if (!placed)
        counts.push_back(1);
    return HostResourceFile::MapFits(counts, nameListLength);
}

// ---- Files ------------------------------------------------------------------------------------

ResourceFile* fileOf(SInt16 refNum)
{
    auto& files = state().files;
    auto it = files.find(refNum);
    return it != files.end() ? it->second.get() : nullptr;
}

SInt16 newRefNum()
{
    ManagerState& s = state();
    // Walks forward from the last number, wrapping from 0x7FFF back to 1 and skipping numbers in
    // use. After every number has been tried once, it answers -1. Numbers are always positive, so
    // they never clash with 0, which UseResFile reads as the application's file.
    for (int tries = 0; tries < 0x7FFF; ++tries) {
        s.lastRefNum = SInt16(s.lastRefNum >= 0x7FFF ? 1 : s.lastRefNum + 1);
        if (s.files.count(s.lastRefNum) == 0)
            return s.lastRefNum;
    }
    return -1;
}

// Makes a file's groups and entries from the records of its image as they are read.
class EntryMaker final : public HostResourceRecordSink {
public:
    EntryMaker(ResourceFile& file, const FileImage& image) : mFile(file), mImage(image) {}

    void Reserve(size_t count) override { entries.Reserve(count); }

    void BeginType(ResType type, size_t count) override
    {
        types.push_back(std::make_unique<TypeGroup>());
        mGroup = types.back().get();
        mGroup->type = type;
        mGroup->entries.reserve(count);
    }

    void Add(const HostResourceRecord& record) override
    {
        ResourceEntry* entry = entries.New();
        entry->type = record.type;
        entry->id = record.id;
        entry->attributes = record.attributes;
        entry->nameOffset = record.nameOffset;
        // A stored empty name has an offset of 0 or more, so it counts as named and takes its
        // length byte.
        entry->named = record.nameOffset >= 0;
        entry->stored = true;
        entry->dataOffset = record.dataOffset;
        entry->dataLength = record.dataLength;
        // Points at the file the entries will belong to, even though they move into it only after
        // Parse succeeds.
        entry->file = &mFile;
        // A name of "abc" adds 4 bytes to the name-list length; a resource without a name adds
        // none.
        nameListLength += record.nameOffset >= 0 ? 1 + mImage[size_t(record.nameOffset)] : 0;
        // Sums the block bytes of each stored resource, so that one block can hold the data of
        // them all.
        handleBlockBytes += HostHandleBlockBytes(Size(record.dataLength));
        mGroup->entries.push_back(entry);
    }

    std::vector<std::unique_ptr<TypeGroup>> types;
    EntryStore entries;
    size_t nameListLength = 0;
    size_t handleBlockBytes = 0;

private:
    ResourceFile& mFile;
    // Names are read from the caller's image while Parse runs, before loadImage moves it into the
    // file.
    const FileImage& mImage;
    TypeGroup* mGroup = nullptr;
};

// Builds the file's groups from its image; on failure the file is left as it was.
OSErr loadImage(ResourceFile& file, FileImage&& image)
{
    HostResourceFileMap map;
    EntryMaker made(file, image);
    // The map attributes, the records and the maker's groups are filled here. Nothing on the file
    // changes until Parse succeeds; then everything is swapped in together.
    OSErr err = HostResourceFile::Parse(image.data(), image.size(), map, made);
    if (err != noErr)
        return err;
    file.image = std::move(image);
    file.mapAttributes = map.attributes;
    file.hasHeaderReserve = map.hasHeaderReserve;
    file.headerReserve = map.headerReserve;
    file.types = std::move(made.types);
    // Replacing the store destroys the old entries along with the old groups. upgradeToWrite lets
    // go of their handles first, and a new file has none.
    file.entries = std::move(made.entries);
    // The block was sized for the old image. The new one is made at the next load, with the size
    // counted for this image.
    HostReleaseHandleBlock(std::exchange(file.handleBlock, nullptr));
    file.handleBlockBytes = made.handleBlockBytes;
    file.nameListLength = made.nameListLength;
    file.changed = false;
    return noErr;
}

OSErr readWhole(int fd, FileImage& out, struct stat& info)
{
    if (fstat(fd, &info) != 0)
        return HostOSErrFromErrno(errno);
    if (S_ISDIR(info.st_mode))
        return notAFileErr;
    // Files larger than INT32_MAX bytes are refused before anything is allocated.
    if (info.st_size > INT32_MAX)
        return memFullErr;
    const size_t size = size_t(info.st_size);
    // Every byte is read before it is used, so the memory is not cleared first.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    if (!bytes)
        return memFullErr;
    size_t done = 0;
    while (done < size) {
        // pread reads at an explicit offset and leaves the descriptor's position alone. A read cut
        // short by a signal is tried again.
        ssize_t n = pread(fd, bytes.get() + done, size - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return HostOSErrFromErrno(errno);
        if (n == 0)
            break; // the file shrank while it was read: take what it holds
        done += size_t(n);
    }
    // The image's size is what was actually read, which can be less than the stat size.
    out = FileImage(std::move(bytes), done);
    return noErr;
}

void noteIdentity(ResourceFile& file, const struct stat& info)
{
    file.device = info.st_dev;
    file.inode = info.st_ino;
    file.size = info.st_size;
    file.modified = info.st_mtim;
}

// The nanosecond modification time is compared too. A rename over the path changes the inode, and
// a rewrite in place changes the size or the time.
bool sameContents(const ResourceFile& file, const struct stat& info)
{
    return file.device == info.st_dev && file.inode == info.st_ino && file.size == info.st_size &&
           file.modified.tv_sec == info.st_mtim.tv_sec && file.modified.tv_nsec == info.st_mtim.tv_nsec;
}

ResourceFile* findOpen(const std::string& path, const struct stat& info)
{
    // First by device and inode, which finds the file under any of its paths; then by canonical
    // path, which finds an open file whose disk file was replaced since. Memory files are skipped.
    for (auto& [refNum, file] : state().files)
        if (!file->inMemory && file->device == info.st_dev && file->inode == info.st_ino)
            return file.get();
    for (auto& [refNum, file] : state().files)
        if (!file->inMemory && file->path == path)
            return file.get();
    return nullptr;
}

// The file lets go of all its handles, freeing them or leaving them to their holders as ordinary
// handles.
void forgetAllHandles(ResourceFile& file, bool free)
{
    for (auto& group : file.types)
        for (ResourceEntry* entry : group->entries) {
            if (entry->handle == nullptr)
                continue;
            if (free) // the entry lets go first, so that DisposeHandle frees the handle whatever its state
                DisposeHandle(std::exchange(entry->handle, nullptr));
            else
                detachHandle(*entry, true);
        }
}

// How often an open for writing starts again when another writer keeps replacing the file
// between the open and the lock.
constexpr int kLockAttempts = 3;

// Gains write access for a file open read-only. When another process replaced or changed the
// file since it was read, the file is read again; its resources' handles become the callers'.
OSErr upgradeToWrite(ResourceFile& file)
{
    int fd = -1;
    OSErr err = noErr;
    bool replaced = true;
    // Opens read-write and locks. When the lock reports that the path now names a file another
    // writer put in place, it opens again. It stops on an error, on an open that was not replaced,
    // or after kLockAttempts tries.
    for (int attempt = 0; replaced && attempt < kLockAttempts; ++attempt) {
        if (fd >= 0)
            close(fd);
        err = HostOpenRegularFile(file.path.c_str(), O_RDWR, fd);
        if (err != noErr)
            return err;
        err = HostLockPathForWriting(fd, file.path.c_str(), replaced);
    }
    struct stat info;
    if (err == noErr && fstat(fd, &info) != 0)
        err = HostOSErrFromErrno(errno);
    // The file is read again only when the stat differs. The new image is checked by Parse before
    // any handle is let go, so a bad file leaves the open file and its handles as they were.
    if (err == noErr && !sameContents(file, info)) {
        FileImage image;
        err = readWhole(fd, image, info);
        HostResourceFileMap check;
        if (err == noErr)
            err = HostResourceFile::Parse(image.data(), image.size(), check);
        if (err == noErr) {
            forgetAllHandles(file, false);
            err = loadImage(file, std::move(image));
            noteIdentity(file, info);
        }
    }
    // On failure the file stays read-only and keeps its old image.
    if (err != noErr) {
        close(fd);
        return err;
    }
    // The descriptor, with its lock, is kept until the file closes or replaceFile swaps it for the
    // new file's.
    file.fd = fd;
    file.writable = true;
    return noErr;
}

// The new file goes to the top of the chain and becomes current. When no refNum is free, it
// answers null and the unique_ptr destroys the file, closing its descriptor.
ResourceFile* addFile(std::unique_ptr<ResourceFile> file)
{
    ManagerState& s = state();
    file->refNum = newRefNum();
    if (file->refNum < 0)
        return nullptr;
    ResourceFile* added = file.get();
    s.files[added->refNum] = std::move(file);
    s.chain.insert(s.chain.begin(), added);
    s.current = added;
    return added;
}

bool wantsWrite(SInt8 permission)
{
    return permission == fsWrPerm || permission == fsRdWrPerm || permission == fsRdWrShPerm;
}

ResourceFile* openPath(const std::string& rawPath, SInt8 permission, OSErr& err, int attempts = kLockAttempts)
{
    // Refuses values outside fsCurPerm to fsRdWrShPerm.
    if (permission < fsCurPerm || permission > fsRdWrShPerm) {
        err = paramErr;
        return nullptr;
    }
    std::string path;
    if ((err = HostCanonicalPath(rawPath, path)) != noErr)
        return nullptr;
    // fsCurPerm asks for write access but settles for read access when the write open is refused
    // for permission.
    bool write = wantsWrite(permission) || permission == fsCurPerm;
    int fd = -1;
    err = HostOpenRegularFile(path.c_str(), write ? O_RDWR : O_RDONLY, fd);
    if (err != noErr && permission == fsCurPerm && (err == permErr || err == wrPermErr)) {
        write = false;
        err = HostOpenRegularFile(path.c_str(), O_RDONLY, fd);
    }
    if (err != noErr)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        err = HostOSErrFromErrno(errno);
        close(fd);
        return nullptr;
    }

    // A file already open is shared: this descriptor is closed, openCount rises and the file
    // becomes current, but it keeps its place in the chain. A write request upgrades a read-only
    // file, and only fsCurPerm accepts staying read-only when that fails.
    if (ResourceFile* open = findOpen(path, info)) {
        close(fd);
        if (write && !open->writable) {
            err = upgradeToWrite(*open);
            if (err != noErr && permission != fsCurPerm)
                return nullptr;
        }
        // Cleared so that an fsCurPerm caller whose upgrade failed still sees success.
        err = noErr;
        ++open->openCount;
        state().current = open;
        return open;
    }

    bool replaced = false;
    // Writers take the write lock; readers only check that no writer holds it.
    err = write ? HostLockPathForWriting(fd, path.c_str(), replaced) : HostCheckNoWriter(fd);
    // Each retry lowers attempts, so there are at most kLockAttempts opens in all. The last one
    // goes on with its descriptor even when replaced is set.
    if (replaced && attempts > 1) { // another writer's save: start again from the file it wrote
        close(fd);
        return openPath(rawPath, permission, err, attempts - 1);
    }
    auto file = std::make_unique<ResourceFile>();
    FileImage image;
    if (err == noErr)
        err = readWhole(fd, image, info);
    if (err == noErr)
        err = loadImage(*file, std::move(image));
    if (err != noErr) {
        close(fd);
        return nullptr;
    }
    file->path = path;
    noteIdentity(*file, info);
    // A reader keeps no descriptor, because the image holds everything it reads.
    if (write) {
        file->fd = fd;
        file->writable = true;
    } else {
        close(fd);
    }
    ResourceFile* added = addFile(std::move(file));
    // tmfoErr means every refNum is in use.
    if (added == nullptr)
        err = tmfoErr;
    return added;
}

void closeFile(ResourceFile* file)
{
    ManagerState& s = state();
    // Disposes of every handle of the file, changed ones included.
    forgetAllHandles(*file, true);
    auto at = std::find(s.chain.begin(), s.chain.end(), file);
    size_t index = size_t(at - s.chain.begin());
    if (at != s.chain.end())
        s.chain.erase(at);
    if (s.current == file)
        s.current = index < s.chain.size() ? s.chain[index] : (s.chain.empty() ? nullptr : s.chain.front());
    // After this, UseResFile(0) selects no file.
    if (s.application == file)
        s.application = nullptr;
    // Erasing the map entry destroys the file, so this comes last; the pointer is dangling
    // afterwards.
    s.files.erase(file->refNum);
}

// Files searched, in order, without a copy of the chain.
struct FileRange {
    // Points into state().chain, or at state().current itself; the range holds only while neither
    // changes.
    ResourceFile* const* first;
    ResourceFile* const* last;
    ResourceFile* const* begin() const { return first; }
    ResourceFile* const* end() const { return last; }
};

// The files searched for the current file: it and those below it.
FileRange searchChain()
{
    ManagerState& s = state();
    // When current is null or not in the chain, find gives the end and the range is empty. With
    // chain A, B, C and B current, the range is B, C.
    auto at = std::find(s.chain.begin(), s.chain.end(), s.current);
    return FileRange{s.chain.data() + (at - s.chain.begin()), s.chain.data() + s.chain.size()};
}

// ---- Writing ----------------------------------------------------------------------------------

// Writes the bytes to a new file beside the file's own and renames it over; until the rename the
// old file is untouched, and a write cut short leaves no new file. On success the new file's
// descriptor holds the write lock.
OSErr replaceFile(ResourceFile& file, const std::vector<uint8_t>& bytes)
{
    HostReplacementFile replacement(file.path);
    // Made as 0600, until HostKeepPermissions gives it the replaced file's bits.
    OSErr err = replacement.Open(0600);
    if (err == noErr)
        err = HostLockForWriting(replacement.Descriptor());
    if (err == noErr)
        err = replacement.Write(bytes.data(), bytes.size());
    struct stat old;
    // The bits come from the descriptor of the file being replaced. When that stat fails, the step
    // is skipped and the new file keeps 0600.
    if (err == noErr && fstat(file.fd, &old) == 0)
        err = HostKeepPermissions(replacement.Descriptor(), old);
    if (err == noErr)
        err = replacement.Commit();
    // On failure the replacement's destructor removes the new file, and the old file and its
    // descriptor stay as they were.
    if (err != noErr)
        return err;
    close(file.fd);
    // The new file's descriptor takes the old one's place, so the file stays held for writing.
    file.fd = replacement.Release();
    struct stat info;
    // Notes the new file's identity, so that findOpen and sameContents match the file now on disk.
    if (fstat(file.fd, &info) == 0)
        noteIdentity(file, info);
    return noErr;
}

OSErr updateFile(ResourceFile& file)
{
    if (!file.changed)
        return noErr;
    if (!canChange(file))
        return wrPermErr;
    // Flattens the groups in their order. Afterwards written[i] is taken as the record laid out
    // for entries[i].
    std::vector<ResourceEntry*> entries;
    for (auto& group : file.types)
        entries.insert(entries.end(), group->entries.begin(), group->entries.end());
    std::vector<HostResourceToWrite> resources;
    resources.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        ResourceEntry& e = *entries[i];
        // An unnamed resource keeps a null name, and a resource with neither changed nor stored
        // data is written with no data.
        HostResourceToWrite r{e.type, e.id, e.attributes, nullptr, nullptr, 0};
        if (!e.named) {
        } else if (e.ownName) {
            r.name = e.ownName.get();
        } else if (e.nameOffset >= 0) {
            r.name = file.image.data() + e.nameOffset;
        }
        // Changed data are taken from the handle at its current size. Stored data are taken from
        // the old image, which must outlive Build.
        if (e.changed) {
            r.data = reinterpret_cast<const uint8_t*>(*e.handle);
            r.dataLength = uint32_t(GetHandleSize(e.handle));
        } else if (e.stored) {
            r.data = file.image.data() + e.dataOffset;
            r.dataLength = e.dataLength;
        }
        resources.push_back(r);
    }
    std::vector<uint8_t> bytes;
    std::vector<HostResourceRecord> written;
    OSErr err = HostResourceFile::Build(resources, file.mapAttributes,
                                        file.hasHeaderReserve ? &file.headerReserve : nullptr, bytes, written);
    if (err == noErr)
        err = replaceFile(file, bytes);
    if (err != noErr)
        return err;
    // The old image is dropped only after replaceFile has succeeded. From here on, every offset
    // refers to the new bytes.
    file.image = FileImage(std::move(bytes));
    for (size_t i = 0; i < entries.size(); ++i) {
        ResourceEntry& e = *entries[i];
        e.attributes = written[i].attributes;
        e.nameOffset = written[i].nameOffset;
        // The name now lives in the image at nameOffset, so the copy held in memory goes.
        e.ownName.reset();
        e.stored = true;
        e.dataOffset = written[i].dataOffset;
        e.dataLength = written[i].dataLength;
        // Handles stay attached; what they hold is now what the file holds.
        e.changed = false;
    }
    // From now on the reserve is passed to Build at each update.
    file.hasHeaderReserve = true;
    file.changed = false;
    return noErr;
}

// ---- Shared steps of the calls ----------------------------------------------------------------

ResourceEntry* changeableEntry(Handle h, OSErr missing)
{
    // missing is the error for a handle that is no resource. A file open read-only, or a read-only
    // map, gives wrPermErr.
    ResourceEntry* entry = entryOf(h);
    if (entry == nullptr) {
        setError(missing);
        return nullptr;
    }
    if (!canChange(*entry->file)) {
        setError(wrPermErr);
        return nullptr;
    }
    return entry;
}

Handle getFrom(FileRange files, ResType type, ResID id)
{
    // The first file in the order that holds the type and id wins, so a file higher in the chain
    // hides the same resource lower down. load can still set memFullErr after noErr.
    for (ResourceFile* file : files)
        if (ResourceEntry* entry = findIn(*file, type, id)) {
            setError(noErr);
            return load(*entry);
        }
    setError(resNotFound);
    return nullptr;
}

Handle getIndexed(FileRange files, ResType type, SInt16 index)
{
    // The index is 1-based and counts on through the files in order. Example: when A holds 3
    // resources of the type and B holds 2, index 4 gives B's first, while index 6, 0 or a negative
    // index gives resNotFound.
    int remaining = index;
    if (remaining >= 1) {
        for (ResourceFile* file : files) {
            TypeGroup* group = groupOf(*file, type);
            if (group == nullptr)
                continue;
            if (size_t(remaining) <= group->entries.size()) {
                setError(noErr);
                return load(*group->entries[size_t(remaining) - 1]);
            }
            remaining -= int(group->entries.size());
        }
    }
    setError(resNotFound);
    return nullptr;
}

SInt16 countIn(FileRange files, ResType type)
{
    size_t count = 0;
    for (ResourceFile* file : files)
        if (TypeGroup* group = groupOf(*file, type))
            count += group->entries.size();
    setError(noErr);
    // Capped so that it fits SInt16: a total of 40000 gives 32767.
    return SInt16(std::min<size_t>(count, 0x7FFF));
}

FileRange currentOnly()
{
    // A range of the single slot that holds the current file, or an empty range when there is
    // none.
    ResourceFile* const* current = &state().current;
    return FileRange{current, *current != nullptr ? current + 1 : current};
}

} // namespace

// ---- Files ------------------------------------------------------------------------------------

SInt16 FSpOpenResFile(const FSSpec* spec, SInt8 permission)
{
    std::string path;
    OSErr err = HostPathOfFSSpec(spec, path);
    // The answer is the refNum, or -1; ResError tells why.
    ResourceFile* file = err == noErr ? openPath(path, permission, err) : nullptr;
    setError(err);
    return file != nullptr ? file->refNum : SInt16(-1);
}

void CloseResFile(SInt16 refNum)
{
    ResourceFile* file = fileOf(refNum);
    if (file == nullptr) {
        setError(resFNotFound);
        return;
    }
    setError(noErr);
    // Only the last close of a file opened several times closes it, and that close disposes of its
    // handles.
    if (--file->openCount > 0)
        return;
    closeFile(file);
}

SInt16 CurResFile()
{
    setError(noErr);
    ResourceFile* current = state().current;
    // Answers 0 when no file is current.
    return current != nullptr ? current->refNum : 0;
}

void UseResFile(SInt16 refNum)
{
    ManagerState& s = state();
    // 0 selects the application's file, which is null when it is not open.
    if (refNum == 0) {
        s.current = s.application;
        setError(noErr);
        return;
    }
    ResourceFile* file = fileOf(refNum);
    if (file == nullptr) {
        setError(resFNotFound);
        return;
    }
    s.current = file;
    setError(noErr);
}

void UpdateResFile(SInt16 refNum)
{
    ResourceFile* file = fileOf(refNum);
    // Writes only when something changed; the outcome goes to ResError.
    setError(file != nullptr ? updateFile(*file) : OSErr(resFNotFound));
}

OSErr HostOpenApplicationResourceFile(const char* path, SInt16* refNum)
{
    OSErr err = path != nullptr ? noErr : paramErr;
    ResourceFile* file = err == noErr ? openPath(path, fsRdPerm, err) : nullptr;
    setError(err);
    if (file == nullptr)
        return err;
    ManagerState& s = state();
    // The file is in the chain whether openPath opened it or found it open. Moving it to the
    // bottom puts every other file ahead of it in searches.
    s.chain.erase(std::find(s.chain.begin(), s.chain.end(), file));
    s.chain.push_back(file);
    s.application = file;
    if (refNum != nullptr)
        *refNum = file->refNum;
    return noErr;
}

SInt16 HostOpenMemoryResFile(const void* bytes, size_t size)
{
    auto file = std::make_unique<ResourceFile>();
    file->inMemory = true;
    const auto* begin = static_cast<const uint8_t*>(bytes);
    // The bytes are copied, so the caller's buffer need not outlive the file. Null bytes give an
    // empty image, which then goes to Parse.
    OSErr err = loadImage(*file, FileImage(std::vector<uint8_t>(begin, begin + (begin != nullptr ? size : 0))));
    ResourceFile* added = err == noErr ? addFile(std::move(file)) : nullptr;
    if (err == noErr && added == nullptr)
        err = tmfoErr;
    setError(err);
    return added != nullptr ? added->refNum : SInt16(-1);
}

void HostCloseAllResourceFiles()
{
    // Closes every file whatever its openCount; each closeFile erases the file, so the loop ends.
    while (!state().files.empty())
        closeFile(state().files.begin()->second.get());
    setError(noErr);
}

// ---- Reading ----------------------------------------------------------------------------------

Handle GetResource(ResType type, ResID id)
{
    return getFrom(searchChain(), type, id);
}

Handle Get1Resource(ResType type, ResID id)
{
    // Checked first so that a missing current file gives resFNotFound rather than the resNotFound
    // of an empty range.
    if (state().current == nullptr) {
        setError(resFNotFound);
        return nullptr;
    }
    return getFrom(currentOnly(), type, id);
}

Handle GetIndResource(ResType type, SInt16 index)
{
    return getIndexed(searchChain(), type, index);
}

Handle Get1IndResource(ResType type, SInt16 index)
{
    if (state().current == nullptr) {
        setError(resFNotFound);
        return nullptr;
    }
    return getIndexed(currentOnly(), type, index);
}

SInt16 CountResources(ResType type)
{
    return countIn(searchChain(), type);
}

SInt16 Count1Resources(ResType type)
{
    SInt16 count = countIn(currentOnly(), type);
    // Set after countIn, which has set noErr; with no current file the count is 0.
    if (state().current == nullptr)
        setError(resFNotFound);
    return count;
}

void GetResInfo(Handle h, SInt16* id, ResType* type, StringPtr name)
{
    ResourceEntry* entry = entryOf(h);
    if (entry == nullptr) {
        setError(resNotFound);
        return;
    }
    if (id != nullptr)
        *id = entry->id;
    if (type != nullptr)
        *type = entry->type;
    if (name != nullptr) {
        // Both an unnamed resource and an empty name give length 0; the caller's buffer receives a
        // length-prefixed copy.
        size_t length = nameLength(*entry);
        name[0] = uint8_t(length);
        if (length > 0)
            std::memcpy(name + 1,
                        entry->ownName ? entry->ownName.get() + 1 : entry->file->image.data() + entry->nameOffset + 1,
                        length);
    }
    setError(noErr);
}

void ReleaseResource(Handle h)
{
    ResourceEntry* entry = entryOf(h);
    if (entry == nullptr) {
        setError(resNotFound);
        return;
    }
    // Changed data stay, since they are not written yet. Otherwise the handle is freed and the
    // next get copies the data again from the image.
    if (!entry->changed)
        freeHandle(*entry);
    setError(noErr);
}

// ---- Changes ----------------------------------------------------------------------------------

void SetResInfo(Handle h, SInt16 id, ConstStr255Param name)
{
    ResourceEntry* entry = changeableEntry(h, resNotFound);
    if (entry == nullptr)
        return;
    ResourceFile& file = *entry->file;
    if (entry->attributes & resProtected) {
        setError(resAttrErr);
        return;
    }
    // Fails when another resource of the same type has the id; keeping the entry's own id is
    // allowed.
    ResourceEntry* holder = findIn(file, entry->type, id);
    if (holder != nullptr && holder != entry) {
        setError(addResFailed);
        return;
    }
    size_t names = file.nameListLength;
    // A null name leaves the name as it is.
    if (name != nullptr) {
        // Example: the entry's stored name "ab" takes 3 bytes of a 10-byte list, so a new name
        // "abcd" makes the list 10 - 3 + 5 = 12.
        names = names - storedNameBytes(*entry) + nameListBytes(name[0]);
        if (!mapFits(file, nullptr, names)) {
            setError(addResFailed);
            return;
        }
        entry->ownName = ownNameOf(name, name[0]);
        // Here an empty name counts as no name.
        entry->named = name[0] > 0;
        file.nameListLength = names;
    }
    if (id != entry->id) {
        // The entry's own group, which exists while the entry does.
        TypeGroup& group = *groupOf(file, entry->type);
        unindexEntry(group, entry);
        entry->id = id;
        indexEntry(group, entry);
    }
    file.changed = true;
    setError(noErr);
}

void AddResource(Handle h, ResType type, SInt16 id, ConstStr255Param name)
{
    ManagerState& s = state();
    ResourceFile* file = s.current;
    if (file == nullptr) {
        setError(resFNotFound);
        return;
    }
    // h must be a real handle, not already a resource, and the type and id must be free in the
    // current file.
    if (!HostIsHandle(h) || entryOf(h) != nullptr || findIn(*file, type, id) != nullptr) {
        setError(addResFailed);
        return;
    }
    if (!canChange(*file)) {
        setError(wrPermErr);
        return;
    }
    size_t length = name != nullptr ? name[0] : 0;
    size_t names = file->nameListLength + nameListBytes(length);
    if (!mapFits(*file, &type, names)) {
        setError(addResFailed);
        return;
    }
    ResourceEntry* entry = file->entries.New();
    entry->type = type;
    entry->id = id;
    entry->attributes = 0;
    entry->ownName = ownNameOf(name, length);
    entry->named = length > 0;
    entry->handle = h;
    entry->changed = true;
    entry->file = file;
    TypeGroup* group = groupOf(*file, type);
    if (group == nullptr) {
        file->types.push_back(std::make_unique<TypeGroup>());
        group = file->types.back().get();
        group->type = type;
    }
    indexEntry(*group, entry);
    // Setting the owner lets entryOf find the entry from the handle, so the calls above now treat
    // h as a resource.
    HostSetHandleOwner(h, entry);
    group->entries.push_back(entry);
    file->nameListLength = names;
    file->changed = true;
    setError(noErr);
}

void RemoveResource(Handle h)
{
    ResourceEntry* entry = entryOf(h);
    // Only resources of the current file can be removed, and protected ones cannot.
    if (entry == nullptr || entry->file != state().current || (entry->attributes & resProtected)) {
        setError(rmvResFailed);
        return;
    }
    ResourceFile& file = *entry->file;
    if (!canChange(file)) {
        setError(wrPermErr);
        return;
    }
    // The caller keeps the handle as an ordinary one.
    detachHandle(*entry, true);
    // Done before Delete, which resets the name fields.
    file.nameListLength -= storedNameBytes(*entry);
    TypeGroup& group = *groupOf(file, entry->type);
    unindexEntry(group, entry);
    group.entries.erase(std::find(group.entries.begin(), group.entries.end(), entry));
    file.entries.Delete(entry);
    // An empty group is dropped, so groupOf no longer finds the type and mapFits counts no group
    // for it.
    if (group.entries.empty())
        file.types.erase(std::find_if(file.types.begin(), file.types.end(),
                                      [&group](const std::unique_ptr<TypeGroup>& g) { return g.get() == &group; }));
    file.changed = true;
    setError(noErr);
}

void DetachResource(Handle h)
{
    ResourceEntry* entry = entryOf(h);
    if (entry == nullptr) {
        setError(resNotFound);
        return;
    }
    // A changed entry keeps its handle, because updateFile reads changed data from it.
    if (entry->changed) {
        setError(resAttrErr);
        return;
    }
    detachHandle(*entry, true);
    setError(noErr);
}

SInt16 GetResAttrs(Handle h)
{
    ResourceEntry* entry = entryOf(h);
    if (entry == nullptr) {
        setError(resNotFound);
        return 0;
    }
    setError(noErr);
    // resChanged is reported from the changed flag; it is never stored in the attributes.
    return SInt16(entry->attributes | (entry->changed ? resChanged : 0));
}

void SetResAttrs(Handle h, SInt16 attributes)
{
    ResourceEntry* entry = changeableEntry(h, resNotFound);
    if (entry == nullptr)
        return;
    // resChanged is removed because it is derived from the changed flag.
    entry->attributes = uint8_t(attributes & ~resChanged);
    entry->file->changed = true;
    setError(noErr);
}

bool HostResourceHasName(Handle h)
{
    ResourceEntry* entry = entryOf(h);
    setError(entry != nullptr ? noErr : resNotFound);
    // Tells a stored empty name, which counts as named, from no name at all.
    return entry != nullptr && entry->named;
}

void HostSetResName(Handle h, ConstStr255Param name)
{
    ResourceEntry* entry = changeableEntry(h, resNotFound);
    if (entry == nullptr)
        return;
    ResourceFile& file = *entry->file;
    // A null name removes the name. An empty one stays named and takes its length byte, so it adds
    // 1.
    const size_t names = file.nameListLength - storedNameBytes(*entry) + (name != nullptr ? 1 + name[0] : 0);
    if (!mapFits(file, nullptr, names)) {
        setError(addResFailed);
        return;
    }
    entry->ownName = ownNameOf(name, name != nullptr ? name[0] : 0);
    entry->named = name != nullptr;
    file.nameListLength = names;
    file.changed = true;
    setError(noErr);
}

void ChangedResource(Handle h)
{
    ResourceEntry* entry = changeableEntry(h, resNotFound);
    if (entry == nullptr)
        return;
    // Besides marking the data for updateFile, this makes ReleaseResource and DetachResource keep
    // the handle.
    entry->changed = true;
    entry->file->changed = true;
    setError(noErr);
}

void WriteResource(Handle h)
{
    ResourceEntry* entry = entryOf(h);
    if (entry == nullptr) {
        setError(resNotFound);
        return;
    }
    // Writes the whole file with every pending change, and only when this resource is changed.
    setError(entry->changed ? updateFile(*entry->file) : OSErr(noErr));
}

OSErr ResError()
{
    return state().error;
}

bool HostResourceHandleDisposing(Handle h, void* owner)
{
    // Called with the handle's owner when the handle is disposed of. Answering true keeps the
    // handle; answering false lets it be freed.
    auto* entry = static_cast<ResourceEntry*>(owner);
    if (entry->handle != h)
        return false; // the file is letting go of all its handles
    // A changed resource's handle is kept, since its data still wait to be written.
    if (entry->changed)
        return true;
    // An unchanged resource forgets its handle, and the next get copies the data again from the
    // image.
    detachHandle(*entry, false);
    return false;
}
