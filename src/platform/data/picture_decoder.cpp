/*
 * Turns the bytes of a PNG or JPG into RGBA pixels, choosing the library by the leading bytes.
 * DecodePng and DecodeJpeg each build the library's state, then call RunPng or RunJpeg, which
 * holds the setjmp target. An error in the library, or a refusal made here, writes its text into
 * the job and jumps back to that target, so the outer function destroys the library's state on
 * success and failure alike. The error text is job.stage followed by job.message, and the stage
 * changes from header to decoding once the size has passed CheckSize. Pixels are allocated only
 * after that check.
 */
#include "platform/data/picture_decoder.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>
#include <png.h>
// clang-format on

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>

namespace mj {
namespace {

// Each side is checked on its own: no product of header values is formed.
Result<void> CheckSize(long long w, long long h, PictureBounds bounds) {
    // Sides arrive as long long so that an unsigned 32-bit header value keeps its sign: 0xFFFFFFFF
    // is 4294967295 here and fails the upper bound instead of reading as -1.
    if (w <= 0 || h <= 0) return Error{"picture has no pixels: " + std::to_string(w) + "x" + std::to_string(h)};
    // A side equal to the bound passes: 1024x1024 fits HeadPicture, 1025x1 does not.
    if (w > bounds.maxWidth || h > bounds.maxHeight) {
        return Error{"picture too large: " + std::to_string(w) + "x" + std::to_string(h) + " (at most " +
                     std::to_string(bounds.maxWidth) + "x" + std::to_string(bounds.maxHeight) + ")"};
    }
    return {};
}

// DecodeJpeg compares job.stage with this pointer by address, so a stage must be set from this
// constant and not from an equal text.
constexpr const char* kHeaderStage = "not a PNG or JPG picture: ";
constexpr const char* kDecodeStage = "cannot decode the picture: ";

// Turns a failed allocation into false, so the caller can leave through its library's own error
// path.
bool AllocatePixels(DecodedPicture& out, int w, int h, PictureDecodeCost& cost) {
    // Both sides are widened before they are multiplied, so the product is never formed in int.
    // 4096 x 4096 gives 67108864 bytes.
    std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    try {
        out.rgba.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.width = w;
    out.height = h;
    if (size > cost.pixelBytes) cost.pixelBytes = size;
    return true;
}

// ---- JPG (libjpeg) ----

// Decoder state that outlives a longjmp: nothing in the jumping frames owns memory.
struct JpegJob {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    jpeg_progress_mgr progress{};
    // Filled by setjmp in RunJpeg; JpegFail and JpegRefuse jump to it.
    std::jmp_buf jump{};
    const char* stage = kHeaderStage;  // what a refusal's text starts with
    char message[JMSG_LENGTH_MAX] = {};
};

// client_data is set before jpeg_create_decompress, which keeps it and err while it clears the
// rest of the struct.
JpegJob& JobOf(j_common_ptr cinfo) { return *static_cast<JpegJob*>(cinfo->client_data); }

// Takes the place of libjpeg's error_exit, whose default ends the process. It must not return,
// because libjpeg goes on as if the error had not happened.
[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    JpegJob& job = JobOf(cinfo);
    (*cinfo->err->format_message)(cinfo, job.message);
    std::longjmp(job.jump, 1);
}

// Refuses a picture for a reason of this code's own, along the same path as a library error.
[[noreturn]] void JpegRefuse(j_common_ptr cinfo, const char* why) {
    JpegJob& job = JobOf(cinfo);
    std::snprintf(job.message, sizeof job.message, "%s", why);
    std::longjmp(job.jump, 1);
}

// Warnings (level -1) are counted, as a damaged picture still shows; trace messages are dropped.
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) ++cinfo->err->num_warnings;
}

// Called between the input steps of every scan: stops before the scan past the limit is read.
void JpegProgress(j_common_ptr cinfo) {
    // The common struct is the leading part of the decompress struct, and only decompressors get
    // this callback, so the cast back holds.
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    // Scan 100 still passes; the refusal comes when the number reaches 101.
    if (d->input_scan_number > kMaxJpegScans) JpegRefuse(cinfo, "JPG has too many scans");
}

// Adobe writes CMYK inverted; others write it straight.
void CmykToRgba(std::vector<std::uint8_t>& px, bool inverted) {
    // Works in place, as CMYK and RGBA both take four bytes a pixel.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned c = px[i], m = px[i + 1], y = px[i + 2], k = px[i + 3];
        // From here 255 means no ink, so each colour is its own value scaled by k. With c = 200
        // and k = 128, red is 200 * 128 / 255 = 100.
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        px[i] = static_cast<std::uint8_t>(c * k / 255);
        px[i + 1] = static_cast<std::uint8_t>(m * k / 255);
        px[i + 2] = static_cast<std::uint8_t>(y * k / 255);
        px[i + 3] = 255;
    }
}

