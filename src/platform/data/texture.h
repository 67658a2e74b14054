// Texture and Sprite: pictures in memory (RGBA pixels), decoded from PNG/JPG and encoded back.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/data/picture_decoder.h"
#include "platform/core/result.h"

namespace mj {

// RGBA8 pixels, row 0 at the top. `version` changes whenever the pixels do, so
// renderers can keep their own copy until then.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height);  // transparent

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t version() const { return version_; }

    // Pixel access (x from the left, y from the top); out of range reads 0.
    std::uint32_t GetPixel(int x, int y) const;  // 0xRRGGBBAA
    void SetPixel(int x, int y, std::uint32_t rgba);
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    void Fill(std::uint32_t rgba);

    // Decodes PNG or JPG bytes (the format is read from the data). A picture
    // whose header declares more than `bounds` is refused undecoded; `cost`
    // says what the decode allocated.
    static Result<std::shared_ptr<Texture>> Decode(const Bytes& bytes,
                                                   PictureBounds bounds = PictureBounds::BundleSprite(),
                                                   PictureDecodeCost* cost = nullptr);
    Result<Bytes> EncodeToPNG() const;
    Result<Bytes> EncodeToJPG(int quality = 90) const;

private:
    void Touch();
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

// A named picture: a texture, the rectangle of it that is shown, and the
// border widths that stay unscaled when the picture is drawn sliced.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    int x = 0, y = 0, width = 0, height = 0;  // within the texture; 0 width = whole texture
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;

    int w() const { return width > 0 ? width : (texture ? texture->width() : 0); }
    int h() const { return height > 0 ? height : (texture ? texture->height() : 0); }
    static std::shared_ptr<Sprite> FromTexture(std::string name, std::shared_ptr<Texture> texture);
};

}  // namespace mj
