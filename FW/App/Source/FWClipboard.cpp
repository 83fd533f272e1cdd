/*
 * Keeps one clipboard object for the program, made on first use, when it also imports the system
 * clipboard, and deleted at exit by a static destructor object. The clipboard owns its items:
 * replacing an item or clearing the clipboard deletes them. Every add and every clear bumps a
 * change count that is shared across clipboard instances.
 */
#include "FWClipboard.h"

FWClipboard* FWClipboard::mInstance = nullptr;

namespace {
FWClipboardDestructor gClipboardDestructor;
}

FWClipboardDestructor::~FWClipboardDestructor()
{
    FWClipboard::Destroy();
}

void FWClipboard::Destroy()
{
    delete mInstance;
    // Nulled so that the next Instance call builds a new clipboard and imports the system
    // clipboard again.
    mInstance = nullptr;
}

FWClipboard* FWClipboard::Instance()
{
    if (mInstance == nullptr) {
        mInstance = new FWClipboard;
        mInstance->InitClipboard();
    }
    return mInstance;
}

FWClipboard::FWClipboard() = default;

FWClipboard::~FWClipboard()
{
    ClearClipboard();
}

void FWClipboard::AddClipData(FWClipboardData* data)
{
    if (data == nullptr)
        return;
    ++sChanges;
    for (FWClipboardData*& item : mItems) {
        // The exact dynamic class decides replacement, so an item of a subclass sits beside one of
        // its base class.
        if (typeid(*item) == typeid(*data)) {
            delete item;
            item = data;
            return;
        }
    }
    mItems.push_back(data);
}

FWClipboardData* FWClipboard::GetClipData(const std::type_info* type) const
{
    if (type == nullptr)
        return nullptr;
    for (FWClipboardData* item : mItems) {
        if (typeid(*item) == *type)
            return item;
    }
    return nullptr;
}

void FWClipboard::ClearClipboard()
{
    for (FWClipboardData* item : mItems)
        delete item;
    mItems.clear();
    ++sChanges;
}

void FWClipboard::InitClipboard()
{
    mUnused = 0;
    ImportPlatformClipboard();
}
