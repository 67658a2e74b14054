// Decoding pictures as the client does (Texture::Decode), honest ones beside the worst a hostile
// file can ask for within the size bound and the scan limit.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/data/texture.h"
#include "support/picture_bytes.h"

namespace {

using mj::Bytes;
using mj::PictureBounds;

// A photo-like picture: smooth gradients and a little noise.
std::vector<std::uint8_t> Photo(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            int n = static_cast<int>((seed >> 16) & 15);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>((x * 255 / w + n) & 255);
            p[1] = static_cast<std::uint8_t>((y * 255 / h + n) & 255);
            p[2] = static_cast<std::uint8_t>(((x + y) * 127 / (w + h) + n) & 255);
            p[3] = 255;
        }
    }
    return px;
}

void Run(benchmark::State& state, const Bytes& bytes, PictureBounds bounds, bool accepted) {
    for (auto _ : state) {
        auto decoded = mj::Texture::Decode(bytes, bounds);
        if (static_cast<bool>(decoded) != accepted) state.SkipWithError(decoded ? "accepted" : decoded.error().c_str());
        benchmark::DoNotOptimize(decoded);
    }
    state.counters["KB"] = static_cast<double>(bytes.size()) / 1024.0;
}

PictureBounds BoundFor(int side) { return side <= 1024 ? PictureBounds::HeadPicture() : PictureBounds::BundleSprite(); }

void BM_HonestJpg(benchmark::State& state) {
    int side = static_cast<int>(state.range(0));
    bool progressive = state.range(1) != 0;
    static Bytes bytes;
    bytes = mj::test::EncodeJpg(side, side, Photo(side, side), {.quality = 90, .progressive = progressive});
    Run(state, bytes, BoundFor(side), true);
}
BENCHMARK(BM_HonestJpg)->ArgsProduct({{1024, 4096}, {0, 1}})->ArgNames({"side", "progressive"})->Unit(benchmark::kMillisecond);

void BM_HonestPng(benchmark::State& state) {
    int side = static_cast<int>(state.range(0));
    Bytes bytes = mj::test::EncodePng(side, side, Photo(side, side), {});
    Run(state, bytes, BoundFor(side), true);
}
BENCHMARK(BM_HonestPng)->Arg(1024)->Arg(4096)->ArgName("side")->Unit(benchmark::kMillisecond);

// Colour at the bound, every scan up to the limit a whole-band refinement: the dearest file taken.
void BM_HeaviestAcceptedJpg(benchmark::State& state) {
    int side = static_cast<int>(state.range(0));
    Bytes bytes = mj::test::ProgressiveJpg(side, side, 3, mj::test::JpgHeavyScans(3, mj::kMaxJpegScans));
    Run(state, bytes, BoundFor(side), true);
}
BENCHMARK(BM_HeaviestAcceptedJpg)->Arg(1024)->Arg(4096)->ArgName("side")->Unit(benchmark::kMillisecond);

// The same with 200,000 scans: refused at the limit.
void BM_ManyScansRefused(benchmark::State& state) {
    int side = static_cast<int>(state.range(0));
    Bytes bytes = mj::test::ProgressiveJpg(side, side, 3, mj::test::JpgHeavyScans(3, 200000));
    Run(state, bytes, BoundFor(side), false);
}
BENCHMARK(BM_ManyScansRefused)->Arg(1024)->ArgName("side")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
