#include "CQF_Document.h"

#include "EditWindow.h"
#include "FS_ResourceFileRA.h"
#include "FS_UtilPAC.h"
#include "FWString.h"
#include "FWWindow.h"
#include "HostMemory.h"
#include "HostResourceFile.h"
#include "HostResources.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr ResType kWINT = FOUR_CHAR_CODE("WINT");

// A length-prefixed copy of a name, cut to 255 bytes.
struct PName {
    explicit PName(const std::string& text)
    {
        const size_t length = std::min<size_t>(text.size(), 255);
        bytes[0] = uint8_t(length);
        std::memcpy(bytes + 1, text.data(), length);
    }
    unsigned char bytes[256] = {};
};

std::string cutName(const FWString& name)
{
    return std::string(name.GetCString(), std::min<size_t>(name.GetCurrLength(), 255));
}

// The file opened for the length of one operation; a failed open leaves its code in errCode and
// in OpenError.
class OpenedFile {
public:
    OpenedFile(const CQF_Document& document, bool writable) : mGuard(document.Path2Locator(), writable)
    {
        if (mGuard.OpenedResourceFile() == 0) {
            mOpenError = ResError();
            CResMap::ChkError();
        }
    }
    bool IsOpen() const { return mGuard.OpenedResourceFile() != 0; }
    OSErr OpenError() const { return mOpenError; }
    // Writes the file; true when that left no error.
    static bool Write()
    {
        UpdateResFile(CurResFile());
        return !CResMap::ChkError();
    }

private:
    Corvel::FS_ResourceFileRA mGuard;
    OSErr mOpenError = noErr;
};

// What a resource has stored beside its data: its attributes and whether it has a name (an
// empty one included), which a remove and add would drop.
struct StoredInfo {
    SInt16 attributes = 0;
    bool named = false;
};

// Gives a resource just added the attributes it had, and its name as stored: AddResource stores
// an empty name as none. False when a call failed (its code in ResError).
bool restoreInfo(Handle h, const StoredInfo& info, const unsigned char* name)
{
    if (info.named && name[0] == 0) {
        HostSetResName(h, name);
        if (ResError() != noErr)
            return false;
    }
    if (info.attributes != 0)
        SetResAttrs(h, info.attributes);
    return ResError() == noErr;
}

// A resource put in place of the stored one of its type and id in the current file, and what
// taking it back needs.
struct Replacement {
    ResType type = 0;
    SInt16 id = 0;
    Handle added = nullptr;
    Handle old = nullptr; // the stored one, taken out of the file; null when there was none
    unsigned char oldName[256] = {};
    StoredInfo oldInfo;

    // Puts the old resource back as it was (its handle is the file's again).
    void PutOldBack()
    {
        if (old == nullptr)
            return;
        AddResource(old, type, id, oldName);
        if (ResError() != noErr)
            DisposeHandle(old);
        else
            restoreInfo(old, oldInfo, oldName);
    }
    void Undo()
    {
        RemoveResource(added);
        if (ResError() == noErr)
            DisposeHandle(added);
        PutOldBack();
    }
};

// Replaces, in the current file's map, the stored resource of the write's type and id by the
// write's bytes, which keep the old one's attributes. On failure answers the failing call's code,
// with the map put back as far as it can be (a copy of a resource stored twice cannot go back);
// the file is not written then.
OSErr replaceResource(const CQF_Document::ResourceWrite& write, Replacement& r)
{
    r.type = ResType(write.type);
    r.id = SInt16(write.id);
    // Only this file is searched: a resource of the same type and id further down the chain (the
    // application's own) must not be touched.
    r.old = Get1Resource(r.type, r.id);
    if (r.old == nullptr && write.mustExist) {
        // A missing resource with no error code still fails.
        const OSErr code = ResError();
        return code != noErr ? code : OSErr(resNotFound);
    }
    if (r.old != nullptr) {
        GetResInfo(r.old, nullptr, nullptr, r.oldName);
        r.oldInfo.attributes = SInt16(GetResAttrs(r.old) & ~resChanged);
        r.oldInfo.named = HostResourceHasName(r.old);
        RemoveResource(r.old);
        if (const OSErr code = ResError(); code != noErr)
            return code; // still in the file
    }
    Handle added = NewHandle(Size(write.bytes.size()));
    if (added == nullptr) {
        r.PutOldBack();
        return memFullErr;
    }
    if (!write.bytes.empty())
        std::memcpy(*added, write.bytes.data(), write.bytes.size());
    const PName name(write.name);
    AddResource(added, r.type, r.id, name.bytes);
    // Each code is taken before putting back, whose calls answer codes of their own.
    if (const OSErr code = ResError(); code != noErr) {
        DisposeHandle(added);
        r.PutOldBack();
        return code;
    }
    r.added = added;
    if (r.old != nullptr && !restoreInfo(added, r.oldInfo, name.bytes)) {
        const OSErr code = ResError();
        r.Undo();
        return code;
    }
    return noErr;
}

} // namespace

// ---- CResMap -------------------------------------------------------------------------------

int CResMap::errCode = 0;

std::string CResMap::Name(int id) const
{
    auto found = find(id);
    return found != end() ? found->second : std::string("<Map Error!>");
}

int CResMap::NextID(int start) const
{
    if (empty())
        return start;
    int next = begin()->first;
    for (const auto& entry : *this) {
        if (entry.first != next)
            break;
        ++next;
    }
    return next;
}

bool CResMap::ChkError()
{
    errCode = ResError();
    return errCode != 0;
}

// ---- CQF_Document --------------------------------------------------------------------------

