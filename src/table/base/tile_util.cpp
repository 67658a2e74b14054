/*
 * Helpers for building tile objects, finding children and reading code texts. Codes and Melds
 * share one path: ForEachPart cuts the text, ParseInt decides whether an entry is readable, and a
 * local Skipped object collects the rejects and logs them when the function returns. Accepted
 * codes stay text, exactly as sent, because they also serve as object names and sprite keys.
 */
#include "table/base/tile_util.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/ui/grid_layout.h"
#include "table/base/ma_jiang_2d.h"

namespace mj::tiles {

GameObject* Make(const GameObject* prefab, GameObject* parent, const std::string& code) {
    if (!prefab || !parent) return nullptr;
    GameObject* tile = Instantiate(prefab, parent);
    // The copy is switched on explicitly, so an inactive object can serve as the prefab.
    tile->SetActive(true);
    tile->SetLocalScale(1.0f);
    tile->SetLocalEulerAngles({});
    if (!code.empty()) {
        if (auto* face = tile->GetComponent<MaJiang_2D>()) face->SetValue(code);
    }
    return tile;
}

void DestroyChildrenNow(GameObject* root) {
    if (!root) return;
    for (GameObject* c : root->Children()) DestroyImmediate(c);
}

GameObject* ChildNamed(const GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (GameObject* c : root->Children()) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

GameObject* FirstChild(const GameObject* root) {
    return root && root->childCount() > 0 ? root->GetChild(0) : nullptr;
}

GameObject* LastChild(const GameObject* root) {
    return root && root->childCount() > 0 ? root->GetChild(root->childCount() - 1) : nullptr;
}

// With keepEmpty, "a==b" split on "=" gives "a", "" and "b", and an empty text gives one empty
// part; without it they give "a" and "b", and nothing.
std::vector<std::string> Split(const std::string& text, char sep, bool keepEmpty) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(sep, start);
        std::string part = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (keepEmpty || !part.empty()) out.push_back(std::move(part));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

std::optional<int> ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over here.
    if (*first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be used up: "12x" stops at the x and is refused, as is a number too
    // large for int.
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

namespace {

// Counts what a list skips and logs it once.
class Skipped {
public:
    Skipped(const std::string& what, std::size_t max) : what_(what), max_(max) {}
    // Logging in the destructor gives one line per list, however the entries were mixed. Two
    // unreadable entries and three beyond a limit of 14 read as the first entry quoted, "and 1
    // more; 3 entries beyond 14 skipped".
    ~Skipped() {
        if (junk_ == 0 && excess_ == 0) return;
        std::string line;
        if (junk_ > 0) {
            line = what_ + " entry skipped: \"" + LogQuote(firstJunk_) + "\"";
            if (junk_ > 1) line += " and " + std::to_string(junk_ - 1) + " more";
        }
        if (excess_ > 0) {
            line += line.empty() ? what_ + ":" : ";";
            line += " " + std::to_string(excess_) + " entries beyond " + std::to_string(max_) + " skipped";
        }
        Log::Warning(line);
    }
    void Junk(const std::string& entry) {
        // Only the first unreadable entry is kept for the message; later ones just raise the
        // count.
        if (junk_++ == 0) firstJunk_ = entry;
    }
    void Excess() { ++excess_; }

private:
    std::string what_;
    std::size_t max_;
    std::size_t junk_ = 0;
    std::size_t excess_ = 0;
    std::string firstJunk_;
};

// Calls `each` with every non-empty part of `text` split on `sep`.
template <class Fn>
void ForEachPart(const std::string& text, char sep, Fn each) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t at = text.find(sep, start);
        // The last part has no separator after it, so the end of the text stands in; start then
        // passes size() and the loop ends.
        if (at == std::string::npos) at = text.size();
        if (at > start) each(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

std::vector<std::string> Codes(const std::string& text, std::size_t max, const std::string& what,
                               std::size_t* readable) {
    std::vector<std::string> out;
    std::size_t count = 0;
    Skipped skipped(what, max);
    ForEachPart(text, '=', [&](std::string entry) {
        if (!ParseInt(entry)) {
            skipped.Junk(entry);
            return;
        }
        // Counted before the limit is applied: 16 readable entries with max 14 return 14 codes,
        // set readable to 16 and log 2 as excess.
        ++count;
        if (out.size() == max) skipped.Excess();
        else out.push_back(std::move(entry));
    });
    if (readable) *readable = count;
    return out;
}

std::vector<Meld> Melds(const std::string& text, const std::string& what) {
    std::vector<Meld> out;
    Skipped skipped(what, kMaxMelds);
    ForEachPart(text, ';', [&](const std::string& entry) {
        // Empty parts are kept so that malformed entries show up: "11=" has an empty kind and
        // "11==2" has three parts, and both are refused. "11=2" gives tile "11" of kind 2.
        std::vector<std::string> parts = Split(entry, '=', true);
        std::optional<int> kind = parts.size() == 2 && ParseInt(parts[0]) ? ParseInt(parts[1]) : std::nullopt;
        // Readability is tested before the limit, so a bad entry counts as unreadable even when
        // the list is already full.
        if (!kind) skipped.Junk(entry);
        else if (out.size() == kMaxMelds) skipped.Excess();
        else out.push_back({parts[0], *kind});
    });
    return out;
}

void SetRowLayout(GameObject* row, bool enabled) {
    if (!row) return;
    // Looks only at the row itself, not at its parents or children; a row without a grid is left
    // alone.
    if (auto* grid = row->GetComponent<GridLayoutGroup>()) grid->SetEnabled(enabled);
}

}  // namespace mj::tiles
