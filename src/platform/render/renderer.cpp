#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/render/fonts.h"
#include "platform/render/resample.h"
#include "platform/render/text_layout.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace mj {
namespace {

constexpr long kEvictAfterFrames = 180;
// Pixels resized a frame (read and written); the rest are stretched by SDL until a later frame resizes them.
constexpr long kBakePixelsPerFrame = 2'000'000;
// Pixels re-made a frame for pictures whose earlier resize can stand in (stretched) meanwhile: a picture
// whose size settled (the end of an opening animation) is re-made a band of rows at a time.
constexpr long kRemakePixelsPerFrame = 80'000;
constexpr int kFontOpensPerFrame = 4;
// Texts re-rendered a frame while an earlier rendering stands in, stretched: a text growing or shrinking
// whose last rendering is stretched far, or one whose size settled; the most stretched first.
constexpr int kTextRemakesPerFrame = 3;
constexpr std::size_t kMaxEntries = 3000;

Renderer* g_current = nullptr;

struct PendingShots {
    std::mutex mutex;
    std::vector<std::string> paths;
};

PendingShots& Shots() {
    static PendingShots* s = new PendingShots();
    return *s;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct Cached {
    SDL_Texture* texture = nullptr;  // null: nothing to draw (an empty text)
    int w = 0, h = 0;
    long lastUsed = 0;
    bool opaque = false;  // every pixel fully opaque: copied without blending when not faded
};

bool AllOpaque(const std::uint8_t* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        if (rgba[i * 4 + 3] != 255) return false;
    }
    return pixels > 0;
}

// Where and how big a graphic is, in target pixels (y down).
struct Placement {
    float cx = 0, cy = 0;  // centre
    float w = 0, h = 0;
    float angle = 0;  // degrees, clockwise on screen
    bool flipX = false, flipY = false;
    bool rotated() const { return std::abs(angle) > 0.01f; }
};

// Pixels of an ARGB8888 surface as RGBA rows.
std::shared_ptr<Texture> SurfaceToTexture(SDL_Surface* s) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(), s->w * 4);
    SDL_UnlockSurface(s);
    auto t = std::make_shared<Texture>();
    t->SetPixels(s->w, s->h, std::move(rgba));
    return t;
}

void FitCanvases() {
    Engine* e = Engine::Current();
    if (!e) return;
    for (GameObject* root : e->Roots()) {
        for (Canvas* c : root->GetComponentsInChildren<Canvas>(true)) {
            if (c->enabled() && c->fitToScreen && c->isRootCanvas()) c->ApplyScaler();
        }
    }
}

bool InSubtree(const GameObject* o, const GameObject* root) { return !root || o == root || o->IsChildOf(root); }

}  // namespace

// One SDL renderer with its own caches (textures belong to their renderer).
struct DrawContext {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // the target of a software context
    int width = 0, height = 0;
    long frame = 0;
    long bakeBudget = 0;
    long remakeBudget = 0;
    int fontOpens = 0;  // font sizes opened this frame
    int textRemakes = 0;  // texts with a stand-in rendered anew this frame
    // A stand-in was drawn this frame (a picture or a text stretched from another
    // size while its own waits for a later frame): the next frame must draw even
    // when nothing on the screen changed, or the stand-in stays.
    bool settling = false;
    std::vector<float> textWants, textWantsBefore;  // how far the texts waiting for that are stretched, this frame and last
    float textWantAtLeast = 0;  // this frame renders anew those stretched at least this far
    struct TextSeen {
        std::string identity;  // what the text says and how, whatever its scale
        float scale = 0;       // its scale last frame
        long frame = -10;
        std::string key;       // its last rendering
        float keyScale = 0;    // the scale that rendering was made for
        int drawnSize = 0;     // font size of the raster drawn this frame, first run
        float drawnStretch = 0;  // and its stretch to the screen
    };
    std::unordered_map<const void*, TextSeen> textSeen;  // by text widget
    RenderStats stats;
    struct RawEntry {
        Cached cached;
        std::uint64_t version = 0;
    };
    std::unordered_map<const Texture*, RawEntry> raw;  // by texture; replaced when its version changes
    std::unordered_map<std::string, Cached> baked;
    struct Sized {
        int w = 0, h = 0;
        long frame = -10;
        bool moved = false;  // its size changed since it was last made
    };
    std::unordered_map<std::string, Sized> sizes;  // by graphic and picture part: the size asked for last
    struct Remake {
        SDL_Texture* texture = nullptr;  // the resize, made and sent down to `rows`
        int rows = 0;
        bool opaque = true;
        long frame = 0;  // last worked on
    };
    std::unordered_map<std::string, Remake> remakes;  // by resize key
    const void* drawing = nullptr;  // the graphic being drawn
    bool stretchable = false;       // its draw can take a resize of another size
    std::unordered_map<std::string, Cached> texts;
    bool clipping = false;
    SDL_Rect clip{};
    struct PlainEntry {
        bool plain = false;   // every pixel the same
        bool opaque = false;  // every pixel fully opaque
        std::uint32_t rgba = 0;
    };
    std::unordered_map<std::string, PlainEntry> plain;  // by texture version and part

    // What can be seen: the screen, cut by the clip rectangle when one is set.
    SDL_Rect Visible() const {
        SDL_Rect screen{0, 0, width, height};
        if (!clipping) return screen;
        SDL_Rect r{};
        if (!SDL_IntersectRect(&screen, &clip, &r)) return {0, 0, 0, 0};
        return r;
    }

    // Whether every pixel of the part `from` is the same (RGBA, as packed by Texture).
    const PlainEntry& Plain(const Texture& tex, PixelRect from) {
        std::string key = std::to_string(tex.version()) + ':' + std::to_string(from.x) + ',' + std::to_string(from.y) +
                          ',' + std::to_string(from.w) + ',' + std::to_string(from.h);
        auto it = plain.find(key);
        if (it != plain.end()) return it->second;
        PlainEntry e;
        int x0 = std::max(0, from.x), y0 = std::max(0, from.y);
        int x1 = std::min(tex.width(), from.x + from.w), y1 = std::min(tex.height(), from.y + from.h);
        if (x1 > x0 && y1 > y0 && x0 == from.x && y0 == from.y && x1 == from.x + from.w && y1 == from.y + from.h) {
            const auto& px = tex.pixels();
            auto at = [&](int x, int y) {
                const std::uint8_t* q = &px[(static_cast<std::size_t>(y) * tex.width() + x) * 4];
                return static_cast<std::uint32_t>(q[0]) << 24 | static_cast<std::uint32_t>(q[1]) << 16 |
                       static_cast<std::uint32_t>(q[2]) << 8 | q[3];
            };
            std::uint32_t first = at(x0, y0);
            e.plain = true;
            e.opaque = true;
            for (int y = y0; y < y1 && (e.plain || e.opaque); ++y) {
                for (int x = x0; x < x1; ++x) {
                    std::uint32_t v = at(x, y);
                    if (v != first) e.plain = false;
                    if ((v & 0xFF) != 0xFF) e.opaque = false;
                }
            }
            e.rgba = first;
        }
        if (plain.size() > kMaxEntries) plain.clear();
        return plain.emplace(std::move(key), e).first->second;
    }

