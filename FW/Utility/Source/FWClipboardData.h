// The items the application's clipboard holds: one object per kind of data, told apart by
// their dynamic class (FWClipboard keeps at most one of each).
#pragma once

#include "FWDynamicString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ImageBuffer;

class FWClipboardData {
public:
    virtual ~FWClipboardData() = default;
};

// A text, held in its own copy.
class FWClipboardText : public FWClipboardData {
public:
    explicit FWClipboardText(const FWString& text) : mText(text) {}
    const FWDynamicString& Text() const { return mText; }

private:
    FWDynamicString mText;
};

// Why an image another program copied was not taken: more pixels than an image may have, a side
// beyond a rectangle's 16-bit coordinates, or more bytes than a part of a copy may have. Its size
// as its header gives it (0 x 0 when unknown), and the limit it passed, in the reason's unit.
struct FWImageRefusal {
    enum Reason : uint8_t { kPixels, kSide, kBytes };
    Reason reason = kPixels;
    int64_t width = 0;
    int64_t height = 0;
    int64_t limit = 0;
};

// An image, held in its own buffer of the source's rectangle and depth with the source drawn
// into it; or, as an import makes it, an image copied elsewhere that was refused, with its reason.
class FWClipboardImage : public FWClipboardData {
public:
    explicit FWClipboardImage(const ImageBuffer& source);
    // A refused image: it never decodes.
    explicit FWClipboardImage(const FWImageRefusal& refusal) : mRefusal(refusal) {}
    // An image decoded by the first Decode, as an import makes it: decode answers a new buffer
    // (null when the data do not decode), which the item keeps, so the pixels exist once and only
    // once they are needed; the decoder, and the data it holds, go once it has run.
    explicit FWClipboardImage(std::function<std::unique_ptr<ImageBuffer>()> decode);
    ~FWClipboardImage() override;
    FWClipboardImage(const FWClipboardImage&) = delete;
    FWClipboardImage& operator=(const FWClipboardImage&) = delete;

    // Decodes the image when it was not yet; null when it does not decode.
    const ImageBuffer* Decode();
    // The image as decoded so far (null before Decode, for an imported image).
    const ImageBuffer* Image() const { return mImage; }
    // Why the image was refused; null for an image taken.
    const FWImageRefusal* Refusal() const { return mRefusal ? &*mRefusal : nullptr; }

private:
    ImageBuffer* mImage = nullptr;
    std::optional<FWImageRefusal> mRefusal;
    std::function<std::unique_ptr<ImageBuffer>()> mDecode;
};
