// Arbitrary bytes into the strict record reader and, as a text member, into the writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/wire.h"

namespace {

using mj::wire::List;
using mj::wire::Text;

struct Seat {
    int uid = 0;
    bool isready = false;
    Text username;
    MJ_WIRE(Seat, uid, isready, username)
};

struct Table {
    Text method;
    int pos = 0;
    long long code = 0;
    List<Seat> other;
    std::vector<int> dice;
    MJ_WIRE(Table, method, pos, code, other, dice)
};

struct Talk {
    Text method = "responseTalk";
    Text words;
    nlohmann::json extra;
    MJ_WIRE(Talk, method, words, extra)
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    auto table = mj::wire::Parse<Table>(bytes);
    if (table.ok()) {
        // What was read must be written and read back the same.
        std::string line = mj::wire::Write(table.value());
        if (!mj::wire::Parse<Table>(line).ok()) __builtin_trap();
    }
    auto talk = mj::wire::Parse<Talk>(bytes);
    if (talk.ok()) {
        std::string line = mj::wire::Write(talk.value());
        if (!mj::wire::Parse<Talk>(line).ok()) __builtin_trap();
    }
    (void)mj::wire::ParseLenient<Table>(bytes);

    // Any bytes as a text member give a line that parses back, and writing
    // what was read gives the same line again.
    Talk out;
    out.words = std::string(bytes);
    std::string line = mj::wire::Write(out);
    auto back = mj::wire::Parse<Talk>(line);
    if (!back.ok() || !back.value().words) __builtin_trap();
    if (mj::wire::Write(back.value()) != line) __builtin_trap();
    return 0;
}
