#include "platform/data/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <mutex>

namespace mj {
namespace {

// An SDL write stream that appends to a byte vector.
struct VectorSink {
    Bytes* out;
};

Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<VectorSink*>(rw->hidden.unknown.data1)->out->size()); }
Sint64 SinkSeek(SDL_RWops* rw, Sint64, int) { return SinkSize(rw); }
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<VectorSink*>(rw->hidden.unknown.data1);
    const auto* p = static_cast<const std::uint8_t*>(data);
    sink->out->insert(sink->out->end(), p, p + size * count);
    return count;
}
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

// The codecs start once, from whichever thread gets here first.
void StartCodecs() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// A surface that borrows the texture's pixels (RGBA bytes in memory order).
SDL_Surface* BorrowSurface(const Texture& t) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(t.pixels().data()), t.width(), t.height(), 32,
                                              t.width() * 4, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

Texture::Texture(int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    Touch();
}

void Texture::Touch() {
    static std::atomic<std::uint64_t> next{1};
    version_ = next.fetch_add(1);
}

std::uint32_t Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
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

Result<std::shared_ptr<Texture>> Texture::Decode(const Bytes& bytes, PictureBounds bounds, PictureDecodeCost* cost) {
    auto decoded = DecodePicture(bytes, bounds, cost);
    if (!decoded) return Error{decoded.error()};
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(decoded.value().width, decoded.value().height, std::move(decoded.value().rgba));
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
    int rc = rw ? IMG_SavePNG_RW(s, rw, 1) : -1;
    SDL_FreeSurface(s);
    if (rc != 0 || out.empty()) return Error{std::string("cannot encode PNG: ") + IMG_GetError()};
    return out;
}

Result<Bytes> Texture::EncodeToJPG(int quality) const {
    if (width_ <= 0 || height_ <= 0) return Error{"cannot encode an empty texture"};
    StartCodecs();
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    // JPG has no alpha: the channel is dropped.
    SDL_Surface* s = BorrowSurface(*this);
    if (!s) return Error{std::string("cannot wrap the pixels: ") + SDL_GetError()};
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
    if (texture) {
        s->width = texture->width();
        s->height = texture->height();
    }
    s->texture = std::move(texture);
    return s;
}

}  // namespace mj
