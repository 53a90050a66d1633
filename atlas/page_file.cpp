/*
 * Writes atlas pages as zstd files and reads pages back in bands, choosing the zstd or the PNG
 * reader by the file's name. With zstd built in, the writer puts a 16-byte size header before one
 * compressed frame, and the reader checks that header before it decodes anything. Decoded rows
 * pass through one reused buffer to the caller's begin and band callbacks. Without zstd, writing
 * and reading this format fail with a message, while PNG pages still work.
 */
#include "atlas/page_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#ifdef KESTRAVA_ATLAS_ZSTD
#include <zstd.h>
#endif

namespace art {

namespace {

// The length test comes first because the subtraction would wrap around for a name shorter than
// the ending.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool isPageFile(const std::string& file) { return endsWith(file, kPageExtension); }

#ifdef KESTRAVA_ATLAS_ZSTD

namespace {

// The skippable frame before the pixels: its magic number, the length of what follows, then the
// page's width and height.
constexpr std::uint32_t kSizeFrameMagic = 0x184D2A50u;
// Four 32-bit numbers: magic at byte 0, length at 4, width at 8, height at 12. The length field
// holds 8, as it counts only the width and height.
constexpr std::size_t kSizeFrameBytes = 16;
// No page is larger (the baker's pages are 2048 at most); a larger size is a broken file.
constexpr int kMostPixelsASide = 16384;
// Small enough to bake the art in seconds, and the files come out smaller than PNGs.
constexpr int kCompressionLevel = 12;

// Stores the lowest byte first whatever the machine's own byte order, so files can move between
// machines.
void put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t get32(const std::uint8_t* at) {
    // Each byte is widened before its shift; otherwise it would be promoted to a signed int, and a
    // high byte shifted by 24 could reach the sign bit.
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool readWhole(const std::string& file, std::vector<std::uint8_t>& out) {
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) return false;
    std::array<std::uint8_t, 1 << 16> chunk;
    for (;;) {
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), f.get());
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
        // A short read means either the end of the file or an error, and ferror tells them apart.
        // A file of exactly 65536 bytes takes a second read, which returns 0.
        if (n < chunk.size()) return !std::ferror(f.get());
    }
}

struct DCtxFree {
    void operator()(ZSTD_DCtx* c) const { ZSTD_freeDCtx(c); }
};
struct CCtxFree {
    void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};

// The compressed file is held whole in memory, but only one band of pixels is decoded at a time.
// The final checks run after the last band is delivered, so a false result can follow a full set
// of bands, and the caller must then discard what it received.
bool readZstdBands(const std::string& file, int bandRows, const PngBandReader& reader, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readWhole(file, bytes)) {
        error = file + ": cannot be opened";
        return false;
    }
    auto broken = [&](const std::string& why) {
        error = file + ": cannot be read: " + why;
        return false;
    };
    // The size test must stay first, since the other two read the header's bytes.
    if (bytes.size() < kSizeFrameBytes || get32(bytes.data()) != kSizeFrameMagic || get32(bytes.data() + 4) != 8)
        return broken("not an atlas page");
    const std::uint32_t w32 = get32(bytes.data() + 8), h32 = get32(bytes.data() + 12);
    // Checked before the conversion to int and the multiplications below: at the limit a page
    // takes 16384 * 16384 * 4 bytes, which is 2^30.
    if (w32 < 1 || h32 < 1 || w32 > kMostPixelsASide || h32 > kMostPixelsASide)
        return broken("a page of " + std::to_string(w32) + " x " + std::to_string(h32) + " pixels");
    const int width = static_cast<int>(w32), height = static_cast<int>(h32);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t total = rowBytes * static_cast<std::size_t>(height);
    // The frame may leave its size unstated, and then the loop below does the counting. zstd's
    // error value also differs from the total, so a bad frame header is refused here.
    const unsigned long long declared = ZSTD_getFrameContentSize(bytes.data() + kSizeFrameBytes, bytes.size() - kSizeFrameBytes);
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared != total)
        return broken("its pixels do not fill a " + std::to_string(width) + " x " + std::to_string(height) + " page");
    if (!reader.begin(width, height)) {
        error = file + ": reading stopped";
        return false;
    }
    std::unique_ptr<ZSTD_DCtx, DCtxFree> ctx(ZSTD_createDCtx());
    if (!ctx) return broken("out of memory");
    // A request of zero or fewer rows becomes 1, and one beyond the page becomes its height.
    const int band = std::clamp(bandRows, 1, height);
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(band));
    ZSTD_inBuffer in{bytes.data() + kSizeFrameBytes, bytes.size() - kSizeFrameBytes, 0};
    std::size_t last = 1;  // what the last call said was left of the frame; 0 once it is whole
    for (int y = 0; y < height; y += band) {
        // The last band may be shorter: 10 rows in bands of 4 arrive as 4, 4 and 2.
        const int rows = std::min(band, height - y);
        ZSTD_outBuffer out{pixels.data(), rowBytes * static_cast<std::size_t>(rows), 0};
        // One call may fill only part of the band, so decoding repeats until the band is full.
        while (out.pos < out.size) {
            // The positions before the call show whether it moved at all; without that test a file
            // cut short would loop here forever.
            const std::size_t inBefore = in.pos, outBefore = out.pos;
            last = ZSTD_decompressStream(ctx.get(), &out, &in);
            if (ZSTD_isError(last)) return broken(ZSTD_getErrorName(last));
            // The frame ended, or the file did, before the page was whole.
            if (out.pos < out.size && (last == 0 || (in.pos == inBefore && out.pos == outBefore)))
                return broken("the file ends inside the page");
        }
        // The next band overwrites this buffer, so the callback has to use or copy the rows before
        // it returns.
        if (!reader.band(y, rows, pixels.data())) {
            error = file + ": reading stopped";
            return false;
        }
    }
    // Nothing may follow the page's last row.
    if (last != 0) {
        // All rows can be out while the frame's end, such as its checksum, is still unread. One
        // spare byte of output lets the decoder go on to that end, and shows up any surplus pixel.
        std::uint8_t extra = 0;
        ZSTD_outBuffer out{&extra, 1, 0};
        last = ZSTD_decompressStream(ctx.get(), &out, &in);
        if (ZSTD_isError(last)) return broken(ZSTD_getErrorName(last));
        if (out.pos != 0) return broken("more pixels than the page holds");
        if (last != 0) return broken("the file ends inside the page");
    }
    if (in.pos != in.size) return broken("more data after the page");
    return true;
}

}  // namespace

