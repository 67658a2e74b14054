/*
 * Finds sprites, textures and texts by name. LoadSprite asks the registered sprites, then the
 * cache, then the assets folder, and last BuiltinSprites::Make, which draws the picture with
 * Painter or TileFaces; a file thus replaces the built-in picture of the same name. The maps are
 * shared under one mutex, which is not held while files are read or pictures drawn. A name that
 * cannot be found is logged once until Clear.
 */
#include "platform/data/resources.h"

#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/render/painter.h"
#include "platform/data/tile_faces.h"

namespace mj {
namespace {

struct State {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Sprite>> registered;
    // Sprites read from files or drawn. A registered sprite of the same name wins over the one
    // here.
    std::map<std::string, std::shared_ptr<Sprite>> cache;
    std::set<std::string> missing;  // names logged as missing
};

// Never deleted, so sprites can still be asked for while other statics are being destroyed.
State& S() {
    static State* s = new State();
    return *s;
}

// Each name here needs its own branch in BuiltinSprites::Make, because HasSprite answers true for
// it without drawing it.
const char* const kUiNames[] = {"ui/panel",     "ui/panel_light", "ui/button",    "ui/button_blue", "ui/button_red",
                                "ui/input",     "ui/toggle_off",  "ui/toggle_on", "ui/check",       "ui/white",
                                "ui/circle",    "ui/felt",        "ui/title_bar", "ui/badge"};

// Accepts only the plain decimal form of a code, so each code has one name: "11" gives 1 * 10 + 1
// = 11, while "011" is refused. Three digits at most keep the sum below 1000. code may have been
// changed even when the answer is false.
bool IsTileCodeName(const std::string& name, int& code) {
    if (name.empty() || name.size() > 3) return false;
    code = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
        code = code * 10 + (c - '0');
    }
    if (name.size() > 1 && name[0] == '0') return false;
    return code >= kFirstTileCode && code <= kLastTileCode;
}

std::shared_ptr<Sprite> FromFile(const std::string& name) {
    // names are relative paths; refuse to climb out of the assets folder
    if (name.empty() || name.find("..") != std::string::npos || name[0] == '/') return nullptr;
    // PNG is tried before JPG. A file that cannot be read or decoded is logged and passed over, so
    // the JPG, or the built-in picture in LoadSprite, can still serve the name.
    for (const char* ext : {".png", ".jpg"}) {
        std::string path = Files::Join(Application::streamingAssetsPath(), name + ext);
        if (!Files::Exists(path)) continue;
        auto bytes = Files::ReadBytes(path);
        if (!bytes) {
            Log::Warning("cannot read " + path + ": " + bytes.error());
            continue;
        }
        auto texture = Texture::Decode(bytes.value());
        if (!texture) {
            Log::Warning("cannot decode " + path + ": " + texture.error());
            continue;
        }
        return Sprite::FromTexture(name, std::move(texture).value());
    }
    return nullptr;
}

// Changes the given sprite itself and hands it back, so it is meant for one just made.
std::shared_ptr<Sprite> Sliced(std::shared_ptr<Sprite> s, int border) {
    s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = border;
    return s;
}

std::shared_ptr<Sprite> Felt() {
    auto t = std::make_shared<Texture>(320, 180);
    Painter p(*t);
    Color centre = Color::Rgb(0x2A7550), edge = Color::Rgb(0x15442B);
    for (int y = 0; y < t->height(); ++y) {
        for (int x = 0; x < t->width(); ++x) {
            // Measures from the pixel's centre to the middle of the 320x180 picture, in units of
            // 180 across and 120 down.
            float dx = (x + 0.5f - 160) / 180.0f, dy = (y + 0.5f - 90) / 120.0f;
            // 0 in the middle and 1 at the edge colour. Halfway down the left side it is about
            // 0.79; in a corner the sum is about 1.34 and is cut to 1, without which the colours
            // would run past the edge colour.
            float k = std::min(1.0f, dx * dx + dy * dy);
            Color c{centre.r + (edge.r - centre.r) * k, centre.g + (edge.g - centre.g) * k,
                    centre.b + (edge.b - centre.b) * k, 1};
            p.Blend(x, y, c, 1);
        }
    }
    return Sprite::FromTexture("ui/felt", t);
}

std::shared_ptr<Sprite> Marker() {
    auto t = std::make_shared<Texture>(20, 18);
    Painter p(*t);
    p.FillTriangle({1, 1}, {19, 1}, {10, 17}, Color{1, 1, 1, 1});
    // Drawn second and smaller, so the white triangle stays visible as a rim.
    p.FillTriangle({3.5f, 2.5f}, {16.5f, 2.5f}, {10, 14}, Color::Rgb(0xE53935));
    return Sprite::FromTexture("tile_marker", t);
}

// Both states share the same box; the on state adds the inner square. The tick is a sprite of its
// own, "ui/check".
std::shared_ptr<Sprite> Checkbox(bool on) {
    auto t = std::make_shared<Texture>(32, 32);
    Painter p(*t);
    p.FillRoundRect(1, 1, 30, 30, 7, Color::Rgb(0xE9EEF2));
    p.StrokeRoundRect(1, 1, 30, 30, 7, 2, Color::Rgb(0x6B7B88));
    if (on) {
        p.FillRoundRect(5, 5, 22, 22, 5, Color::Rgb(0xE8A33D));
    }
    return Sprite::FromTexture(on ? "ui/toggle_on" : "ui/toggle_off", t);
}

std::shared_ptr<Sprite> Check() {
    auto t = std::make_shared<Texture>(32, 32);
    Painter p(*t);
    Color c = Color::Rgb(0x1F2A33);
    // a tick from two thick strokes
    auto stroke = [&](Vec2 a, Vec2 b, float w) {
        float dx = b.x - a.x, dy = b.y - a.y;
        float len = std::sqrt(dx * dx + dy * dy);
        // Half the stroke's width, at right angles to its direction; the two triangles below fill
        // the rectangle this spans. The first stroke runs 5.5 by 5.5, so its length is 7.78 and
        // the offset about (-1.48, 1.48). The two ends must differ, as the length divides.
        float nx = -dy / len * w / 2, ny = dx / len * w / 2;
        p.FillTriangle({a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, c);
        p.FillTriangle({a.x + nx, a.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}, c);
        // Circles round the ends and close the notch where the two strokes meet at (13.5, 22).
        p.FillCircle(a.x, a.y, w / 2, c);
        p.FillCircle(b.x, b.y, w / 2, c);
    };
    stroke({8, 16.5f}, {13.5f, 22}, 4.2f);
    stroke({13.5f, 22}, {24.5f, 9.5f}, 4.2f);
    return Sprite::FromTexture("ui/check", t);
}

// Everything scales with the given size. For 128x128 the corner radius is about 23, and RenderFace
// gets 57 and 76, cut down from 57.6 and 76.8.
std::shared_ptr<Sprite> Logo(const std::string& name, int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    Painter p(*t);
    p.FillRoundRectGradient(0, 0, static_cast<float>(w), static_cast<float>(h), std::min(w, h) * 0.18f,
                            Color::Rgb(0x2A7550), Color::Rgb(0x15442B));
    auto tile = TileFaces::RenderFace(32, static_cast<int>(std::min(w, h) * 0.45f), static_cast<int>(std::min(w, h) * 0.6f));
    // Centred across by the tile's real width, and set near the top to leave room for the text
    // below.
    int ox = (w - tile->width()) / 2, oy = static_cast<int>(h * 0.12f);
    for (int y = 0; y < tile->height(); ++y) {
        for (int x = 0; x < tile->width(); ++x) {
            std::uint32_t px = tile->GetPixel(x, y);
            // Red is in the top byte and alpha in the lowest. The colour is made opaque and alpha
            // is passed to Blend on its own, so it is applied once: 0xFF000080 is red blended at
            // 128 / 255.
            Color c{((px >> 24) & 0xFF) / 255.0f, ((px >> 16) & 0xFF) / 255.0f, ((px >> 8) & 0xFF) / 255.0f, 1};
            p.Blend(ox + x, oy + y, c, (px & 0xFF) / 255.0f);
        }
    }
    p.DrawTextFit("麻将", w / 2.0f, h * 0.86f, w * 0.6f, h * 0.14f, Color::Rgb(0xF7F1E1), true);
    return Sprite::FromTexture(name, t);
}

}  // namespace

std::shared_ptr<Sprite> BuiltinSprites::RoundedPanel(std::string name, int size, float radius, Color top, Color bottom,
                                                     Color edge, float border) {
    auto t = std::make_shared<Texture>(size, size);
    Painter p(*t);
    float s = static_cast<float>(size);
    if (border > 0) {
        // The edge colour fills the whole square, then the gradient body covers all but a rim.
        // Taking border off the radius keeps both corners round the same centre.
        p.FillRoundRect(0, 0, s, s, radius, edge);
        p.FillRoundRectGradient(border, border, s - 2 * border, s - 2 * border, radius - border, top, bottom);
    } else {
        p.FillRoundRectGradient(0, 0, s, s, radius, top, bottom);
    }
    // The border must cover the rounded corner and the rim. For "ui/panel", 14 + 1.5 + 1 = 16.5
    // becomes 16, leaving 48 - 32 = 16 pixels between the borders. A new size should stay above
    // twice this value to keep such a middle.
    return Sliced(Sprite::FromTexture(std::move(name), t), static_cast<int>(radius + border + 1));
}

std::shared_ptr<Sprite> BuiltinSprites::Dice(int pips, int size) {
    auto t = std::make_shared<Texture>(size, size);
    Painter p(*t);
    float s = static_cast<float>(size);
    // Painted from back to front: shadow, darker body, then the light face.
    p.SoftRoundRect(1.5f, 2.5f, s - 3, s - 3, s * 0.18f, 1.5f, Color{0, 0, 0, 0.4f});
    p.FillRoundRect(1, 1, s - 3, s - 3, s * 0.18f, Color::Rgb(0xB9B2A3));
    p.FillRoundRectGradient(2, 2, s - 5, s - 5, s * 0.16f, Color::Rgb(0xFFFFFF), Color::Rgb(0xEDE8DD));
    // The face runs from 2 to s - 3, so its middle is (s - 1) / 2 and not s / 2. For size 41 that
    // is 20, with the outer pips 10.25 to either side. A single pip is drawn larger.
    float c = (s - 1) / 2, d = s * 0.25f, r = pips == 1 ? s * 0.13f : s * 0.085f;
    std::vector<Vec2> at;
    switch (pips) {
        case 1: at = {{c, c}}; break;
        case 2: at = {{c - d, c - d}, {c + d, c + d}}; break;
        case 3: at = {{c - d, c - d}, {c, c}, {c + d, c + d}}; break;
        case 4: at = {{c - d, c - d}, {c + d, c - d}, {c - d, c + d}, {c + d, c + d}}; break;
        case 5: at = {{c - d, c - d}, {c + d, c - d}, {c, c}, {c - d, c + d}, {c + d, c + d}}; break;
        // Any other number, not just 6, gets six pips; Make passes only 1 to 6.
        default: at = {{c - d, c - d}, {c + d, c - d}, {c - d, c}, {c + d, c}, {c - d, c + d}, {c + d, c + d}}; break;
    }
    // One and four are red, as on Chinese dice.
    Color pip = (pips == 1 || pips == 4) ? Color::Rgb(0xC62828) : Color::Rgb(0x1C1C1C);
    for (Vec2 v : at) p.FillCircle(v.x, v.y, r, pip);
    return Sprite::FromTexture("dice_" + std::to_string(pips), t);
}

// Draws a new picture on every call and returns null for an unknown name; LoadSprite does the
// caching. A name added here also belongs in BuiltinSpriteNames, or HasSprite will not know it
// before it has been loaded.
std::shared_ptr<Sprite> BuiltinSprites::Make(const std::string& name) {
    int code = 0;
    if (IsTileCodeName(name, code)) return Sprite::FromTexture(name, TileFaces::RenderFace(code));
    if (name == "tile_back") return Sprite::FromTexture(name, TileFaces::RenderBack());
    if (name == "tile_blank") return Sprite::FromTexture(name, TileFaces::RenderBlank());
    if (name == "tile_marker") return Marker();
    // The rfind from 0 tests the prefix, and the length of 6 leaves one digit, so "dice_7" and
    // "dice_10" fall through to null.
    if (name.rfind("dice_", 0) == 0 && name.size() == 6 && name[5] >= '1' && name[5] <= '6') return Dice(name[5] - '0');
    if (name == "tlogo") return Logo(name, 128, 128);
    if (name == "shareImage") return Logo(name, 512, 512);

    // Alpha below 1 lets what lies behind the panel show through.
    const Color slateTop{0.16f, 0.2f, 0.24f, 0.92f}, slateBottom{0.11f, 0.14f, 0.17f, 0.92f};
    const Color slateEdge{0.45f, 0.52f, 0.58f, 0.55f};
    if (name == "ui/panel") return RoundedPanel(name, 48, 14, slateTop, slateBottom, slateEdge, 1.5f);
    if (name == "ui/panel_light")
        return RoundedPanel(name, 48, 12, Color::Rgb(0xF7F1E1), Color::Rgb(0xEDE4CC), Color::Rgb(0xB8AB88), 1.5f);
    if (name == "ui/title_bar")
        return RoundedPanel(name, 48, 10, Color{0.22f, 0.27f, 0.32f, 0.95f}, Color{0.17f, 0.21f, 0.25f, 0.95f},
                            slateEdge, 1);
    if (name == "ui/button")
        return RoundedPanel(name, 48, 12, Color::Rgb(0xF4B548), Color::Rgb(0xDB8B22), Color::Rgb(0x9C5E12), 2);
    if (name == "ui/button_blue")
        return RoundedPanel(name, 48, 12, Color::Rgb(0x4C86C6), Color::Rgb(0x2F62A0), Color::Rgb(0x1D416E), 2);
    if (name == "ui/button_red")
        return RoundedPanel(name, 48, 12, Color::Rgb(0xE0574C), Color::Rgb(0xB8352C), Color::Rgb(0x7E211B), 2);
    if (name == "ui/input")
        return RoundedPanel(name, 40, 8, Color::Rgb(0xFFFFFF), Color::Rgb(0xF1F3F5), Color::Rgb(0x8A98A5), 1.5f);
    if (name == "ui/badge")
        return RoundedPanel(name, 32, 10, Color::Rgb(0xE53935), Color::Rgb(0xC62828), Color::Rgb(0xFFFFFF), 1.5f);
    if (name == "ui/toggle_off") return Checkbox(false);
    if (name == "ui/toggle_on") return Checkbox(true);
    if (name == "ui/check") return Check();
    if (name == "ui/white") {
        auto t = std::make_shared<Texture>(4, 4);
        t->Fill(0xFFFFFFFFu);
        return Sprite::FromTexture(name, t);
    }
    if (name == "ui/circle") {
        auto t = std::make_shared<Texture>(64, 64);
        Painter p(*t);
        // A radius of 31.5 leaves half a pixel free on each side of the 64-pixel square.
        p.FillCircle(32, 32, 31.5f, Color{1, 1, 1, 1});
        return Sprite::FromTexture(name, t);
    }
    if (name == "ui/felt") return Felt();
    return nullptr;
}

std::vector<std::string> Resources::BuiltinSpriteNames() {
    std::vector<std::string> names;
    for (int code : AllTileCodes()) names.push_back(std::to_string(code));
    for (const char* n : {"tile_back", "tile_blank", "tile_marker"}) names.emplace_back(n);
    for (const char* n : kUiNames) names.emplace_back(n);
    for (int i = 1; i <= 6; ++i) names.push_back("dice_" + std::to_string(i));
    names.emplace_back("tlogo");
    names.emplace_back("shareImage");
    return names;
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& name) {
    auto& s = S();
    {
        // The lock is dropped at the end of this block, before the slow work. Two threads may then
        // load the same name at once; each gets a sprite and the later one stays in the cache.
        std::lock_guard lock(s.mutex);
        if (auto it = s.registered.find(name); it != s.registered.end()) return it->second;
        if (auto it = s.cache.find(name); it != s.cache.end()) return it->second;
    }
    std::shared_ptr<Sprite> sprite = FromFile(name);
    if (!sprite) sprite = BuiltinSprites::Make(name);
    std::lock_guard lock(s.mutex);
    if (!sprite) {
        // insert reports true only for a new name, so a repeated miss stays quiet. The miss itself
        // is not cached: the next call looks in the folder again and finds a file added since.
        if (s.missing.insert(name).second) Log::Warning("no sprite named " + name);
        return nullptr;
    }
    s.cache[name] = sprite;
    return sprite;
}

std::shared_ptr<Texture> Resources::LoadTexture(const std::string& name) {
    auto sprite = LoadSprite(name);
    // The texture is shared with the cached or registered sprite, so drawing into it changes that
    // sprite too.
    return sprite ? sprite->texture : nullptr;
}

std::shared_ptr<TextAsset> Resources::LoadText(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name[0] == '/') return nullptr;
    // The first extension that can be read wins. Texts are not cached; every call reads the file
    // again.
    for (const char* ext : {".txt", ".json", ".bytes"}) {
        std::string path = Files::Join(Application::streamingAssetsPath(), name + ext);
        if (!Files::Exists(path)) continue;
        auto text = Files::ReadText(path);
        if (!text) continue;
        auto asset = std::make_shared<TextAsset>();
        asset->name = name;
        asset->text = std::move(text).value();
        return asset;
    }
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The prefix keeps a missing text from silencing the warning for a missing sprite of the same
    // name.
    if (s.missing.insert("text:" + name).second) Log::Warning("no text asset named " + name);
    return nullptr;
}

