// Writing and strictly reading table messages, next to a plain nlohmann parse of the same text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/data/wire.h"

namespace {

using mj::wire::List;
using mj::wire::Text;

// The method text starts as the record's own type name, so SmallRecord sets only the numbers and
// the flag. The names handed to MJ_WIRE are the fields above it, so renaming a field means
// changing both places.
struct ShowUserOutBone {
    Text method = "ShowUserOutBone";
    int pos = 0;
    int bone = 0;
    int bonelen = 0;
    bool grab = false;
    MJ_WIRE(ShowUserOutBone, method, pos, bone, bonelen, grab)
};

struct OtherItem {
    int uid = 0;
    bool isready = false;
    int index = 0;
    int pos = 0;
    int sum = 0;
    Text username;
    Text head;
    int iszhuang = 0;
    Text doorsinfo;
    int bonelen = 0;
    Text oldbones;
    bool readyrun = false;
    MJ_WIRE(OtherItem, uid, isready, index, pos, sum, username, head, iszhuang, doorsinfo, bonelen, oldbones,
            readyrun)
};

struct OnReLogin {
    Text method = "onReLogin";
    Text directTo = "main";
    int uid = 0;
    Text bones;
    int curpos = 0;
    bool canhu = false;
    List<OtherItem> other;
    MJ_WIRE(OnReLogin, method, directTo, uid, bones, curpos, canhu, other)
};

ShowUserOutBone SmallRecord() {
    ShowUserOutBone r;
    r.pos = 2;
    r.bone = 27;
    r.bonelen = 13;
    r.grab = true;
    return r;
}

// Fills four rows of other. Row k gets uid 100230 + k, and sum falls by 40 a row: 120, 80, 40, 0.
// Only row 0 has iszhuang 1. The values are fixed, so the Large benchmarks all work on the same
// text.
OnReLogin LargeRecord() {
    OnReLogin r;
    r.uid = 100234;
    r.bones = "11=12=13=14=15=16=17=18=19=21=22=23=24";
    r.curpos = 1;
    std::vector<OtherItem> other;
    for (int k = 0; k < 4; ++k) {
        OtherItem item;
        item.uid = 100230 + k;
        item.index = k;
        item.pos = k;
        item.sum = 120 - 40 * k;
        item.username = "玩家" + std::to_string(k);
        item.head = "http://img.example/head/" + std::to_string(k) + ".png";
        item.iszhuang = k == 0 ? 1 : 0;
        item.doorsinfo = "17=3;18=2";
        item.bonelen = 13;
        item.oldbones = "11=21=31";
        item.readyrun = true;
        other.push_back(std::move(item));
    }
    r.other = std::move(other);
    return r;
}

void BM_WriteSmall(benchmark::State& state) {
    // Built before the loop, so the timing covers Write and not the filling of the record.
    // DoNotOptimize keeps the compiler from dropping a result nobody reads.
    auto record = SmallRecord();
    for (auto _ : state) benchmark::DoNotOptimize(mj::wire::Write(record));
}

void BM_ParseSmall(benchmark::State& state) {
    std::string line = mj::wire::Write(SmallRecord());
    for (auto _ : state) {
        auto parsed = mj::wire::Parse<ShowUserOutBone>(line);
        benchmark::DoNotOptimize(parsed);
    }
}

void BM_JsonParseSmall(benchmark::State& state) {
    // The same text as in BM_ParseSmall, so the two times can be compared. This one builds a
    // generic json tree and fills no ShowUserOutBone.
    std::string line = mj::wire::Write(SmallRecord());
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(line));
}

void BM_WriteLarge(benchmark::State& state) {
    auto record = LargeRecord();
    for (auto _ : state) benchmark::DoNotOptimize(mj::wire::Write(record));
    // The size comes from one more Write after the timed loop has ended, so it does not count as
    // measured time. Iterations times length gives the report its bytes per second.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(mj::wire::Write(record).size()));
}

void BM_ParseLarge(benchmark::State& state) {
    std::string line = mj::wire::Write(LargeRecord());
    for (auto _ : state) {
        auto parsed = mj::wire::Parse<OnReLogin>(line);
        benchmark::DoNotOptimize(parsed);
    }
    // Counts input bytes here, where BM_WriteLarge counts output bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}

void BM_JsonParseLarge(benchmark::State& state) {
    std::string line = mj::wire::Write(LargeRecord());
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(line));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}

BENCHMARK(BM_WriteSmall);
BENCHMARK(BM_ParseSmall);
BENCHMARK(BM_JsonParseSmall);
BENCHMARK(BM_WriteLarge);
BENCHMARK(BM_ParseLarge);
BENCHMARK(BM_JsonParseLarge);

}  // namespace

BENCHMARK_MAIN();
