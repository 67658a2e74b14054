// Renderer: draws the active scene's widgets with SDL2, in a window or off screen, and captures frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/result.h"
#include "platform/data/texture.h"
#include "platform/core/vec.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace mj {

class Engine;
class GameObject;

struct RendererOptions {
    int width = 1280;
    int height = 720;
    // false: a software renderer drawing onto a surface in memory; needs no
    // display, so it runs in CI.
    bool window = false;
    bool vsync = true;
    bool resizable = true;
    std::string title = "mahjong-client";
    Color clearColor = Color::Rgb(0x123826);
};

// What the last frame cost; for the benchmark and the text cache test.
struct RenderStats {
    int graphics = 0;     // graphics drawn
    int textRenders = 0;  // texts laid out and rendered anew
    int textHits = 0;     // texts taken from the cache
    int bakes = 0;        // sprites resampled to a new size
    long bakedPixels = 0; // pixels those resizes made
    int remadeRows = 0;   // rows of settled pictures re-made (a band a frame) while their last resize stands in
    long blendedFillPixels = 0;  // pixels of see-through plain rectangles blended
    double drawMs = 0;           // wall time RenderFrame took
    int uploads = 0;      // textures sent to the renderer
};

// Draws, back to front, every graphic of CollectDrawList() (ui/graphic.h):
// images (simple, sliced, filled), raw images and texts, tinted, faded,
// clipped by masks, in canvas order. Textures, resized sprites and rendered
// texts are cached by content, so a frame of unchanged widgets only blits.
// Main thread only; one renderer is current at a time.
class Renderer {
public:
    static Result<std::unique_ptr<Renderer>> Create(const RendererOptions& options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The most recently created renderer that is still alive, or null.
    static Renderer* Current();

    // Makes the engine draw a frame after LateUpdate of every frame.
    void Attach(Engine& engine);
    void Detach();

    // Draws the scene at the screen size and, in a window, shows it; then
    // writes pending screenshots (ScreenCapture). In a window a frame that
    // would draw the same as the one shown is skipped (the window keeps it).
    void RenderFrame();
    // The window's picture was lost (exposed, resized): the next frame draws.
    void Invalidate();

    // The pixels of the scene as the last frame drew it.
    Result<std::shared_ptr<Texture>> ReadPixels();
    // Draws the scene, or only `subtree` and what is below it, as a camera of
    // width x height pixels would see it (canvases are fitted to that size
    // for the capture), into a texture whose pixels can be read.
    Result<std::shared_ptr<Texture>> RenderToTexture(int width, int height, const GameObject* subtree = nullptr);

    int width() const;
    int height() const;
    // A new size for the window or the off-screen surface; Screen follows.
    void Resize(int width, int height);
    bool windowed() const;
    // Whether presenting a frame waits for the display's vsync.
    bool vsynced() const;
    SDL_Window* window() const;

    const RenderStats& stats() const;
    // How the text widget on `textObject` was drawn in the last frame that drew it:
    // the font size its first run was rasterised at and the stretch from that
    // raster to the screen (1: drawn at its size). frame < 0: never drawn.
    struct TextRaster {
        int fontSize = 0;
        float stretch = 0;
        long frame = -1;
    };
    TextRaster LastTextRaster(const GameObject* textObject) const;
    // Drops every cached texture (they are rebuilt as needed).
    void ClearCaches();

    struct Impl;

private:
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Screenshots of the whole screen.
class ScreenCapture {
public:
    // Writes the next frame drawn to `path` (".jpg" or ".jpeg": JPG, else
    // PNG). Without a renderer the request is logged and dropped.
    static void CaptureScreenshot(const std::string& path);
    // The screen as it is now.
    static Result<std::shared_ptr<Texture>> CaptureScreenshotAsTexture();
    // Writes the screen to `path` at once.
    static Status SaveScreenshot(const std::string& path);

    // Encodes a texture by the path's extension and writes it.
    static Status WriteImage(const Texture& texture, const std::string& path);
};

// Passes drawn under the canvases in every frame, right after the clear (the
// 3D table registers one). `draw` paints onto the target with SDL; `digest`
// sums up what it would paint, so a window can skip an unchanged frame.
// Main thread only.
struct UnderlayTarget {
    SDL_Renderer* renderer = nullptr;
    int width = 0, height = 0;
    // The renderer's copy of a picture (null when it cannot be made).
    std::function<SDL_Texture*(const Texture&)> texture;
};
struct UnderlayPass {
    std::function<void(const UnderlayTarget&)> draw;
    std::function<std::uint64_t()> digest;
};
int AddUnderlayPass(UnderlayPass pass);
void RemoveUnderlayPass(int id);

}  // namespace mj