bool writePageFile(const std::string& file, int width, int height, const std::uint8_t* rgba, std::string& error) {
    // The same limits as in the reader, so a page accepted here is not refused there for its size.
    if (width < 1 || height < 1 || width > kMostPixelsASide || height > kMostPixelsASide) {
        error = file + ": a page cannot be " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    const std::size_t total = static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height);
    // Sized for zstd's worst case, so pixels that do not compress still fit; the buffer is cut to
    // the real length afterwards.
    std::vector<std::uint8_t> out(kSizeFrameBytes + ZSTD_compressBound(total));
    put32(out.data(), kSizeFrameMagic);
    put32(out.data() + 4, 8);
    put32(out.data() + 8, static_cast<std::uint32_t>(width));
    put32(out.data() + 12, static_cast<std::uint32_t>(height));
    // The frame carries a checksum of the pixels, so a damaged file fails rather than drawing garbage.
    std::unique_ptr<ZSTD_CCtx, CCtxFree> ctx(ZSTD_createCCtx());
    std::size_t n = 0;
    if (ctx) {
        ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_compressionLevel, kCompressionLevel);
        ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_checksumFlag, 1);
        n = ZSTD_compress2(ctx.get(), out.data() + kSizeFrameBytes, out.size() - kSizeFrameBytes, rgba, total);
    }
    if (!ctx || ZSTD_isError(n)) {
        error = file + ": cannot be compressed: " + (ctx ? ZSTD_getErrorName(n) : "out of memory");
        return false;
    }
    out.resize(kSizeFrameBytes + n);
    File f(std::fopen(file.c_str(), "wb"));
    // Flushing here brings out write errors that would otherwise surface only in fclose, whose
    // result the closer ignores.
    if (!f || std::fwrite(out.data(), 1, out.size(), f.get()) != out.size() || std::fflush(f.get()) != 0) {
        error = file + ": cannot be written";
        return false;
    }
    return true;
}

#else

// The browser page is packed with PNG pages (platform/web/bundle.py) and has no zstd.
namespace {
bool readZstdBands(const std::string& file, int, const PngBandReader&, std::string& error) {
    error = file + ": cannot be read: this build reads PNG pages only";
    return false;
}
}  // namespace

bool writePageFile(const std::string& file, int, int, const std::uint8_t*, std::string& error) {
    error = file + ": cannot be written: this build writes no atlas pages";
    return false;
}

#endif

bool readPageBands(const std::string& file, int bandRows, const PngBandReader& reader, std::string& error) {
    if (isPageFile(file)) return readZstdBands(file, bandRows, reader, error);
    return readPngBands(file, bandRows, reader, error);
}

}  // namespace art
