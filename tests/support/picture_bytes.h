// Picture files for the decoder's tests, benchmark and fuzz seeds: JPGs written marker by marker
// (stray parameterless markers, decoy frames, progressive pictures of many scans) and honest
// JPGs and PNGs written by libjpeg and libpng.
#pragma once

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>
#include <png.h>
// clang-format on

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/files.h"

namespace mj::test {

// ---- JPG, marker by marker ----

inline void PutBe16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}

// A marker segment: FF, the marker, the length, the payload.
inline Bytes JpgSegment(std::uint8_t marker, const Bytes& payload) {
    const std::size_t length = payload.size() + 2;
    Bytes b(length + 2);
    b[0] = 0xFF;
    b[1] = marker;
    b[2] = static_cast<std::uint8_t>(length >> 8);
    b[3] = static_cast<std::uint8_t>(length);
    std::copy(payload.begin(), payload.end(), b.begin() + 4);
    return b;
}

// A frame header (SOF0 baseline, SOF2 progressive) of `components` components, each sampled 1x1
// and quantised by table 0.
inline Bytes JpgFrame(std::uint8_t marker, int w, int h, int components) {
    Bytes p = {8};
    PutBe16(p, static_cast<unsigned>(h));
    PutBe16(p, static_cast<unsigned>(w));
    p.push_back(static_cast<std::uint8_t>(components));
    for (int c = 1; c <= components; ++c) p.insert(p.end(), {static_cast<std::uint8_t>(c), 0x11, 0});
    return JpgSegment(marker, p);
}

// Quantisation table 0 of ones; Huffman tables 0: DC with the one symbol "size 0" (code 0), AC with
// the end-of-band runs EOB0..EOB14 (symbol r<<4, 4-bit code r). Together they code pictures whose
// coefficients are all zero, a picture of flat grey.
inline Bytes JpgTables() {
    Bytes dqt = {0};
    dqt.resize(65, 1);
    Bytes dc = {0x00, 1};
    dc.resize(17, 0);
    dc.push_back(0x00);
    Bytes ac = {0x10, 0, 0, 0, 15};
    ac.resize(17, 0);
    for (int r = 0; r <= 14; ++r) ac.push_back(static_cast<std::uint8_t>(r << 4));
    Bytes b = JpgSegment(0xDB, dqt);
    for (const Bytes* t : {&dc, &ac}) {
        Bytes s = JpgSegment(0xC4, *t);
        b.insert(b.end(), s.begin(), s.end());
    }
    return b;
}

// Entropy-coded bits, MSB first, padded with ones and 0xFF stuffed as the format wants.
class JpgBits {
public:
    void Put(unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            acc_ = static_cast<std::uint8_t>((acc_ << 1) | ((value >> i) & 1));
            if (++n_ == 8) Flush();
        }
    }
    Bytes Finish() {
        while (n_ != 0) Put(1, 1);
        return std::move(out_);
    }

private:
    void Flush() {
        out_.push_back(acc_);
        if (acc_ == 0xFF) out_.push_back(0);
        acc_ = 0;
        n_ = 0;
    }
    Bytes out_;
    std::uint8_t acc_ = 0;
    int n_ = 0;
};

// One scan of a progressive picture: `component` 0 for all of them (DC scans), else 1-based.
struct JpgScan {
    int component;
    int ss, se, ah, al;
};

// Blocks of one 1x1-sampled component.
inline int JpgBlocks(int w, int h) { return ((w + 7) / 8) * ((h + 7) / 8); }