// Runs the decoder inside the jump target; false with job.message set on a refusal.
bool RunJpeg(JpegJob& job, const Bytes& bytes, PictureBounds bounds, DecodedPicture& out, PictureDecodeCost& cost) {
    // A jump lands here with a nonzero value. It runs no destructors, so no local that owns memory
    // may be alive in this function when a library call or JpegRefuse can jump; size is gone by
    // the end of its if.
    if (setjmp(job.jump)) return false;
    // The source reads straight from bytes without copying, so they must stay in place until the
    // decoder is destroyed.
    jpeg_mem_src(&job.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&job.cinfo, TRUE);
    jpeg_decompress_struct& c = job.cinfo;
    if (auto size = CheckSize(c.image_width, c.image_height, bounds); !size) {
        // The size text is complete in itself, so it gets no stage in front.
        job.stage = "";
        std::snprintf(job.message, sizeof job.message, "%s", size.error().c_str());
        return false;
    }
    job.stage = kDecodeStage;
    // The arithmetic decoder keeps decoding past the end of the data, at full cost for every block.
    if (c.arith_code) JpegRefuse(reinterpret_cast<j_common_ptr>(&c), "arithmetic-coded JPG is not taken");
    // libjpeg can turn YCCK into CMYK but not into RGB, so both kinds come out as CMYK and
    // CmykToRgba finishes them.
    bool cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
    if (cmyk) {
        c.out_color_space = JCS_CMYK;
    } else if (c.jpeg_color_space == JCS_GRAYSCALE || c.jpeg_color_space == JCS_YCbCr || c.jpeg_color_space == JCS_RGB) {
        // This libjpeg-turbo colour space writes four bytes a pixel with an opaque alpha, so no
        // second pass is needed.
        c.out_color_space = JCS_EXT_RGBA;
    } else {
        JpegRefuse(reinterpret_cast<j_common_ptr>(&c), "JPG of an unknown colour space");
    }
    jpeg_start_decompress(&c);  // a progressive picture reads all its scans here
    cost.scans = c.input_scan_number;
    // The row loop writes output_width * 4 bytes a line, so the layout must be settled before the
    // buffer is allocated.
    if (c.output_width != c.image_width || c.output_height != c.image_height || c.output_components != 4) {
        JpegRefuse(reinterpret_cast<j_common_ptr>(&c), "JPG output differs from its header");
    }
    if (!AllocatePixels(out, static_cast<int>(c.output_width), static_cast<int>(c.output_height), cost)) {
        JpegRefuse(reinterpret_cast<j_common_ptr>(&c), "no memory for the picture");
    }
    const std::size_t stride = static_cast<std::size_t>(c.output_width) * 4;
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row.
    while (c.output_scanline < c.output_height) {
        JSAMPROW row = out.rgba.data() + stride * c.output_scanline;
        jpeg_read_scanlines(&c, &row, 1);
    }
    if (cmyk) CmykToRgba(out.rgba, c.saw_Adobe_marker);
    return true;
}

// Owns the decoder and the picture. Both live in this frame, outside the one that is jumped back
// into, so a refusal still releases them.
Result<DecodedPicture> DecodeJpeg(const Bytes& bytes, PictureBounds bounds, PictureDecodeCost& cost) {
    JpegJob job;
    job.cinfo.err = jpeg_std_error(&job.err);
    job.err.error_exit = JpegFail;
    job.err.emit_message = JpegMessage;
    job.cinfo.client_data = &job;
    jpeg_create_decompress(&job.cinfo);
    // Set after jpeg_create_decompress, which would clear the progress pointer.
    job.progress.progress_monitor = JpegProgress;
    job.cinfo.progress = &job.progress;
    DecodedPicture out;
    bool ok = RunJpeg(job, bytes, bounds, out, cost);
    // A refusal can leave RunJpeg before it stores the scan count, so the count is taken from the
    // decoder while that still exists.
    if (job.cinfo.input_scan_number > cost.scans) cost.scans = job.cinfo.input_scan_number;
    // Both stay 0 when the data failed before its frame header, and then the library's message is
    // reported.
    long long w = job.cinfo.image_width, h = job.cinfo.image_height;
    jpeg_destroy_decompress(&job.cinfo);
    if (ok) return out;
    // A header cut short after its frame still names the size it claims.
    if (job.stage == kHeaderStage && w > 0 && h > 0) {
        if (auto size = CheckSize(w, h, bounds); !size) return Error{size.error()};
    }
    return Error{job.stage + std::string(job.message)};
}

// ---- PNG (libpng) ----

struct PngJob {
    const Bytes* bytes = nullptr;
    // Never passes bytes->size(), so the subtraction in PngRead cannot wrap.
    std::size_t at = 0;
    const char* stage = kHeaderStage;
    char message[200] = {};
    // Kept in the job rather than in RunPng, so that a jump out of png_read_image does not skip
    // its destructor.
    std::vector<png_bytep> rows;
};

