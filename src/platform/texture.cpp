/*
 * Holds pictures as tightly packed RGBA bytes, four per pixel, and converts them from and to PNG
 * and JPG through SDL_image. Decode reads the size from the file header first, so oversized
 * pictures are refused before a decoder runs, and then copies the decoded rows into a new texture.
 * Both encoders wrap the pixels in a borrowed SDL surface and write through a custom stream that
 * appends to a byte vector. Changes to the pixels end in Touch, which gives the texture a fresh
 * version number.
 */
#include "platform/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <mutex>

namespace mj {
namespace {

// An SDL write stream that appends to a byte vector.
struct VectorSink {
    // Borrowed: both the vector and the sink must outlive the stream.
    Bytes* out;
};

Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<VectorSink*>(rw->hidden.unknown.data1)->out->size()); }
// The requested offset is ignored and the end is reported, since the sink can only append.
Sint64 SinkSeek(SDL_RWops* rw, Sint64, int) { return SinkSize(rw); }
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<VectorSink*>(rw->hidden.unknown.data1);
    const auto* p = static_cast<const std::uint8_t*>(data);
    sink->out->insert(sink->out->end(), p, p + size * count);
    // Returning the full count tells SDL that every item was written.
    return count;
}
// Frees only the stream object; the collected bytes stay with the caller.
int SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* OpenSink(VectorSink* sink) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = sink;
    return rw;
}

enum class PictureFormat { None, Png, Jpg };

// Width and height from a PNG or JPG header; None for any other format or a
// header that is cut short.
PictureFormat ReadHeader(const Bytes& b, long long& w, long long& h) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto be32 = [&](std::size_t i) {
        return (static_cast<long long>(b[i]) << 24) | (static_cast<long long>(b[i + 1]) << 16) |
               (static_cast<long long>(b[i + 2]) << 8) | static_cast<long long>(b[i + 3]);
    };
    // 24 bytes cover the signature (8), chunk length (4), "IHDR" (4), width (4) and height (4),
    // which puts width at offset 16 and height at 20.
    if (b.size() >= 24 && std::memcmp(b.data(), png, 8) == 0 && std::memcmp(&b[12], "IHDR", 4) == 0) {
        w = be32(16);
        h = be32(20);
        return PictureFormat::Png;
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // Walks the JPG segments after the two-byte start marker until a frame header gives the
        // size. Running out of data first ends in None.
        std::size_t i = 2;
        while (i + 4 <= b.size()) {
            if (b[i] != 0xFF) return PictureFormat::None;
            std::uint8_t marker = b[i + 1];
            // Extra 0xFF bytes may pad a marker, so step one byte and look again.
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            std::size_t len = (static_cast<std::size_t>(b[i + 2]) << 8) | b[i + 3];
            // Frame headers use C0 to CF, except C4, C8 and CC, which mark other things.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                // The size fields end at i + 8, so nine bytes are needed. Height comes before
                // width.
                if (i + 9 > b.size()) return PictureFormat::None;
                h = (static_cast<long long>(b[i + 5]) << 8) | b[i + 6];
                w = (static_cast<long long>(b[i + 7]) << 8) | b[i + 8];
                return PictureFormat::Jpg;
            }
            if (len < 2) return PictureFormat::None;
            // The length counts its own two bytes but not the marker: at i = 2 with len = 16 the
            // next marker is at 20. A len below 2 is rejected above because it could not even
            // cover itself.
            i += 2 + len;
        }
    }
    return PictureFormat::None;
}