// Puts a sprite ahead of the file or built-in picture of that name; null takes it away again. The
// cache is left alone, so after removal LoadSprite returns the cached sprite, if there is one.
void Resources::Register(const std::string& name, std::shared_ptr<Sprite> sprite) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (sprite) {
        s.registered[name] = std::move(sprite);
    } else {
        s.registered.erase(name);
    }
}

void Resources::Unregister(const std::string& name) { Register(name, nullptr); }

// Answers without loading, drawing or logging. For a file it tests only that it exists, not that
// it can be decoded.
bool Resources::HasSprite(const std::string& name) {
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (s.registered.count(name) || s.cache.count(name)) return true;
    }
    for (const auto& n : BuiltinSpriteNames()) {
        if (n == name) return true;
    }
    if (name.empty() || name.find("..") != std::string::npos || name[0] == '/') return false;
    for (const char* ext : {".png", ".jpg"}) {
        if (Files::Exists(Files::Join(Application::streamingAssetsPath(), name + ext))) return true;
    }
    return false;
}

// Drops registered sprites as well as cached ones, so they must be registered again. Sprites that
// callers still hold stay alive, and names already reported as missing will be logged anew.
void Resources::Clear() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.registered.clear();
    s.cache.clear();
    s.missing.clear();
}

}  // namespace mj
