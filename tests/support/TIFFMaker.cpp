/*
 * Builds TIFF and PNG files in memory. writeTIFF drives libtiff through callbacks that read, write
 * and seek a growable byte vector, and fills the file one scanline at a time from a pixel
 * function; MakeTIFF and MakePatternTIFF give it a caller's pixels or the noise pattern.
 * MakeTIFFHeader writes a bare little-endian directory by hand, and MakePatternPNG deflates raw
 * rows with zlib and wraps them in chunks. A failed open or compression yields an empty vector.
 */
#include "TIFFMaker.h"

#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The file libtiff sees: offset may lie past the end after a seek, and a later write there grows
// bytes to reach it, zero-filling the gap.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    uint64_t offset = 0;
};

tmsize_t readProc(thandle_t h, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(h);
    // At or past the end nothing is read, which libtiff takes as end of file; otherwise at most
    // the bytes left are copied.
    if (file->offset >= file->bytes.size())
        return 0;
    const uint64_t n = std::min<uint64_t>(uint64_t(size), file->bytes.size() - file->offset);
    std::memcpy(buffer, file->bytes.data() + file->offset, n);
    file->offset += n;
    return tmsize_t(n);
}

tmsize_t writeProc(thandle_t h, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(h);
    // resize value-initialises the new bytes, so a write after a seek beyond the end leaves zeros
    // in between; the whole size is always reported written.
    if (file->bytes.size() < file->offset + uint64_t(size))
        file->bytes.resize(file->offset + uint64_t(size));
    std::memcpy(file->bytes.data() + file->offset, buffer, size_t(size));
    file->offset += uint64_t(size);
    return size;
}

toff_t seekProc(thandle_t h, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(h);
    // Any whence other than SEEK_CUR or SEEK_END counts from 0, as SEEK_SET does.
    const uint64_t base = whence == SEEK_CUR ? file->offset : whence == SEEK_END ? file->bytes.size() : 0;
    file->offset = base + offset;
    return file->offset;
}

int closeProc(thandle_t)
{
    return 0;
}

toff_t sizeProc(thandle_t h)
{
    return static_cast<MemoryFile*>(h)->bytes.size();
}

int mapProc(thandle_t, void**, toff_t*)
{
    // Reporting no mapping keeps libtiff on readProc and writeProc.
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

// An 8-bit RGB or RGBA (unassociated alpha) TIFF of the pixels pixelAt(x, y) gives as 0xAARRGGBB.
template <class PixelAt>
std::vector<uint8_t> writeTIFF(uint32_t width, uint32_t height, bool alpha, uint16_t compression,
                               uint32_t rowsPerStrip, uint16_t orientation, PixelAt pixelAt)
{
    MemoryFile file;
    TIFF* tif = TIFFClientOpen("test", "w", &file, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                               unmapProc);
    if (tif == nullptr)
        return {};
    const uint16_t samples = alpha ? 4 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    // A variable, because TIFFTAG_EXTRASAMPLES takes a count and a pointer to the values.
    const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    if (alpha)
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    if (compression == COMPRESSION_ADOBE_DEFLATE)
        TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1); // noise does not pack: spend no time trying
    // 0 rows per strip makes the whole image one strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip == 0 ? height : rowsPerStrip);
    std::vector<uint8_t> row(size_t(width) * samples);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = pixelAt(x, y);
            // Reorders 0xAARRGGBB into file order R, G, B, A; copying only samples bytes drops A
            // for RGB, so 0x80FF2010 gives FF 20 10 80 with alpha and FF 20 10 without.
            const uint8_t channels[4] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
            std::memcpy(&row[size_t(x) * samples], channels, samples);
        }
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    // The directory is written on close, so the bytes are complete only after it.
    TIFFClose(tif);
    return file.bytes;
}

