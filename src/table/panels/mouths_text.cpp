/*
 * Splits a mouths text once, in the constructor, and answers later queries from the stored parts.
 * ValueAt falls back to "0" and carries IntAt and JoinedValues, while ItemAt returns nothing
 * unless both item number and value parse.
 */
#include "table/panels/mouths_text.h"

#include "table/base/tile_util.h"

namespace mj {

MouthsText::MouthsText(const std::string& text) {
    if (text.empty()) return;
    for (const std::string& entry : tiles::Split(text, ';', true)) {
        entries_.push_back(tiles::Split(entry, '=', true));
    }
}

std::string MouthsText::ValueAt(int position) const {
    if (position < 0 || position >= count()) return "0";
    const auto& parts = entries_[position];
    // "12=3" has two parts and "12==" an empty third one; both read as "0".
    if (parts.size() < 3 || parts[2].empty()) return "0";
    return parts[2];
}

int MouthsText::IntAt(int position) const { return tiles::ParseInt(ValueAt(position)).value_or(0); }

std::optional<std::pair<int, int>> MouthsText::ItemAt(int position) const {
    if (position < 0 || position >= count()) return std::nullopt;
    const auto& parts = entries_[position];
    if (parts.size() < 3) return std::nullopt;
    auto item = tiles::ParseInt(parts[0]);
    auto value = tiles::ParseInt(parts[2]);
    if (!item || !value) return std::nullopt;
    return std::make_pair(*item, *value);
}

std::string MouthsText::JoinedValues() const {
    std::string out;
    for (int i = 0; i < count(); ++i) {
        if (i) out += " ";
        out += ValueAt(i);
    }
    return out;
}

}  // namespace mj