// A scan header and data that leave every coefficient zero: a DC bit or symbol per block, or
// end-of-band runs over all blocks.
inline Bytes JpgZeroScan(const JpgScan& s, int w, int h, int components) {
    Bytes p;
    int comps = s.component == 0 ? components : 1;
    p.push_back(static_cast<std::uint8_t>(comps));
    for (int c = 0; c < comps; ++c) p.insert(p.end(), {static_cast<std::uint8_t>(s.component == 0 ? c + 1 : s.component), 0x00});
    p.insert(p.end(), {static_cast<std::uint8_t>(s.ss), static_cast<std::uint8_t>(s.se),
                       static_cast<std::uint8_t>((s.ah << 4) | s.al)});
    Bytes b = JpgSegment(0xDA, p);
    JpgBits bits;
    long blocks = static_cast<long>(JpgBlocks(w, h)) * comps;
    if (s.ss == 0) {
        for (long i = 0; i < blocks; ++i) bits.Put(0, 1);  // "size 0" or a zero correction bit
    } else {
        for (long left = blocks; left > 0;) {
            long run = left > 32767 ? 32767 : left;
            int r = 0;
            while ((2L << r) <= run) ++r;
            bits.Put(static_cast<unsigned>(r), 4);
            bits.Put(static_cast<unsigned>(run - (1L << r)), r);
            left -= run;
        }
    }
    Bytes data = bits.Finish();
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// The scans of a progression no decoder warns about: for each bit from 13 down to 0, the DC
// of all components, then each AC coefficient of each component on its own. 64 * 14 scans for
// grey, 1 + 63 * 3 a bit for colour.
inline std::vector<JpgScan> JpgSingleCoefficientScans(int components, std::size_t count) {
    std::vector<JpgScan> scans;
    for (int al = 13; al >= 0 && scans.size() < count; --al) {
        int ah = al == 13 ? 0 : al + 1;
        scans.push_back({0, 0, 0, ah, al});
        for (int k = 1; k <= 63; ++k) {
            for (int c = 1; c <= components; ++c) scans.push_back({c, k, k, ah, al});
        }
    }
    if (scans.size() > count) scans.resize(count);
    return scans;
}

// The heaviest scans no decoder warns about: after the DC, each component's whole AC band sent
// at bit 13 and refined down to bit 0, then sent again (a first scan may repeat), round and round.
// Each refinement walks all 63 coefficients of every block without reading a bit.
inline std::vector<JpgScan> JpgHeavyScans(int components, std::size_t count) {
    std::vector<JpgScan> scans = {{0, 0, 0, 0, 0}};
    for (int step = 0; scans.size() < count; step = (step + 1) % 14) {
        int al = 13 - step;
        for (int c = 1; c <= components && scans.size() < count; ++c) scans.push_back({c, 1, 63, step == 0 ? 0 : al + 1, al});
    }
    return scans;
}

// A flat grey progressive JPG of the given scans.
inline Bytes ProgressiveJpg(int w, int h, int components, const std::vector<JpgScan>& scans) {
    Bytes b = {0xFF, 0xD8};
    for (const Bytes& s : {JpgTables(), JpgFrame(0xC2, w, h, components)}) b.insert(b.end(), s.begin(), s.end());
    for (const JpgScan& scan : scans) {
        Bytes s = JpgZeroScan(scan, w, h, components);
        b.insert(b.end(), s.begin(), s.end());
    }
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// A flat grey baseline JPG that starts SOI, `stray` (a marker without a length: RSTn or TEM), the
// real frame, and hides a decoy frame in a comment, where a walk that gives `stray` a length
// lands (2 + the two bytes that follow it, read as a length: FF C0 = 65472).
inline Bytes JpgWithDecoyFrame(std::uint8_t stray, int realW, int realH, int decoyW, int decoyH) {
    Bytes b = {0xFF, 0xD8, 0xFF, stray};
    Bytes frame = JpgFrame(0xC0, realW, realH, 1), tables = JpgTables();
    b.insert(b.end(), frame.begin(), frame.end());
    b.insert(b.end(), tables.begin(), tables.end());
    const std::size_t landing = 2 + 2 + 0xFFC0;
    std::size_t commentStart = b.size() + 4;
    Bytes comment(landing - commentStart, 'x');
    Bytes decoy = JpgFrame(0xC0, decoyW, decoyH, 1);
    comment.insert(comment.end(), decoy.begin(), decoy.end());
    Bytes com = JpgSegment(0xFE, comment);
    b.insert(b.end(), com.begin(), com.end());
    Bytes scan = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
    b.insert(b.end(), scan.begin(), scan.end());
    JpgBits bits;
    // DC "size 0" and EOB for every block of a small picture; a huge one has no data (it is never decoded)
    for (int i = JpgBlocks(realW, realH); i > 0 && i <= 4096; --i) bits.Put(0, 5);
    bits.Put(0, 3);  // a whole byte, so the data is never empty
    Bytes data = bits.Finish();
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// ---- honest pictures, written by the libraries ----

struct JpgOptions {
    int quality = 95;
    bool progressive = false;
    bool arithmetic = false;
    bool grey = false;  // one component, from the red channel
};

// Encodes RGBA pixels (alpha dropped) as JPG, without chroma subsampling.
inline Bytes EncodeJpg(int w, int h, const std::vector<std::uint8_t>& rgba, JpgOptions o = {}) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = o.grey ? 1 : 3;
    c.in_color_space = o.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, o.quality, TRUE);
    for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    if (o.progressive) jpeg_simple_progression(&c);
    c.arith_code = o.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    while (c.next_scanline < c.image_height) {
        const std::uint8_t* src = &rgba[static_cast<std::size_t>(c.next_scanline) * w * 4];
        for (int x = 0; x < w; ++x) {
            if (o.grey) {
                row[x] = src[x * 4];
            } else {
                for (int k = 0; k < 3; ++k) row[x * 3 + k] = src[x * 4 + k];
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    Bytes bytes(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

struct PngOptions {
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette = {};
    std::vector<png_byte> paletteAlpha = {};  // tRNS of a palette picture
};

// Writes rows already laid out as `o` says (bytes per row as the PNG stores them).
inline Bytes EncodePng(int w, int h, const std::vector<std::uint8_t>& rows, const PngOptions& o) {
    Bytes out;
    std::size_t stride = rows.size() / static_cast<std::size_t>(h);
    std::vector<png_bytep> pointers(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) pointers[y] = const_cast<png_bytep>(rows.data() + stride * y);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* b = static_cast<Bytes*>(png_get_io_ptr(p));
            b->insert(b->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), o.bitDepth, o.colorType,
                 o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!o.palette.empty()) png_set_PLTE(png, info, o.palette.data(), static_cast<int>(o.palette.size()));
    if (!o.paletteAlpha.empty()) {
        png_set_tRNS(png, info, o.paletteAlpha.data(), static_cast<int>(o.paletteAlpha.size()), nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace mj::test