// The codecs start once, from whichever thread gets here first.
void StartCodecs() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// A surface that borrows the texture's pixels (RGBA bytes in memory order).
SDL_Surface* BorrowSurface(const Texture& t) {
    // The surface neither copies nor owns the pixels, so it must be freed before the texture's
    // storage changes. The const_cast is there because SDL takes a non-const pointer.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(t.pixels().data()), t.width(), t.height(), 32,
                                              t.width() * 4, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

Texture::Texture(int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    width_ = width;
    height_ = height;
    // The cast makes the whole product size_t rather than int. Zero bytes give transparent black.
    pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    Touch();
}

void Texture::Touch() {
    // One atomic counter serves all textures, so no two calls hand out the same number, even from
    // different threads.
    static std::atomic<std::uint64_t> next{1};
    version_ = next.fetch_add(1);
}

std::uint32_t Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Rows are stored one after another: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // Red goes into the top byte and alpha into the lowest, so bytes 1, 2, 3, 4 give 0x01020304.
    // Outside the picture the result is 0, the same as a transparent black pixel.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Texture::SetPixel(int x, int y, std::uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = static_cast<std::uint8_t>(rgba >> 24);
    p[1] = static_cast<std::uint8_t>(rgba >> 16);
    p[2] = static_cast<std::uint8_t>(rgba >> 8);
    p[3] = static_cast<std::uint8_t>(rgba);
    Touch();
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // A negative side or a byte count other than width * height * 4 leaves an empty 0x0 texture,
    // so that pixels_ always matches the size GetPixel relies on. A 2x2 picture needs exactly 16
    // bytes.
    if (width < 0 || height < 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        width = height = 0;
        rgba.clear();
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    Touch();
}

void Texture::Fill(std::uint32_t rgba) {
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = static_cast<std::uint8_t>(rgba >> 24);
        pixels_[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        pixels_[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        pixels_[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    Touch();
}

Result<std::shared_ptr<Texture>> Texture::Decode(const Bytes& bytes, PictureBounds bounds) {
    if (bytes.empty()) return Error{"no picture data"};
    long long w = 0, h = 0;
    PictureFormat format = ReadHeader(bytes, w, h);
    if (format == PictureFormat::None) return Error{"not a PNG or JPG picture"};
    // Each side is checked on its own: no product of header values is formed.
    if (w <= 0 || h <= 0) return Error{"picture has no pixels: " + std::to_string(w) + "x" + std::to_string(h)};
    if (w > bounds.maxWidth || h > bounds.maxHeight) {
        return Error{"picture too large: " + std::to_string(w) + "x" + std::to_string(h) + " (at most " +
                     std::to_string(bounds.maxWidth) + "x" + std::to_string(bounds.maxHeight) + ")"};
    }
    // SDL_RWFromConstMem takes the length as an int, so the cast below must not overflow.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return Error{"picture data too large"};
    StartCodecs();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Error{std::string("cannot read the picture: ") + SDL_GetError()};
    // Only the decoder of the format whose header was checked runs.
    SDL_Surface* loaded = format == PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The format-specific loaders leave the stream open, so it is closed here whether or not
    // decoding worked.
    SDL_RWclose(rw);
    if (!loaded) return Error{std::string("cannot decode the picture: ") + IMG_GetError()};
    // The limits were checked against the header, so a decoder result of another size is refused.
    if (loaded->w != w || loaded->h != h) {
        SDL_FreeSurface(loaded);
        return Error{"picture size differs from its header"};
    }
    // Decoders may return palette or RGB surfaces; converting gives the R, G, B, A byte order the
    // texture stores.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Error{std::string("cannot convert the picture: ") + SDL_GetError()};

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4, while the texture
    // has no padding.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return texture;
}

Result<Bytes> Texture::EncodeToPNG() const {
    if (width_ <= 0 || height_ <= 0) return Error{"cannot encode an empty texture"};
    StartCodecs();
    SDL_Surface* s = BorrowSurface(*this);
    if (!s) return Error{std::string("cannot wrap the pixels: ") + SDL_GetError()};
    Bytes out;
    VectorSink sink{&out};
    SDL_RWops* rw = OpenSink(&sink);
    // The 1 makes SDL_image close the stream, which frees it through SinkClose. A stream that
    // could not be allocated counts as a failed save.
    int rc = rw ? IMG_SavePNG_RW(s, rw, 1) : -1;
    SDL_FreeSurface(s);
    if (rc != 0 || out.empty()) return Error{std::string("cannot encode PNG: ") + IMG_GetError()};
    return out;
}

Result<Bytes> Texture::EncodeToJPG(int quality) const {
    if (width_ <= 0 || height_ <= 0) return Error{"cannot encode an empty texture"};
    StartCodecs();
    // Out-of-range qualities are clamped rather than refused: 0 becomes 1 and 250 becomes 100.
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    // JPG has no alpha: the channel is dropped.
    SDL_Surface* s = BorrowSurface(*this);
    if (!s) return Error{std::string("cannot wrap the pixels: ") + SDL_GetError()};
    // The conversion makes its own copy, so the borrowed surface can be freed right after it.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!rgb) return Error{std::string("cannot convert the pixels: ") + SDL_GetError()};
    Bytes out;
    VectorSink sink{&out};
    SDL_RWops* rw = OpenSink(&sink);
    int rc = rw ? IMG_SaveJPG_RW(rgb, rw, 1, quality) : -1;
    SDL_FreeSurface(rgb);
    if (rc != 0 || out.empty()) return Error{std::string("cannot encode JPG: ") + IMG_GetError()};
    return out;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::string name, std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // Without a texture the sprite keeps its default size. The size is read here, before the
    // pointer is moved into the sprite.
    if (texture) {
        s->width = texture->width();
        s->height = texture->height();
    }
    s->texture = std::move(texture);
    return s;
}

}  // namespace mj