CQF_Document::CQF_Document() = default;

CQF_Document::~CQF_Document() = default;

Corvel::FS_Locator CQF_Document::Path2Locator() const
{
    Corvel::FS_Locator locator;
    Corvel::FS_UtilPAC::DotPathNameToLocator(AssociatedFile().PathName(), locator);
    return locator;
}

EditWindow* CQF_Document::FindWindow(int32_t id)
{
    // Dialogs made with the document (the grid dialog's layout has id 23) are not edit windows.
    ListTraversal<FWWindow> walk(&GetWindowList());
    for (FWWindow* window = walk.First(); window != nullptr; window = walk.Next()) {
        auto* edit = dynamic_cast<EditWindow*>(window);
        if (edit != nullptr && edit->ViewMngr().GetResID() == id)
            return edit;
    }
    return nullptr;
}

bool CQF_Document::ReadWINT()
{
    OpenedFile file(*this, false);
    if (!file.IsOpen())
        return false;
    const SInt16 count = Count1Resources(kWINT);
    for (SInt16 index = 1; index <= count; ++index) {
        Handle layout = Get1IndResource(kWINT, index);
        if (CResMap::ChkError() || layout == nullptr)
            return false;
        SInt16 id = 0;
        unsigned char name[256] = {};
        GetResInfo(layout, &id, nullptr, name);
        mResMap.emplace(int(id), std::string(reinterpret_cast<const char*>(name + 1), name[0]));
        // Only the names are wanted: the data need not stay in memory.
        ReleaseResource(layout);
    }
    return true;
}

CQF_Document::ResourceWrite CQF_Document::LayoutWrite(Handle layout, int id) const
{
    ResourceWrite write{kWINT, id, mResMap.Name(id), {}, true};
    if (layout != nullptr) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(*layout);
        write.bytes.assign(bytes, bytes + GetHandleSize(layout));
        DisposeHandle(layout);
    }
    return write;
}

CQF_Document::SaveResult CQF_Document::SaveResources(const std::vector<ResourceWrite>& writes)
{
    OpenedFile file(*this, true);
    if (!file.IsOpen())
        return {false, file.OpenError()};
    // Every change is made in the open file's map first; only a list made whole is written.
    std::vector<Replacement> done;
    done.reserve(writes.size());
    OSErr code = noErr;
    for (const ResourceWrite& write : writes) {
        done.emplace_back();
        code = replaceResource(write, done.back());
        if (code != noErr) {
            done.pop_back();
            break;
        }
    }
    if (code == noErr) {
        UpdateResFile(CurResFile());
        code = ResError();
    }
    if (code == noErr) {
        for (const Replacement& r : done)
            if (r.old != nullptr)
                DisposeHandle(r.old);
        return {true, noErr};
    }
    // The file on disk is untouched; the open copy goes back to what it holds too.
    for (auto r = done.rbegin(); r != done.rend(); ++r)
        r->Undo();
    return {false, code};
}

bool CQF_Document::AddWINT(Handle layout, int id, const FWString& name)
{
    OpenedFile file(*this, true);
    if (!file.IsOpen()) {
        DisposeHandle(layout);
        return false;
    }
    const std::string text = cutName(name);
    const PName pname(text);
    AddResource(layout, kWINT, SInt16(id), pname.bytes);
    if (CResMap::ChkError()) {
        DisposeHandle(layout);
        return false;
    }
    // The map changes only with the file: a refused write leaves both as they were.
    if (!OpenedFile::Write())
        return false;
    mResMap[id] = text;
    return true;
}

bool CQF_Document::RenameWINT(int oldID, int newID, const FWString& name)
{
    OpenedFile file(*this, true);
    if (!file.IsOpen())
        return false;
    Handle layout = Get1Resource(kWINT, SInt16(oldID));
    if (CResMap::ChkError() || layout == nullptr)
        return false;
    const std::string text = cutName(name);
    const PName pname(text);
    SetResInfo(layout, SInt16(newID), pname.bytes);
    if (CResMap::ChkError())
        return false;
    if (!OpenedFile::Write())
        return false;
    mResMap.erase(oldID);
    mResMap[newID] = text;
    return true;
}

bool CQF_Document::CopyWINT(int sourceID, int newID, const FWString& name)
{
    OpenedFile file(*this, true);
    if (!file.IsOpen())
        return false;
    Handle source = Get1Resource(kWINT, SInt16(sourceID));
    if (CResMap::ChkError() || source == nullptr)
        return false;
    // The detached handle is a free copy; the source stays in the file as stored.
    DetachResource(source);
    if (CResMap::ChkError())
        return false;
    const std::string text = cutName(name);
    const PName pname(text);
    AddResource(source, kWINT, SInt16(newID), pname.bytes);
    if (CResMap::ChkError()) {
        DisposeHandle(source);
        return false;
    }
    if (!OpenedFile::Write())
        return false;
    mResMap[newID] = text;
    return true;
}

bool CQF_Document::RemoveWINT(const std::vector<int32_t>& ids)
{
    OpenedFile file(*this, true);
    if (!file.IsOpen())
        return false;
    std::vector<int32_t> removed;
    for (int32_t id : ids) {
        if (!mResMap.Exists(id))
            continue;
        Handle layout = Get1Resource(kWINT, SInt16(id));
        if (layout == nullptr)
            continue;
        RemoveResource(layout);
        if (CResMap::ChkError())
            continue;
        DisposeHandle(layout);
        removed.push_back(id);
    }
    if (!OpenedFile::Write())
        return false;
    for (int32_t id : removed)
        mResMap.erase(id);
    return removed.size() == ids.size();
}