// A PNG chunk: a big-endian length, the type, the data and a CRC of type and data.
void appendChunk(std::vector<uint8_t>& png, const char* type, const uint8_t* data, size_t size)
{
    // Big-endian length: a size of 13 gives 00 00 00 0D.
    const uint8_t length[4] = {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)};
    png.insert(png.end(), length, length + 4);
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data, data + size);
    // The CRC runs over the type and then the data, continuing one crc32.
    const uLong crc = crc32(crc32(0, reinterpret_cast<const Bytef*>(type), 4), data, uInt(size));
    const uint8_t check[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    png.insert(png.end(), check, check + 4);
}

} // namespace

std::vector<uint8_t> MakeTIFF(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb, bool compress,
                              uint16_t orientation)
{
    // Always RGBA in one-row strips; argb is read at y * width + x, so it must hold width * height
    // words.
    return writeTIFF(width, height, true, compress ? COMPRESSION_LZW : COMPRESSION_NONE, 1, orientation,
                     [&](uint32_t x, uint32_t y) { return argb[size_t(y) * width + x]; });
}

std::vector<uint8_t> MakeTIFFHeader(uint32_t width, uint32_t height, uint16_t orientation)
{
    // Little-endian: "II", 42, the directory at 8; its entries (tag, type 3 short or 4 long,
    // count 1, value), in tag order; no next directory.
    const uint32_t entries[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8}, {259, 3, 1},
                                   {262, 3, 1}, {273, 4, 8}, {274, 3, orientation}, {277, 3, 1},
                                   {278, 4, height}, {279, 4, width * height}};
    // The directory follows the 8-byte header at once: 2 + 10 * 12 + 4 bytes, 134 in all.
    std::vector<uint8_t> tiff{'I', 'I', 42, 0, 8, 0, 0, 0};
    // Low byte first: 42 in two bytes gives 2A 00.
    auto put = [&tiff](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            tiff.push_back(uint8_t(value >> (8 * i)));
    };
    put(uint32_t(std::size(entries)), 2);
    for (const auto& [tag, type, value] : entries) {
        put(tag, 2);
        put(type, 2);
        // Every entry has count 1; a short value sits in the low, first, bytes of the 4-byte
        // field.
        put(1, 4);
        put(value, 4);
    }
    put(0, 4);
    return tiff;
}

std::vector<uint8_t> MakePatternTIFF(uint32_t width, uint32_t height, uint16_t compression, uint32_t rowsPerStrip,
                                     bool alpha)
{
    return writeTIFF(width, height, alpha, compression, rowsPerStrip, ORIENTATION_TOPLEFT, PatternPixel);
}

std::vector<uint8_t> MakePatternPNG(int16_t width, int16_t height)
{
    // Rows of filter type 0 and RGB samples, deflated, in IDAT chunks of up to 1 MiB.
    std::vector<uint8_t> rows;
    for (int32_t y = 0; y < height; ++y) {
        // Each row is a filter byte 0 and then 3 bytes a pixel: width 2 makes 7 bytes a row.
        rows.push_back(0);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = PatternPixel(uint32_t(x), uint32_t(y));
            rows.insert(rows.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    }
    // compressBound is the worst case; compress2 at level 1 sets packedSize to the size actually
    // used.
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), 1) != Z_OK)
        return {};
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width and height are 32-bit big-endian with their upper bytes 0, as int16_t fits in two;
    // then depth 8, colour type 2 (RGB), and compression, filter and interlace 0.
    const uint8_t header[13] = {0, 0, uint8_t(width >> 8), uint8_t(width), 0, 0, uint8_t(height >> 8), uint8_t(height),
                                8, 2, 0, 0, 0};
    appendChunk(png, "IHDR", header, sizeof header);
    // 2.5 MiB packed gives IDAT chunks of 1 MiB, 1 MiB and 0.5 MiB.
    for (size_t at = 0; at < packedSize; at += 1 << 20)
        appendChunk(png, "IDAT", packed.data() + at, std::min<size_t>(1 << 20, packedSize - at));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}
