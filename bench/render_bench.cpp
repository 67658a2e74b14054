// Off-screen frames of a table-sized scene at 1280x720: four seats of 14 tiles, discards, name plates and buttons.
#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdlib>
#include <string>

#include "platform/engine.h"
#include "platform/render/renderer.h"
#include "platform/resources.h"
#include "platform/tile_faces.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace mj {
namespace {

GameObject* Node(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, float degrees = 0) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetLocalPosition({at.x, at.y, 0});
    o->SetSize(size);
    o->SetLocalEulerAngles({0, 0, degrees});
    return o;
}

void Tile(GameObject* parent, const std::string& sprite, Vec2 at, Vec2 size, float degrees = 0) {
    Node(sprite, parent, at, size, degrees)->AddComponent<Image>()->SetSprite(Resources::LoadSprite(sprite));
}

void Label(GameObject* parent, const std::string& text, Vec2 at, int size) {
    auto* t = Node("label", parent, at, {240, 40})->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(TextAnchor::MiddleCenter);
}

// discardsPerSeat: the brief's table has 30 in all; the worst case of a hand is 24 a seat.
void BuildTable(int discardsPerSeat[4]) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node("bg", canvas, {0, 0}, {1280, 720})->AddComponent<Image>()->SetSprite(Resources::LoadSprite("ui/felt"));

    GameObject* own = Node("hand0", canvas, {0, -310}, {900, 80});
    for (int i = 0; i < 14; ++i) Tile(own, std::to_string(1 + (i * 3) % 34), {-455.0f + i * 58 + (i == 13 ? 16 : 0), 0}, {56, 76});
    GameObject* across = Node("hand2", canvas, {0, 300}, {600, 50});
    for (int i = 0; i < 14; ++i) Tile(across, "tile_back", {-260.0f + i * 40, 0}, {38, 50});
    GameObject* right = Node("hand1", canvas, {560, 20}, {50, 600});
    GameObject* left = Node("hand3", canvas, {-560, 20}, {50, 600});
    for (int i = 0; i < 14; ++i) {
        Tile(right, "tile_back", {0, -240.0f + i * 34}, {34, 46}, 90);
        Tile(left, "tile_back", {0, 240.0f - i * 34}, {34, 46}, -90);
    }

    // discards in rows of 6 in front of each seat, turned toward their seat
    const Vec2 origin[4] = {{-105, -170}, {330, -105}, {105, 190}, {-330, 105}};
    const float turn[4] = {0, 90, 180, -90};
    for (int seat = 0; seat < 4; ++seat) {
        GameObject* rows = Node("discards" + std::to_string(seat), canvas, origin[seat], {300, 200}, turn[seat]);
        for (int i = 0; i < discardsPerSeat[seat]; ++i) {
            int row = i / 6, col = i % 6;
            Tile(rows, std::to_string(1 + (i * 7 + seat * 5) % 42), {col * 38.0f, -row * 50.0f}, {36, 48});
        }
    }

    const char* names[4] = {"玩家一", "玩家二", "玩家三", "玩家四"};
    const Vec2 plates[4] = {{-520, -300}, {560, 320}, {-300, 320}, {-560, 320}};
    for (int seat = 0; seat < 4; ++seat) {
        auto* plate = Node("plate" + std::to_string(seat), canvas, plates[seat], {160, 56})->AddComponent<Image>();
        plate->SetSprite(Resources::LoadSprite("ui/panel"));
        plate->SetType(Image::Type::Sliced);
        Label(plate->gameObject(), names[seat], {0, 10}, 18);
        Label(plate->gameObject(), std::to_string(1000 + seat * 25), {0, -14}, 20);
    }
    Label(canvas, "房间号 123456", {-520, 330}, 18);
    Label(canvas, "剩余 83", {0, 40}, 22);
    Label(canvas, "15", {0, 0}, 32);
    const char* buttons[3] = {"碰", "杠", "过"};
    for (int i = 0; i < 3; ++i) {
        auto* b = Node("btn" + std::to_string(i), canvas, {200.0f + i * 130, -200}, {110, 56})->AddComponent<Image>();
        b->SetSprite(Resources::LoadSprite("ui/button"));
        b->SetType(Image::Type::Sliced);
        Label(b->gameObject(), buttons[i], {0, 0}, 26);
    }
}

void RunFrames(benchmark::State& state, int discards[4], const char* name) {
    Engine engine;
    RendererOptions o;
    o.width = 1280;
    o.height = 720;
    auto renderer = Renderer::Create(o);
    if (!renderer) {
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    BuildTable(discards);
    engine.StepFrames(1);
    renderer.value()->RenderFrame();  // fills the caches, as the first frame of a scene does
    auto start = std::chrono::steady_clock::now();
    long frames = 0;
    for (auto _ : state) {
        renderer.value()->RenderFrame();
        ++frames;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                static_cast<double>(frames > 0 ? frames : 1);
    // A phone-class device keeps 60 frames per second while a frame stays under 8 ms here.
    state.SetLabel(ms < 8.0 ? "under the 8 ms limit: ok" : "OVER the 8 ms limit");
    // MJ_RENDER_BENCH_SHOT=dir: keep a picture of each table to look at
    if (const char* dir = std::getenv("MJ_RENDER_BENCH_SHOT")) {
        auto frame = renderer.value()->ReadPixels();
        if (frame) (void)ScreenCapture::WriteImage(*frame.value(), std::string(dir) + "/" + name + ".png");
    }
    state.counters["graphics"] = renderer.value()->stats().graphics;
    state.counters["textRenders"] = renderer.value()->stats().textRenders;
}

void BM_TableFrame(benchmark::State& state) {
    int discards[4] = {8, 7, 8, 7};  // 30 in all
    RunFrames(state, discards, "table");
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMillisecond);

void BM_TableFrameFullRows(benchmark::State& state) {
    int discards[4] = {24, 24, 24, 24};
    RunFrames(state, discards, "table_full");
}
BENCHMARK(BM_TableFrameFullRows)->Unit(benchmark::kMillisecond);

// A frame after every tile changed size (a window resize): every sprite is resized again.
void BM_TableFrameAfterResize(benchmark::State& state) {
    Engine engine;
    RendererOptions o;
    auto renderer = Renderer::Create(o);
    if (!renderer) {
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    int discards[4] = {8, 7, 8, 7};
    BuildTable(discards);
    engine.StepFrames(1);
    for (auto _ : state) {
        renderer.value()->ClearCaches();
        renderer.value()->RenderFrame();
    }
}
BENCHMARK(BM_TableFrameAfterResize)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mj

BENCHMARK_MAIN();