    DrawContext() = default;
    DrawContext(const DrawContext&) = delete;
    ~DrawContext() {
        Clear();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    void Clear() {
        for (auto* m : {&baked, &texts}) {
            for (auto& [k, c] : *m) {
                if (c.texture) SDL_DestroyTexture(c.texture);
            }
            m->clear();
        }
        plain.clear();
        sizes.clear();
        textSeen.clear();
        DropRemakes(true);
        for (auto& [k, e] : raw) {
            if (e.cached.texture) SDL_DestroyTexture(e.cached.texture);
        }
        raw.clear();
    }

    static Cached& Entry(Cached& c) { return c; }
    static Cached& Entry(RawEntry& e) { return e.cached; }

    template <class Map>
    void Evict(Map& m, long maxAge) {
        for (auto it = m.begin(); it != m.end();) {
            Cached& c = Entry(it->second);
            if (frame - c.lastUsed > maxAge) {
                if (c.texture) SDL_DestroyTexture(c.texture);
                it = m.erase(it);
            } else {
                ++it;
            }
        }
    }

    void EndFrame() {
        DropRemakes(false);
        if (frame % 60 == 0) {
            for (auto it = sizes.begin(); it != sizes.end();) {
                it = frame - it->second.frame > 60 ? sizes.erase(it) : std::next(it);
            }
            std::erase_if(textSeen, [this](const auto& t) { return frame - t.second.frame > 60; });
            Evict(raw, kEvictAfterFrames);
            Evict(baked, kEvictAfterFrames);
            Evict(texts, kEvictAfterFrames);
        }
        // pictures that change every frame would pile up: keep only what is in use
        if (baked.size() > kMaxEntries) Evict(baked, 1);
        if (texts.size() > kMaxEntries) Evict(texts, 1);
    }

    // Off screen the textures are streaming ones, whose pixels Blit reads.
    int TextureAccess() const { return surface ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC; }

    SDL_Texture* Upload(const std::uint8_t* rgba, int w, int h) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, TextureAccess(), w, h);
        if (!t) return nullptr;
        std::vector<std::uint8_t> argb(static_cast<std::size_t>(w) * h * 4);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
        SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        ++stats.uploads;
        return t;
    }

    // The whole texture as it is now.
    Cached* Raw(const Texture& tex) {
        if (tex.width() <= 0 || tex.height() <= 0) return nullptr;
        RawEntry& e = raw[&tex];
        if (!e.cached.texture || e.version != tex.version()) {
            // versions are unique across textures, so a new texture at a reused address is caught too
            if (e.cached.texture) SDL_DestroyTexture(e.cached.texture);
            e.cached = {Upload(tex.pixels().data(), tex.width(), tex.height()), tex.width(), tex.height(), frame,
                        AllOpaque(tex.pixels().data(), static_cast<std::size_t>(tex.width()) * tex.height())};
            e.version = tex.version();
            if (!e.cached.texture) {
                raw.erase(&tex);
                return nullptr;
            }
        }
        e.cached.lastUsed = frame;
        return &e.cached;
    }

    // The part `from` of the texture resized to dw x dh (nine-sliced with
    // borders), or null when this frame's resizing budget is spent. With a
    // non-empty `window` only that part of the dw x dh result (before it is
    // turned) is made. The first resize of a frame is made whatever it costs,
    // so a large one is still made once and kept. Null too while a picture on
    // the screen changes size and until its new size is re-made.
    Cached* Baked(const Texture& tex, PixelRect from, const int* borders, int dw, int dh, int quarters = 0,
                  bool flipX = false, bool flipY = false, PixelRect window = {}) {
        std::string key = std::to_string(tex.version()) + ':' + std::to_string(from.x) + ',' + std::to_string(from.y) +
                          ',' + std::to_string(from.w) + ',' + std::to_string(from.h);
        const std::size_t pictureEnd = key.size();  // the picture part, whatever its size
        key += ':' + std::to_string(dw) + 'x' + std::to_string(dh) + ':' + std::to_string(quarters) +
               (flipX ? 'h' : '-') + (flipY ? 'v' : '-');
        if (borders) {
            for (int i = 0; i < 4; ++i) key += ',' + std::to_string(borders[i]);
        }
        bool windowed = window.w > 0 && window.h > 0;
        if (windowed) {
            key += '@' + std::to_string(window.x) + ',' + std::to_string(window.y) + ',' + std::to_string(window.w) + ',' +
                   std::to_string(window.h);
        }
        auto it = baked.find(key);
        // a picture whose size changed since the last frame is being resized
        // continuously (an opening animation): its last resize is stretched
        // until the size holds for a frame
        std::string family = std::to_string(reinterpret_cast<std::uintptr_t>(drawing)) + '/';
        family.append(key, 0, pictureEnd);
        family += borders ? 's' : '-';
        auto& seen = sizes[family];
        bool moving = seen.frame == frame - 1 && (seen.w != dw || seen.h != dh);
        if (seen.frame != frame) {
            seen.w = dw;
            seen.h = dh;
            seen.frame = frame;
        }
        // a picture on the screen whose size changed: while it changes every
        // frame, and then while it is re-made a band a frame, the original
        // stretched stands in (null); a picture appearing is made at once
        if (moving) seen.moved = true;
        if (it == baked.end() && seen.moved && stretchable && !windowed && !quarters && !flipX && !flipY) {
            settling = true;
            if (moving) return nullptr;
            Cached* made = Remade(tex, from, borders, dw, dh, key);
            if (made) seen.moved = false;
            return made;
        }
        if (it == baked.end()) {
            long area = windowed ? static_cast<long>(window.w) * window.h : static_cast<long>(dw) * dh;
            long cost = area + static_cast<long>(from.w) * from.h;
            if (cost > bakeBudget && bakeBudget < kBakePixelsPerFrame) {
                settling = true;
                return nullptr;
            }
            bakeBudget = std::max(0L, bakeBudget - cost);
            auto pixels = borders ? ResampleSliced(tex, from, borders[0], borders[1], borders[2], borders[3], dw, dh, window)
                                  : Resample(tex, from, dw, dh, window);
            int w = windowed ? window.w : dw, h = windowed ? window.h : dh;
            if (quarters || flipX || flipY) pixels = Orient(pixels, w, h, quarters, flipX, flipY);
            Cached c{Upload(pixels.data(), w, h), w, h, frame, AllOpaque(pixels.data(), static_cast<std::size_t>(w) * h)};
            if (!c.texture) return nullptr;
            ++stats.bakes;
            stats.bakedPixels += static_cast<long>(w) * h;
            it = baked.emplace(std::move(key), c).first;
        }
        it->second.lastUsed = frame;
        return &it->second;
    }

    // Re-makes not asked for this frame (their picture changed size again or went away), or all.
    void DropRemakes(bool all) {
        for (auto it = remakes.begin(); it != remakes.end();) {
            if (all || it->second.frame != frame) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = remakes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Makes the next band of rows of the resize `key` within this frame's
    // re-make budget (one row at least, when it is the frame's first); the
    // finished resize once its last band is made, else null.
    Cached* Remade(const Texture& tex, PixelRect from, const int* borders, int dw, int dh, const std::string& key) {
        if (dw <= 0 || dh <= 0) return nullptr;
        // a band of n rows writes n * dw pixels and reads about n * from.h / dh + 2 source rows
        const double perRow = dw + static_cast<double>(from.w) * from.h / dh;
        const long budget = std::min(remakeBudget, bakeBudget) - 2L * from.w;
        int rows = std::clamp(static_cast<int>(budget / perRow), 0, dh);
        if (rows <= 0 && remakeBudget == kRemakePixelsPerFrame) rows = 1;
        Remake& job = remakes[key];
        job.frame = frame;
        rows = std::min(rows, dh - job.rows);
        if (rows <= 0) return nullptr;
        if (!job.texture) {
            job.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, TextureAccess(), dw, dh);
            if (!job.texture) return nullptr;
            SDL_SetTextureBlendMode(job.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(job.texture, SDL_ScaleModeLinear);
        }
        PixelRect band{0, job.rows, dw, rows};
        auto pixels = borders ? ResampleSliced(tex, from, borders[0], borders[1], borders[2], borders[3], dw, dh, band)
                              : Resample(tex, from, dw, dh, band);
        job.opaque = job.opaque && AllOpaque(pixels.data(), static_cast<std::size_t>(dw) * rows);
        std::vector<std::uint8_t> argb(pixels.size());
        SDL_ConvertPixels(dw, rows, SDL_PIXELFORMAT_RGBA32, pixels.data(), dw * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                          dw * 4);
        SDL_Rect r{0, job.rows, dw, rows};
        SDL_UpdateTexture(job.texture, &r, argb.data(), dw * 4);
        ++stats.uploads;
        long cost = static_cast<long>(rows * perRow) + 2L * from.w;
        remakeBudget = std::max(0L, remakeBudget - cost);
        bakeBudget = std::max(0L, bakeBudget - cost);
        stats.remadeRows += rows;
        job.rows += rows;
        if (job.rows < dh) return nullptr;
        Cached c{job.texture, dw, dh, frame, job.opaque};
        remakes.erase(key);
        ++stats.bakes;
        stats.bakedPixels += static_cast<long>(dw) * dh;
        return &baked.emplace(key, c).first->second;
    }

    void SetClip(bool on, const Rect& world) {
        if (!on) {
            if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
            clipping = false;
            return;
        }
        int x0 = static_cast<int>(std::floor(world.x)), x1 = static_cast<int>(std::ceil(world.xMax()));
        int y0 = static_cast<int>(std::floor(height - world.yMax())), y1 = static_cast<int>(std::ceil(height - world.y));
        SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        if (clipping && r.x == clip.x && r.y == clip.y && r.w == clip.w && r.h == clip.h) return;
        clip = r;
        clipping = true;
        if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // nothing visible
        SDL_RenderSetClipRect(renderer, &r);
    }
};

namespace {

Placement Place(const DrawContext& ctx, const Graphic* g) {
    Placement p;
    auto corners = g->worldCorners();  // bottom left, top left, top right, bottom right
    float cx = (corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4;
    float cy = (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4;
    p.cx = cx;
    p.cy = ctx.height - cy;
    GameObject* o = g->gameObject();
    Vec3 s = o->lossyScale();
    Vec2 size = o->size();
    p.w = std::abs(size.x * s.x);
    p.h = std::abs(size.y * s.y);
    p.flipX = s.x < 0;
    p.flipY = s.y < 0;
    float a = std::fmod(o->worldRotationZ(), 360.0f);
    if (std::abs(a) < 0.01f || std::abs(std::abs(a) - 360.0f) < 0.01f) a = 0;
    p.angle = -a;
    return p;
}

// The integer destination of an axis-aligned placement.
SDL_Rect Snap(const Placement& p) {
    int x0 = static_cast<int>(std::lround(p.cx - p.w / 2)), x1 = static_cast<int>(std::lround(p.cx + p.w / 2));
    int y0 = static_cast<int>(std::lround(p.cy - p.h / 2)), y1 = static_cast<int>(std::lround(p.cy + p.h / 2));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Function clones resolve through an ifunc before main, which ThreadSanitizer cannot run.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define MJ_VECTORISE __attribute__((optimize("tree-vectorize"), target_clones("avx2", "default")))
#else
#define MJ_VECTORISE
#endif

// Blends `n` straight-alpha ARGB pixels over a row, faded by `fade` (0..255):
// source over, as SDL's blend mode does, two channels at a time in 16-bit lanes.
MJ_VECTORISE void BlendPixels(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, std::uint32_t fade) {
    for (int x = 0; x < n; ++x) {
        std::uint32_t p = s[x], q = d[x];
        std::uint32_t a = ((p >> 24) * fade + 128) * 257 >> 16;  // alpha times fade / 255
        std::uint32_t inv = 255 - a;
        std::uint32_t lo = (p & 0x00FF00FFu) * a + (q & 0x00FF00FFu) * inv + 0x00800080u;
        std::uint32_t hi = (((p >> 8) & 0x000000FFu) | 0x00FF0000u) * a + ((q >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
        lo = ((lo + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        hi = (hi + ((hi >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        d[x] = lo | hi;
    }
}

// Multiplies the colour channels of `n` ARGB pixels by a tint (0..255 each).
MJ_VECTORISE void TintPixels(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, std::uint32_t r,
                             std::uint32_t g, std::uint32_t b) {
    for (int x = 0; x < n; ++x) {
        std::uint32_t p = s[x];
        std::uint32_t pr = ((p >> 16 & 0xFF) * r + 127) / 255, pg = ((p >> 8 & 0xFF) * g + 127) / 255,
                      pb = ((p & 0xFF) * b + 127) / 255;
        d[x] = (p & 0xFF000000u) | pr << 16 | pg << 8 | pb;
    }
}

// Copies `src` of the texture (all of it when null) onto `dst`. Off screen, a
// copy, stretched (nearest) or not, tinted or not, is done here straight into
// the frame (SDL's software blend and stretch go pixel by pixel through their
// generic paths); else by SDL.
void Blit(DrawContext& ctx, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    int tw = 0, th = 0;
    Uint32 format = 0;
    int access = 0;
    SDL_QueryTexture(t, &format, &access, &tw, &th);
    SDL_Rect s = src ? *src : SDL_Rect{0, 0, tw, th};
    Uint8 r = 255, g = 255, b = 255, fade = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &fade);
    SDL_GetTextureBlendMode(t, &mode);
    bool direct = ctx.surface && access == SDL_TEXTUREACCESS_STREAMING && format == SDL_PIXELFORMAT_ARGB8888 &&
                  s.w > 0 && s.h > 0 && dst->w > 0 && dst->h > 0 &&
                  (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE) && s.x >= 0 && s.y >= 0 &&
                  s.x + s.w <= tw && s.y + s.h <= th;
    if (!direct) {
        SDL_RenderCopy(ctx.renderer, t, src, dst);
        return;
    }
    SDL_Rect v = ctx.Visible(), cut{};
    if (!SDL_IntersectRect(dst, &v, &cut) || fade == 0) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        SDL_RenderCopy(ctx.renderer, t, src, dst);
        return;
    }
    SDL_RenderFlush(ctx.renderer);  // what is queued lands first
    SDL_Surface* f = ctx.surface;
    SDL_LockSurface(f);
    int sx = s.x + (cut.x - dst->x), sy = s.y + (cut.y - dst->y);
    const bool scaled = s.w != dst->w || s.h != dst->h;
    const bool tinted = r != 255 || g != 255 || b != 255;
    std::vector<std::uint32_t> row, tint;  // a scaled copy's source row, picked nearest; a tinted one's colours
    std::vector<int> columns;
    if (tinted) tint.resize(cut.w);
    if (scaled) {
        row.resize(cut.w);
        columns.resize(cut.w);
        for (int x = 0; x < cut.w; ++x) {
            columns[x] = s.x + std::min(s.w - 1, static_cast<int>((cut.x - dst->x + x + 0.5) * s.w / dst->w));
        }
    }
    for (int y = 0; y < cut.h; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(f->pixels) +
                                                      static_cast<std::size_t>(cut.y + y) * f->pitch) + cut.x;
        const std::uint32_t* in = nullptr;
        if (scaled) {
            int ry = s.y + std::min(s.h - 1, static_cast<int>((cut.y - dst->y + y + 0.5) * s.h / dst->h));
            const auto* line = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                                      static_cast<std::size_t>(ry) * pitch);
            for (int x = 0; x < cut.w; ++x) row[x] = line[columns[x]];
            in = row.data();
        } else {
            in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                        static_cast<std::size_t>(sy + y) * pitch) + sx;
        }
        if (tinted) {
            TintPixels(tint.data(), in, cut.w, r, g, b);
            in = tint.data();
        }
        if (mode == SDL_BLENDMODE_NONE) {
            std::memcpy(out, in, static_cast<std::size_t>(cut.w) * 4);
        } else {
            BlendPixels(out, in, cut.w, fade);
        }
    }
    SDL_UnlockSurface(f);
    SDL_UnlockTexture(t);
}

// Tint and fade for the next copy; an opaque picture copied straight and unfaded is not blended.
void Modulate(const Cached* t, Color c, bool straight = true) {
    SDL_SetTextureColorMod(t->texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t->texture, Byte(c.a));
    bool copy = straight && t->opaque && Byte(c.a) == 255;
    SDL_SetTextureBlendMode(t->texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Copy(DrawContext& ctx, SDL_Texture* t, const SDL_Rect* src, const Placement& p, const SDL_Rect& dst) {
    if (!p.rotated() && !p.flipX && !p.flipY) {
        Blit(ctx, t, src, &dst);
        return;
    }
    int flip = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_FRect f{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                static_cast<float>(dst.h)};
    if (p.rotated()) f = {p.cx - p.w / 2, p.cy - p.h / 2, p.w, p.h};
    SDL_RenderCopyExF(ctx.renderer, t, src, &f, p.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// A point of the placement's rectangle, (u, v) in 0..1 from its top-left, turned with it.
SDL_FPoint Corner(const Placement& p, float u, float v) {
    float x = (u - 0.5f) * p.w, y = (v - 0.5f) * p.h;
    if (p.flipX) x = -x;
    if (p.flipY) y = -y;
    float r = p.angle * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {p.cx + x * c - y * s, p.cy + x * s + y * c};
}

// Blends a colour over a rectangle of the software target in place: SDL's
// blended fill goes pixel by pixel through its generic path, this loop is
// vectorised. Same result: source over, alpha included.
// One row: two channels at a time in 16-bit lanes (s * a + d * (255 - a) stays under 65536).
MJ_VECTORISE void BlendRow(std::uint32_t* __restrict row, int n, std::uint32_t rb, std::uint32_t ag, std::uint32_t inv) {
    for (int x = 0; x < n; ++x) {
        std::uint32_t p = row[x];
        std::uint32_t lo = (p & 0x00FF00FFu) * inv + rb + 0x00800080u;
        std::uint32_t hi = ((p >> 8) & 0x00FF00FFu) * inv + ag + 0x00800080u;
        lo = ((lo + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;  // divided by 255, rounded
        hi = (hi + ((hi >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        row[x] = lo | hi;
    }
}

void BlendIntoSurface(DrawContext& ctx, SDL_Rect r, Color c) {
    SDL_Rect v = ctx.Visible(), cut{};
    if (!SDL_IntersectRect(&r, &v, &cut)) return;
    SDL_RenderFlush(ctx.renderer);  // what is queued lands first
    // ARGB8888: A R G B from the top byte down
    const std::uint32_t a = Byte(c.a), inv = 255 - a;
    const std::uint32_t rb = (Byte(c.r) * a) << 16 | (Byte(c.b) * a), ag = (255 * a) << 16 | (Byte(c.g) * a);
    SDL_Surface* s = ctx.surface;
    if (a == 255) {
        SDL_FillRect(s, &cut, SDL_MapRGBA(s->format, Byte(c.r), Byte(c.g), Byte(c.b), 255));
        return;
    }
    ctx.stats.blendedFillPixels += static_cast<long>(cut.w) * cut.h;
    SDL_LockSurface(s);
    for (int y = cut.y; y < cut.y + cut.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                      static_cast<std::size_t>(y) * s->pitch) + cut.x;
        BlendRow(row, cut.w, rb, ag, inv);
    }
    SDL_UnlockSurface(s);
}

void FillPlain(DrawContext& ctx, const Placement& p, Color c) {
    if (c.a <= 0) return;
    if (!p.rotated() && ctx.surface) {
        BlendIntoSurface(ctx, Snap(p), c);
        return;
    }
    if (!p.rotated()) {
        SDL_Rect r = Snap(p);
        SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(ctx.renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderFillRect(ctx.renderer, &r);
        return;
    }
    SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    SDL_Vertex v[4] = {{Corner(p, 0, 0), col, {0, 0}},
                       {Corner(p, 1, 0), col, {0, 0}},
                       {Corner(p, 1, 1), col, {0, 0}},
                       {Corner(p, 0, 1), col, {0, 0}}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(ctx.renderer, nullptr, v, 4, idx, 6);
}

// A pie of the rectangle, for radial fills: from the top, `amount` of a turn.
void DrawRadial(DrawContext& ctx, SDL_Texture* t, const Placement& p, float amount, bool clockwise, Color c) {
    if (amount <= 0) return;
    std::vector<float> angles;  // fractions of a turn, clockwise from the top
    float end = std::min(amount, 1.0f);
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        float a = end * i / steps;
        angles.push_back(a);
    }
    // the corners, so edges stay straight
    float hw = p.w / 2, hh = p.h / 2;
    float cornerA = std::atan2(hw, hh) / (2 * std::numbers::pi_v<float>);
    for (float a : {cornerA, 0.5f - cornerA, 0.5f + cornerA, 1.0f - cornerA}) {
        if (a < end) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    auto boundary = [&](float turn) {
        float th = turn * 2 * std::numbers::pi_v<float>;
        float dx = std::sin(th), dy = -std::cos(th);
        if (!clockwise) dx = -dx;
        float k = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
        float u = 0.5f + dx * k / p.w, v = 0.5f + dy * k / p.h;
        return std::pair<float, float>(u, v);
    };
    SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    std::vector<SDL_Vertex> verts;
    verts.push_back({Corner(p, 0.5f, 0.5f), col, {0.5f, 0.5f}});
    for (float a : angles) {
        auto [u, v] = boundary(a);
        verts.push_back({Corner(p, u, v), col, {u, v}});
    }
    std::vector<int> idx;
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(ctx.renderer, t, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

// Copies `s` of the texture onto `d` cut to what can be seen, the source cut
// in proportion: SDL's software renderer stretches a copy that crosses the
// screen's edge through a buffer of the copy's whole size.
void CopyVisible(DrawContext& ctx, SDL_Texture* t, const SDL_Rect& s, const SDL_Rect& d) {
    if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) return;
    SDL_Rect v = ctx.Visible(), cut{};
    if (!SDL_IntersectRect(&d, &v, &cut)) return;
    if (cut.w == d.w && cut.h == d.h) {
        Blit(ctx, t, &s, &d);
        return;
    }
    double kx = static_cast<double>(s.w) / d.w, ky = static_cast<double>(s.h) / d.h;
    int sx0 = s.x + static_cast<int>(std::floor((cut.x - d.x) * kx));
    int sy0 = s.y + static_cast<int>(std::floor((cut.y - d.y) * ky));
    int sx1 = s.x + static_cast<int>(std::ceil((cut.x + cut.w - d.x) * kx));
    int sy1 = s.y + static_cast<int>(std::ceil((cut.y + cut.h - d.y) * ky));
    SDL_Rect sc{sx0, sy0, std::max(1, std::min(sx1, s.x + s.w) - sx0), std::max(1, std::min(sy1, s.y + s.h) - sy0)};
    SDL_RenderCopy(ctx.renderer, t, &sc, &cut);
}

// Nine patches straight from the texture (when the frame's resize budget is spent).
void DrawSlicedDirect(DrawContext& ctx, Cached* raw, PixelRect from, const int* b, const SDL_Rect& dst) {
    int sx[4] = {from.x, from.x + b[0], from.x + from.w - b[1], from.x + from.w};
    int sy[4] = {from.y, from.y + b[2], from.y + from.h - b[3], from.y + from.h};
    int l = std::min(b[0], dst.w / 2), r = std::min(b[1], dst.w - l);
    int t = std::min(b[2], dst.h / 2), bt = std::min(b[3], dst.h - t);
    int dx[4] = {dst.x, dst.x + l, dst.x + dst.w - r, dst.x + dst.w};
    int dy[4] = {dst.y, dst.y + t, dst.y + dst.h - bt, dst.y + dst.h};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            SDL_Rect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            SDL_Rect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            CopyVisible(ctx, raw->texture, s, d);
        }
    }
}

// Quarter turns (clockwise) of a placement turned by a multiple of 90 degrees, else -1.
int QuarterTurns(const Placement& p) {
    float q = p.angle / 90.0f;
    float r = std::round(q);
    if (std::abs(q - r) > 1e-3f) return -1;
    return ((static_cast<int>(r) % 4) + 4) % 4;
}

// The part of `dst` on the screen, in dst's own pixels; empty when all of it is.
PixelRect OnScreen(const DrawContext& ctx, const SDL_Rect& dst) {
    SDL_Rect screen{0, 0, ctx.width, ctx.height}, cut{};
    if (!SDL_IntersectRect(&dst, &screen, &cut)) return {0, 0, -1, -1};  // none of it
    if (cut.w == dst.w && cut.h == dst.h) return {};
    return {cut.x - dst.x, cut.y - dst.y, cut.w, cut.h};
}

// The window of the unturned picture (bw x bh) that Orient turns into `out`,
// a window of the turned one.
PixelRect Unturn(PixelRect out, int bw, int bh, int quarters, bool flipX, bool flipY) {
    int x0 = bw, y0 = bh, x1 = -1, y1 = -1;
    for (int cx : {out.x, out.x + out.w - 1}) {
        for (int cy : {out.y, out.y + out.h - 1}) {
            int x = cx, y = cy;
            switch (quarters) {  // the inverse of Orient's turn
                case 1: x = cy; y = bh - 1 - cx; break;
                case 2: x = bw - 1 - cx; y = bh - 1 - cy; break;
                case 3: x = bw - 1 - cy; y = cx; break;
                default: break;
            }
            if (flipX) x = bw - 1 - x;
            if (flipY) y = bh - 1 - y;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Color Times(Color c, std::uint32_t rgba) {
    return {c.r * (rgba >> 24) / 255.0f, c.g * ((rgba >> 16) & 0xFF) / 255.0f, c.b * ((rgba >> 8) & 0xFF) / 255.0f,
            c.a * (rgba & 0xFF) / 255.0f};
}

void DrawTextureRect(DrawContext& ctx, const Texture& tex, PixelRect from, const int* borders, Placement p, Color c,
                     const Image* filled) {
    if (c.a <= 0) return;
    // a picture of one colour is a plain rectangle: no resizing at all
    if (!filled || filled->fillAmount() >= 1) {
        const auto& plain = ctx.Plain(tex, from);
        if (plain.plain) {
            FillPlain(ctx, p, Times(c, plain.rgba));
            return;
        }
    }
    int quarters = QuarterTurns(p);
    if (!filled && quarters >= 0 && (quarters || p.flipX || p.flipY)) {
        // turned by right angles or mirrored: resize, turn and mirror once, then blit
        Placement screen = p;
        if (quarters % 2) std::swap(screen.w, screen.h);
        screen.angle = 0;
        SDL_Rect dst = Snap(screen);
        if (dst.w <= 0 || dst.h <= 0) return;
        PixelRect seen = OnScreen(ctx, dst);
        if (seen.w < 0) return;
        int bw = quarters % 2 ? dst.h : dst.w, bh = quarters % 2 ? dst.w : dst.h;
        PixelRect window = seen.w > 0 ? Unturn(seen, bw, bh, quarters, p.flipX, p.flipY) : PixelRect{};
        bool sliced = borders && (borders[0] || borders[1] || borders[2] || borders[3]);
        if (Cached* b = ctx.Baked(tex, from, sliced ? borders : nullptr, bw, bh, quarters, p.flipX, p.flipY, window)) {
            Modulate(b, c);
            SDL_Rect d = seen.w > 0 ? SDL_Rect{dst.x + seen.x, dst.y + seen.y, seen.w, seen.h} : dst;
            Blit(ctx, b->texture, nullptr, &d);
            return;
        }
    }
    SDL_Rect dst = Snap(p);
    if (p.rotated()) dst = {0, 0, std::max(1, static_cast<int>(std::lround(p.w))), std::max(1, static_cast<int>(std::lround(p.h)))};
    if (dst.w <= 0 || dst.h <= 0) return;
    bool straight = !p.rotated() && !p.flipX && !p.flipY;
    PixelRect seen{};
    if (straight) {
        seen = OnScreen(ctx, dst);
        if (seen.w < 0) return;
        SDL_Rect v = ctx.Visible();
        if (!SDL_HasIntersection(&dst, &v)) return;  // clipped away
        if (filled) seen = {};  // fills cut the whole resized picture
    }
    bool sliced = borders && (borders[0] || borders[1] || borders[2] || borders[3]);
    Cached* src = nullptr;
    SDL_Rect srcRect{0, 0, dst.w, dst.h};
    if (!sliced && dst.w == from.w && dst.h == from.h) {
        src = ctx.Raw(tex);
        srcRect = {from.x, from.y, from.w, from.h};
    } else if (seen.w > 0) {
        // only what the screen shows is resized
        if ((src = ctx.Baked(tex, from, sliced ? borders : nullptr, dst.w, dst.h, 0, false, false, seen))) {
            Modulate(src, c);
            SDL_Rect d{dst.x + seen.x, dst.y + seen.y, seen.w, seen.h};
            Blit(ctx, src->texture, nullptr, &d);
            return;
        }
    } else {
        ctx.stretchable = straight && !filled;
        src = ctx.Baked(tex, from, sliced ? borders : nullptr, dst.w, dst.h);
        ctx.stretchable = false;
        if (src) srcRect = {0, 0, src->w, src->h};
    }
    if (!src) {
        // budget spent: let SDL stretch the original this frame
        Cached* r = ctx.Raw(tex);
        if (!r) return;
        Modulate(r, c, straight);
        if (sliced && !p.rotated() && !filled) {
            DrawSlicedDirect(ctx, r, from, borders, dst);
            return;
        }
        if (filled) return;  // drawn once it is resized
        SDL_Rect s{from.x, from.y, from.w, from.h};
        if (straight) {
            CopyVisible(ctx, r->texture, s, dst);
        } else {
            Copy(ctx, r->texture, &s, p, dst);
        }
        return;
    }
    Modulate(src, c, !p.rotated() && !p.flipX && !p.flipY && !(filled && filled->fillMethod() == Image::FillMethod::Radial360));
    if (!filled) {
        Copy(ctx, src->texture, &srcRect, p, dst);
        return;
    }
    float amount = filled->fillAmount();
    if (amount <= 0) return;
    switch (filled->fillMethod()) {
        case Image::FillMethod::Horizontal: {
            int w = static_cast<int>(std::lround(dst.w * amount));
            if (w <= 0) return;
            SDL_Rect s = srcRect, d = dst;
            s.w = d.w = w;
            if (filled->fillOrigin() == 1) {
                s.x += srcRect.w - w;
                d.x += dst.w - w;
            }
            Blit(ctx, src->texture, &s, &d);
            break;
        }
        case Image::FillMethod::Vertical: {
            int h = static_cast<int>(std::lround(dst.h * amount));
            if (h <= 0) return;
            SDL_Rect s = srcRect, d = dst;
            s.h = d.h = h;
            if (filled->fillOrigin() == 0) {  // from the bottom: rows at the bottom of the picture
                s.y += srcRect.h - h;
                d.y += dst.h - h;
            }
            Blit(ctx, src->texture, &s, &d);
            break;
        }
        case Image::FillMethod::Radial360:
            if (amount >= 1) {
                Copy(ctx, src->texture, &srcRect, p, dst);
            } else {
                SDL_SetTextureColorMod(src->texture, 255, 255, 255);
                DrawRadial(ctx, src->texture, p, amount, filled->fillClockwise(), c);
            }
            break;
    }
}

void DrawImage(DrawContext& ctx, const Image& img, Color c) {
    Placement p = Place(ctx, &img);
    const auto& sprite = img.sprite();
    if (!sprite || !sprite->texture || sprite->texture->width() <= 0) {
        FillPlain(ctx, p, c);
        return;
    }
    PixelRect from{sprite->x, sprite->y, sprite->w(), sprite->h()};
    if (from.w <= 0 || from.h <= 0) return;
    if (img.type() == Image::Type::Simple && img.preserveAspect()) {
        float aspect = static_cast<float>(from.w) / from.h;
        if (p.w / std::max(p.h, 1e-3f) > aspect) {
            p.w = p.h * aspect;
        } else {
            p.h = p.w / aspect;
        }
    }
    int borders[4] = {sprite->borderLeft, sprite->borderRight, sprite->borderTop, sprite->borderBottom};
    bool sliced = img.type() == Image::Type::Sliced;
    bool filled = img.type() == Image::Type::Filled;
    DrawTextureRect(ctx, *sprite->texture, from, sliced ? borders : nullptr, p, c, filled ? &img : nullptr);
}

void DrawRawImage(DrawContext& ctx, const RawImage& img, Color c) {
    Placement p = Place(ctx, &img);
    const auto& tex = img.texture();
    if (!tex || tex->width() <= 0 || tex->height() <= 0) {
        FillPlain(ctx, p, c);
        return;
    }
    Rect uv = img.uvRect();
    PixelRect from{static_cast<int>(std::lround(uv.x * tex->width())),
                   static_cast<int>(std::lround((1 - uv.y - uv.height) * tex->height())),
                   static_cast<int>(std::lround(uv.width * tex->width())),
                   static_cast<int>(std::lround(uv.height * tex->height()))};
    if (from.w <= 0 || from.h <= 0) return;
    DrawTextureRect(ctx, *tex, from, nullptr, p, c, nullptr);
}

// The text widget of the focused input field, when its caret is lit this frame.
const Text* CaretText() {
    EventSystem* es = EventSystem::current();
    InputField* field = es ? es->focusedInputField() : nullptr;
    if (!field || !field->isFocused()) return nullptr;
    Engine* e = Engine::Current();
    if (e && std::fmod(e->time(), 1.0) >= 0.5) return nullptr;  // blinks twice a second
    return field->textComponent.get();
}

void DrawCaret(DrawContext& ctx, Color c, float x, float top, float height) {
    SDL_Rect r{static_cast<int>(std::lround(x)) + 1, static_cast<int>(std::lround(top)), 2,
               std::max(2, static_cast<int>(std::lround(height)))};
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ctx.renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderFillRect(ctx.renderer, &r);
}

void DrawTextBlock(DrawContext& ctx, Cached& t, const Placement& p, Color c, bool caret, float stretch, int col, int row);

void DrawText(DrawContext& ctx, const Text& text, Color c, bool caret) {
    if (c.a <= 0) return;
    if (text.text().empty()) {
        if (caret) {
            Placement p = Place(ctx, &text);
            int col = static_cast<int>(text.alignment()) % 3;
            float h = text.fontSize() * std::abs(text.gameObject()->lossyScale().y) * 1.2f;
            float x = col == 0 ? p.cx - p.w / 2 : col == 1 ? p.cx : p.cx + p.w / 2 - 3;
            DrawCaret(ctx, c, x, p.cy - h / 2, h);
        }
        return;
    }
    Placement p = Place(ctx, &text);
    Vec3 ls = text.gameObject()->lossyScale();
    float scale = std::abs(ls.y) > 1e-4f ? std::abs(ls.y) : 1.0f;

    TextBlock block;
    block.runs = text.Runs();
    block.cut = text.Cut();
    block.color = {c.r, c.g, c.b, 1};
    TextAnchor a = text.alignment();
    int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    block.align = col == 0 ? TextHAlign::Left : col == 1 ? TextHAlign::Center : TextHAlign::Right;
    block.lineSpacing = text.lineSpacing();
    auto fit = [&](float stretch) {
        block.wrapWidth =
            text.horizontalOverflow() == HorizontalWrapMode::Wrap ? static_cast<int>(std::lround(p.w / stretch)) : 0;
        block.maxHeight =
            text.verticalOverflow() == VerticalWrapMode::Truncate ? static_cast<int>(std::lround(p.h / stretch)) : 0;
    };
    auto keyOf = [&] {
        std::string key;
        key.reserve(64);
        for (const auto& run : block.runs) {
            key += run.text;
            key += '\x1f';
            key += std::to_string(run.fontSize);
            key += run.bold ? 'b' : '-';
            key += run.italic ? 'i' : '-';
            if (run.hasColor) {
                key += std::to_string(Byte(run.color.r)) + ',' + std::to_string(Byte(run.color.g)) + ',' +
                       std::to_string(Byte(run.color.b)) + ',' + std::to_string(Byte(run.color.a));
            }
            key += '\x1e';
        }
        key += std::to_string(Byte(c.r)) + ',' + std::to_string(Byte(c.g)) + ',' + std::to_string(Byte(c.b)) + '|' +
               std::to_string(col) + '|' + std::to_string(block.wrapWidth) + '|' + std::to_string(block.maxHeight) +
               '|' + std::to_string(block.lineSpacing) + (block.cut ? "|cut" : "");
        return key;
    };
    // the text at scale 1: a widget growing in an animation says the same at every scale
    fit(scale);
    const std::string identity = keyOf();
    for (auto& run : block.runs) run.fontSize = std::max(1, static_cast<int>(std::lround(run.fontSize * scale)));
    fit(1);
    std::string key = keyOf();
    auto& seen = ctx.textSeen[&text];
    const bool same = seen.identity == identity;
    const bool moving = same && seen.frame == ctx.frame - 1 && std::abs(seen.scale - scale) > 1e-4f;
    seen.frame = ctx.frame;
    seen.scale = scale;
    if (!same) {
        seen.identity = identity;
        seen.key.clear();
    }
    // a text whose scale changes every frame (an opening animation) is its
    // last rendering stretched, rendered anew (a few a frame) when it is
    // stretched far or its scale holds, the stretched one standing in meanwhile
    auto standIn = same && !seen.key.empty() && !ctx.texts.count(key) ? ctx.texts.find(seen.key) : ctx.texts.end();
    bool opens = ctx.fontOpens < kFontOpensPerFrame;
    auto note = [&](float drawnStretch) {
        const int size = block.runs.empty() ? 0 : block.runs[0].fontSize;
        seen.drawnSize = static_cast<int>(std::lround(size / drawnStretch));
        seen.drawnStretch = drawnStretch;
        ctx.settling = true;
    };
    if (standIn != ctx.texts.end()) {
        const float k = scale / seen.keyScale;
        const float want = std::max(k, 1 / k);
        const bool far = want > 1.25f;
        if (!moving || far) {
            if (want < ctx.textWantAtLeast || ctx.textRemakes >= kTextRemakesPerFrame) {
                ctx.textWants.push_back(want);
                note(k);
                DrawTextBlock(ctx, standIn->second, p, c, caret, k, col, row);
                return;
            }
        } else {
            note(k);
            DrawTextBlock(ctx, standIn->second, p, c, caret, k, col, row);
            return;
        }
        ++ctx.textRemakes;
        opens = opens && !moving;  // a passing size takes the nearest open one
    }
    // A size not open yet costs milliseconds (a text growing in an animation
    // asks for a new one each frame): past this frame's allowance a text not
    // drawn before is drawn from the nearest open size, stretched, until a
    // later frame opens its own.
    float stretch = 1;
    if (!ctx.texts.count(key) && !block.runs.empty()) {
        bool missing = false;
        for (const auto& run : block.runs) missing = missing || !Fonts::IsOpen(run.fontSize, run.bold);
        if (missing) {
            int want = block.runs[0].fontSize;
            int have = opens ? 0 : Fonts::NearestOpen(want, block.runs[0].bold);
            if (have > 0) {
                stretch = static_cast<float>(want) / have;
                for (auto& run : block.runs) {
                    run.fontSize = std::max(1, static_cast<int>(std::lround(run.fontSize / stretch)));
                }
                fit(stretch);
                key = keyOf();
            } else {
                ++ctx.fontOpens;
            }
        }
    }

    auto it = ctx.texts.find(key);
    if (it == ctx.texts.end()) {
        Cached entry;
        if (SDL_Surface* s = RenderTextSurface(block)) {
            entry.texture = SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888, ctx.TextureAccess(), s->w, s->h);
            if (entry.texture) {
                SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                        ? s
                                        : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                if (argb) {
                    SDL_LockSurface(argb);
                    SDL_UpdateTexture(entry.texture, nullptr, argb->pixels, argb->pitch);
                    SDL_UnlockSurface(argb);
                    if (argb != s) SDL_FreeSurface(argb);
                }
            }
            entry.w = s->w;
            entry.h = s->h;
            SDL_FreeSurface(s);
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
        ++ctx.stats.textRenders;
        it = ctx.texts.emplace(key, entry).first;
    } else {
        ++ctx.stats.textHits;
    }
    seen.key = key;
    seen.keyScale = scale / stretch;
    seen.drawnSize = block.runs.empty() ? 0 : block.runs[0].fontSize;
    seen.drawnStretch = stretch;
    if (stretch != 1) ctx.settling = true;
    DrawTextBlock(ctx, it->second, p, c, caret, stretch, col, row);
}

// Draws a rendered text block inside the text's rectangle by its anchor, stretched by `stretch`.
void DrawTextBlock(DrawContext& ctx, Cached& t, const Placement& p, Color c, bool caret, float stretch, int col,
                   int row) {
    t.lastUsed = ctx.frame;
    if (!t.texture) return;

    // the block inside the rectangle by the anchor
    const float tw = t.w * stretch, th = t.h * stretch;
    float left = p.cx - p.w / 2, top = p.cy - p.h / 2;
    float x = col == 0 ? left : col == 1 ? left + (p.w - tw) / 2 : left + p.w - tw;
    float y = row == 0 ? top : row == 1 ? top + (p.h - th) / 2 : top + p.h - th;
    SDL_SetTextureAlphaMod(t.texture, Byte(c.a));
    if (!p.rotated()) {
        SDL_Rect d{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(std::lround(tw)),
                   static_cast<int>(std::lround(th))};
        if (stretch == 1) {
            Blit(ctx, t.texture, nullptr, &d);
        } else {
            CopyVisible(ctx, t.texture, SDL_Rect{0, 0, t.w, t.h}, d);
        }
        if (caret) DrawCaret(ctx, c, x + tw, y, th);
        return;
    }
    // turn the block about the rectangle's centre
    SDL_FRect d{x, y, tw, th};
    SDL_FPoint centre{p.cx - x, p.cy - y};
    SDL_RenderCopyExF(ctx.renderer, t.texture, nullptr, &d, p.angle, &centre, SDL_FLIP_NONE);
}

// Whether the item hides the whole screen: an opaque picture or colour, not
// faded, turned or clipped, over every pixel. What is drawn before it is not seen.
bool HidesScreen(DrawContext& ctx, const DrawItem& item) {
    if (!item.visible || !item.graphic || item.clipped || Byte(item.color.a) != 255) return false;
    const Texture* tex = nullptr;
    PixelRect from;
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
        if (image->type() == Image::Type::Filled && image->fillAmount() < 1) return false;
        const auto& sprite = image->sprite();
        if (sprite && sprite->texture && sprite->texture->width() > 0) {
            if (image->type() == Image::Type::Simple && image->preserveAspect()) return false;
            tex = sprite->texture.get();
            from = {sprite->x, sprite->y, sprite->w(), sprite->h()};
        }
    } else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
        const auto& t = raw->texture();
        if (t && t->width() > 0 && t->height() > 0) {
            Rect uv = raw->uvRect();
            tex = t.get();
            from = {static_cast<int>(std::lround(uv.x * t->width())),
                    static_cast<int>(std::lround((1 - uv.y - uv.height) * t->height())),
                    static_cast<int>(std::lround(uv.width * t->width())), static_cast<int>(std::lround(uv.height * t->height()))};
        }
    } else {
        return false;
    }
    Placement p = Place(ctx, item.graphic);
    if (p.rotated()) return false;
    SDL_Rect r = Snap(p);
    if (r.x > 0 || r.y > 0 || r.x + r.w < ctx.width || r.y + r.h < ctx.height) return false;
    return !tex || ctx.Plain(*tex, from).opaque;
}

struct Underlays {
    int nextId = 1;
    std::vector<std::pair<int, UnderlayPass>> passes;
};
Underlays& UnderlayList() {
    static Underlays u;
    return u;
}

void DrawUnderlays(DrawContext& ctx) {
    if (UnderlayList().passes.empty()) return;
    UnderlayTarget target{ctx.renderer, ctx.width, ctx.height, [&ctx](const Texture& t) -> SDL_Texture* {
                              Cached* c = ctx.Raw(t);
                              return c ? c->texture : nullptr;
                          }};
    auto passes = UnderlayList().passes;
    for (auto& [id, pass] : passes) {
        if (pass.draw) pass.draw(target);
    }
}

void DrawScene(DrawContext& ctx, Color clearColor, const GameObject* subtree) {
    ++ctx.frame;
    ctx.stats = {};
    ctx.bakeBudget = kBakePixelsPerFrame;
    ctx.remakeBudget = kRemakePixelsPerFrame;
    ctx.fontOpens = 0;
    ctx.textRemakes = 0;
    ctx.settling = false;
    // the most stretched of last frame's waiting texts go first
    std::swap(ctx.textWants, ctx.textWantsBefore);
    ctx.textWants.clear();
    ctx.textWantAtLeast = 0;
    if (ctx.textWantsBefore.size() > static_cast<std::size_t>(kTextRemakesPerFrame)) {
        auto nth = ctx.textWantsBefore.begin() + (kTextRemakesPerFrame - 1);
        std::nth_element(ctx.textWantsBefore.begin(), nth, ctx.textWantsBefore.end(), std::greater<float>());
        ctx.textWantAtLeast = *nth;
    }
    ctx.clipping = true;
    ctx.SetClip(false, {});
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(ctx.renderer, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), 255);
    SDL_RenderClear(ctx.renderer);
    if (!subtree) DrawUnderlays(ctx);  // a capture of one subtree shows only that subtree
    FitCanvases();
    const Text* caret = CaretText();
    std::vector<DrawItem> items = CollectDrawList();
    // start at the last picture that hides the whole screen
    std::size_t first = 0;
    for (std::size_t i = items.size(); i-- > 0;) {
        GameObject* o = items[i].graphic ? items[i].graphic->gameObject() : nullptr;
        if (o && InSubtree(o, subtree) && HidesScreen(ctx, items[i])) {
            first = i;
            break;
        }
    }
    for (std::size_t i = first; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.visible || !item.graphic) continue;
        GameObject* o = item.graphic->gameObject();
        if (!o || !InSubtree(o, subtree)) continue;
        ctx.SetClip(item.clipped, item.clip);
        ctx.drawing = item.graphic;
        if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            DrawText(ctx, *text, item.color, text == caret);
        } else if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(ctx, *image, item.color);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
            DrawRawImage(ctx, *raw, item.color);
        } else {
            continue;
        }
        ++ctx.stats.graphics;
    }
    ctx.SetClip(false, {});
    ctx.EndFrame();
}

// A digest of everything the next frame would draw: each graphic with its
// version, colour, corners and clip, the pictures' versions, the caret and the
// screen size. Equal digests draw equal frames.
std::uint64_t FrameDigest(const DrawContext& ctx) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto mixValue = [&mix](const auto& v) { mix(&v, sizeof v); };
    mixValue(ctx.width);
    mixValue(ctx.height);
    FitCanvases();
    const Text* caret = CaretText();
    mixValue(caret);
    for (auto& [id, pass] : UnderlayList().passes) {
        if (pass.digest) mixValue(pass.digest());
    }
    for (const DrawItem& item : CollectDrawList()) {
        if (!item.visible || !item.graphic) continue;
        const Graphic* g = item.graphic;
        mixValue(g);
        mixValue(g->version());
        mixValue(item.color);
        mixValue(item.clipped);
        if (item.clipped) mixValue(item.clip);
        for (Vec2 corner : g->worldCorners()) mixValue(corner);
        if (const auto* image = dynamic_cast<const Image*>(g)) {
            const auto& sprite = image->sprite();
            const Texture* t = sprite ? sprite->texture.get() : nullptr;
            mixValue(t);
            if (t) mixValue(t->version());
        } else if (const auto* raw = dynamic_cast<const RawImage*>(g)) {
            const Texture* t = raw->texture().get();
            mixValue(t);
            if (t) mixValue(t->version());
        }
    }
    return h;
}

Result<std::unique_ptr<DrawContext>> SoftwareContext(int w, int h) {
    auto ctx = std::make_unique<DrawContext>();
    ctx->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!ctx->surface) return Error{std::string("cannot create the frame surface: ") + SDL_GetError()};
    ctx->renderer = SDL_CreateSoftwareRenderer(ctx->surface);
    if (!ctx->renderer) return Error{std::string("cannot create the software renderer: ") + SDL_GetError()};
    ctx->width = w;
    ctx->height = h;
    return ctx;
}

}  // namespace

struct Renderer::Impl {
    RendererOptions options;
    SDL_Window* window = nullptr;
    bool videoStarted = false;
    std::unique_ptr<DrawContext> main;
    std::unique_ptr<DrawContext> capture;  // for RenderToTexture in a window
    Engine* attached = nullptr;
    bool vsync = false;  // presenting waits for vsync
    // In a window, a frame that would draw what the last one showed is not drawn.
    std::uint64_t shownDigest = 0;
    bool shown = false;

    ~Impl() {
        main.reset();
        capture.reset();
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Result<std::unique_ptr<Renderer>> Renderer::Create(const RendererOptions& options) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    int w = std::max(1, options.width), h = std::max(1, options.height);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (options.window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("cannot start the display: ") + SDL_GetError()};
        impl->videoStarted = true;
        Uint32 flags = SDL_WINDOW_SHOWN | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!impl->window) return Error{std::string("cannot open the window: ") + SDL_GetError()};
        auto ctx = std::make_unique<DrawContext>();
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        ctx->renderer = SDL_CreateRenderer(impl->window, -1, rflags);
        if (!ctx->renderer) ctx->renderer = SDL_CreateRenderer(impl->window, -1, options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        if (!ctx->renderer) return Error{std::string("cannot create the window renderer: ") + SDL_GetError()};
        SDL_GetRendererOutputSize(ctx->renderer, &ctx->width, &ctx->height);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(ctx->renderer, &info) == 0) {
            Log::Info(std::string("renderer: ") + info.name);
            impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        }
        impl->main = std::move(ctx);
    } else {
        auto ctx = SoftwareContext(w, h);
        if (!ctx) return Error{ctx.error()};
        impl->main = std::move(ctx).value();
    }
    Screen::SetSize(impl->main->width, impl->main->height);
    auto r = std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
    g_current = r.get();
    return r;
}

Renderer::~Renderer() {
    Detach();
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() { return g_current; }

void Renderer::Attach(Engine& engine) {
    engine.SetRenderHook([this] { RenderFrame(); });
    impl_->attached = &engine;
}

void Renderer::Detach() {
    if (impl_->attached && Engine::Current() == impl_->attached) impl_->attached->SetRenderHook(nullptr);
    impl_->attached = nullptr;
}

void Renderer::RenderFrame() {
    const auto started = std::chrono::steady_clock::now();
    DrawContext& ctx = *impl_->main;
    if (Screen::width() != ctx.width || Screen::height() != ctx.height) Screen::SetSize(ctx.width, ctx.height);
    std::vector<std::string> shots;
    {
        auto& s = Shots();
        std::lock_guard lock(s.mutex);
        shots.swap(s.paths);
    }
    if (!ctx.surface) {
        // the window still shows the last frame: draw only when something changed
        std::uint64_t digest = FrameDigest(ctx);
        if (impl_->shown && digest == impl_->shownDigest && shots.empty() && !ctx.settling) {
            ctx.stats = {};  // the caches age only with frames drawn
            return;
        }
        impl_->shownDigest = digest;
        impl_->shown = true;
    }
    DrawScene(ctx, impl_->options.clearColor, nullptr);

    if (!shots.empty()) {
        std::shared_ptr<Texture> frame;
        if (ctx.surface) {
            frame = SurfaceToTexture(ctx.surface);
        } else {
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(ctx.width) * ctx.height * 4);
            if (SDL_RenderReadPixels(ctx.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), ctx.width * 4) == 0) {
                frame = std::make_shared<Texture>();
                frame->SetPixels(ctx.width, ctx.height, std::move(rgba));
            } else {
                Log::Error(std::string("cannot read the frame: ") + SDL_GetError());
            }
        }
        for (const auto& path : shots) {
            if (!frame) break;
            auto st = ScreenCapture::WriteImage(*frame, path);
            if (st) {
                Log::Info("screenshot written to " + path);
            } else {
                Log::Error("cannot write the screenshot " + path + ": " + st.error());
            }
        }
    }
    if (!ctx.surface) SDL_RenderPresent(ctx.renderer);
    ctx.stats.drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

Result<std::shared_ptr<Texture>> Renderer::ReadPixels() {
    DrawContext& ctx = *impl_->main;
    if (ctx.surface) {
        if (ctx.frame == 0) DrawScene(ctx, impl_->options.clearColor, nullptr);
        return SurfaceToTexture(ctx.surface);
    }
    return RenderToTexture(ctx.width, ctx.height);
}

Result<std::shared_ptr<Texture>> Renderer::RenderToTexture(int width, int height, const GameObject* subtree) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        return Error{"bad capture size " + std::to_string(width) + "x" + std::to_string(height)};
    }
    auto& cap = impl_->capture;
    if (!cap || cap->width != width || cap->height != height) {
        cap.reset();
        auto ctx = SoftwareContext(width, height);
        if (!ctx) return Error{ctx.error()};
        cap = std::move(ctx).value();
    }
    int oldW = Screen::width(), oldH = Screen::height();
    Screen::SetSize(width, height);
    DrawScene(*cap, impl_->options.clearColor, subtree);
    Screen::SetSize(oldW, oldH);
    FitCanvases();
    return SurfaceToTexture(cap->surface);
}

int Renderer::width() const { return impl_->main->width; }
int Renderer::height() const { return impl_->main->height; }
bool Renderer::windowed() const { return impl_->window != nullptr; }
bool Renderer::vsynced() const { return impl_->vsync; }
void Renderer::Invalidate() { impl_->shown = false; }
SDL_Window* Renderer::window() const { return impl_->window; }
const RenderStats& Renderer::stats() const { return impl_->main->stats; }

Renderer::TextRaster Renderer::LastTextRaster(const GameObject* textObject) const {
    const Text* text = textObject ? textObject->GetComponent<Text>() : nullptr;
    auto& seen = impl_->main->textSeen;
    auto it = text ? seen.find(text) : seen.end();
    if (it == seen.end()) return {};
    return {it->second.drawnSize, it->second.drawnStretch, it->second.frame};
}

void Renderer::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    auto& ctx = impl_->main;
    if (ctx->surface) {
        if (ctx->width != width || ctx->height != height) {
            auto fresh = SoftwareContext(width, height);
            if (!fresh) {
                Log::Error(fresh.error());
                return;
            }
            ctx = std::move(fresh).value();
        }
    } else {
        SDL_GetRendererOutputSize(ctx->renderer, &ctx->width, &ctx->height);
        width = ctx->width;
        height = ctx->height;
    }
    Screen::SetSize(width, height);
    FitCanvases();
    impl_->shown = false;
}

void Renderer::ClearCaches() {
    impl_->shown = false;
    impl_->main->Clear();
    if (impl_->capture) impl_->capture->Clear();
}

// ---- screen capture ----

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    if (!Renderer::Current()) {
        Log::Warning("no renderer: screenshot " + path + " not taken");
        return;
    }
    auto& s = Shots();
    std::lock_guard lock(s.mutex);
    s.paths.push_back(path);
}

Result<std::shared_ptr<Texture>> ScreenCapture::CaptureScreenshotAsTexture() {
    Renderer* r = Renderer::Current();
    if (!r) return Error{"no renderer"};
    return r->ReadPixels();
}

Status ScreenCapture::SaveScreenshot(const std::string& path) {
    auto t = CaptureScreenshotAsTexture();
    if (!t) return Error{t.error()};
    return WriteImage(*t.value(), path);
}

Status ScreenCapture::WriteImage(const Texture& texture, const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool jpg = lower.size() >= 4 && (lower.ends_with(".jpg") || lower.ends_with(".jpeg"));
    auto bytes = jpg ? texture.EncodeToJPG() : texture.EncodeToPNG();
    if (!bytes) return Error{bytes.error()};
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        auto st = Files::MakeDirectories(path.substr(0, slash));
        if (!st) return st;
    }
    return Files::WriteBytes(path, bytes.value());
}

int AddUnderlayPass(UnderlayPass pass) {
    Underlays& u = UnderlayList();
    int id = u.nextId++;
    u.passes.emplace_back(id, std::move(pass));
    return id;
}

void RemoveUnderlayPass(int id) { std::erase_if(UnderlayList().passes, [id](const auto& p) { return p.first == id; }); }

}  // namespace mj