// Works only after png_set_read_fn has stored the job. PngFail can run earlier, so it uses the
// error pointer given at creation.
PngJob& JobOf(png_structp png) { return *static_cast<PngJob*>(png_get_io_ptr(png)); }

void PngRead(png_structp png, png_bytep data, png_size_t length) {
    PngJob& job = JobOf(png);
    // Compares with what is left: a request for 8 bytes with 5 remaining fails before anything is
    // copied. png_error does not return.
    if (length > job.bytes->size() - job.at) png_error(png, "data cut short");
    std::memcpy(data, job.bytes->data() + job.at, length);
    job.at += length;
}

[[noreturn]] void PngFail(png_structp png, png_const_charp message) {
    PngJob& job = *static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job.message, sizeof job.message, "%s", message);
    png_longjmp(png, 1);
}

void PngWarn(png_structp, png_const_charp) {}

bool RunPng(png_structp png, png_infop info, PngJob& job, PictureBounds bounds, DecodedPicture& out,
            PictureDecodeCost& cost) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &job, PngRead);
    png_set_user_limits(png, static_cast<png_uint_32>(bounds.maxWidth), static_cast<png_uint_32>(bounds.maxHeight));
    // Chunks the client never shows are skipped unread (text, profiles, calibrations).
    static const png_byte skipped[] = "iCCP\0iTXt\0pCAL\0sCAL\0sPLT\0tEXt\0zTXt\0eXIf";
    // Each name takes four letters and a NUL, the last NUL being the literal's own: 40 bytes / 5 =
    // 8 names.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, skipped, static_cast<int>(sizeof skipped / 5));
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    if (auto size = CheckSize(w, h, bounds); !size) {
        job.stage = "";
        std::snprintf(job.message, sizeof job.message, "%s", size.error().c_str());
        return false;
    }
    job.stage = kDecodeStage;
    // Tracks whether the rows will carry alpha once the transforms below have run. All kinds must
    // end as 8-bit RGBA: a 16-bit grey pixel is stripped to 1 byte, spread to 3 and filled to 4.
    bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0;
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
        alpha = true;
    }
    if (depth == 16) png_set_strip_16(png);
    if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Has interlaced passes combined into full rows. Like the transforms above, it must be asked
    // for before png_read_update_info.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Checks that the transforms gave four bytes a pixel, as png_read_image writes whole rows into
    // a buffer of that layout.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "unexpected row layout");
    if (!AllocatePixels(out, static_cast<int>(w), static_cast<int>(h), cost)) png_error(png, "no memory for the picture");
    job.rows.resize(h);
    // Row y starts at y * w * 4: for w = 100, row 2 starts at byte 800. The pointers hold only
    // while out.rgba is not resized.
    for (png_uint_32 y = 0; y < h; ++y) job.rows[y] = out.rgba.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, job.rows.data());
    return true;
}

Result<DecodedPicture> DecodePng(const Bytes& bytes, PictureBounds bounds, PictureDecodeCost& cost) {
    // IHDR is the first chunk at a fixed place: even a header cut short names the size it claims.
    auto be32 = [&](std::size_t i) {
        return (static_cast<long long>(bytes[i]) << 24) | (static_cast<long long>(bytes[i + 1]) << 16) |
               (static_cast<long long>(bytes[i + 2]) << 8) | static_cast<long long>(bytes[i + 3]);
    };
    // The signature takes 8 bytes and the chunk length 4, so the name is at 12, the width at 16
    // and the height at 20; 24 bytes hold them all.
    if (bytes.size() >= 24 && std::memcmp(&bytes[12], "IHDR", 4) == 0) {
        if (auto size = CheckSize(be32(16), be32(20), bounds); !size) return Error{size.error()};
    }
    PngJob job;
    job.bytes = &bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, PngFail, PngWarn);
    if (!png) return Error{"cannot start the PNG decoder"};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Error{"cannot start the PNG decoder"};
    }
    DecodedPicture out;
    bool ok = RunPng(png, info, job, bounds, out, cost);
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok) return out;
    return Error{job.stage + std::string(job.message)};
}

}  // namespace

Result<DecodedPicture> DecodePicture(const Bytes& bytes, PictureBounds bounds, PictureDecodeCost* cost) {
    PictureDecodeCost local;
    PictureDecodeCost& c = cost ? *cost : local;
    // Clears the figures of an earlier call, even when this one is refused at once.
    c = {};
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.empty()) return Error{"no picture data"};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png, 8) == 0) return DecodePng(bytes, bounds, c);
    // FF D8 starts a JPG, and the next FF opens the marker that follows.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJpeg(bytes, bounds, c);
    return Error{"not a PNG or JPG picture"};
}

}  // namespace mj
