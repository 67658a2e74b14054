// Small helpers of the seat views: tile copies, child lookups and code texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace mj::tiles {

// A copy of `prefab` under `parent` at scale 1, no rotation, active; faced by
// `code` (through its MaJiang_2D) unless `code` is empty. Null without a prefab or parent.
GameObject* Make(const GameObject* prefab, GameObject* parent, const std::string& code = {});
// Destroys every child of `root` at once.
void DestroyChildrenNow(GameObject* root);
// The first child named `name`, or null.
GameObject* ChildNamed(const GameObject* root, const std::string& name);
// The first child, or null.
GameObject* FirstChild(const GameObject* root);
GameObject* LastChild(const GameObject* root);
// Splits on `sep`; with `keepEmpty` false, empty parts are dropped.
std::vector<std::string> Split(const std::string& text, char sep, bool keepEmpty);
// A whole decimal integer, or nothing.
std::optional<int> ParseInt(const std::string& text);
// Turns the grid layout of `row` (if any) on or off.
void SetRowLayout(GameObject* row, bool enabled);

// The most tiles a hand holds (13 and the drawn one) and the most melds laid beside it.
inline constexpr std::size_t kMaxHandTiles = 14;
inline constexpr std::size_t kMaxMelds = 4;

// The readable codes of an "="-joined list, empty parts dropped, at most `max` of them, as sent.
// Unreadable entries and those beyond `max` are skipped with one log line for the whole list;
// `readable`, when given, gets the number of readable entries, those beyond `max` included.
std::vector<std::string> Codes(const std::string& text, std::size_t max, const std::string& what,
                               std::size_t* readable = nullptr);

struct Meld {
    std::string tile;  // the code as sent
    int kind = 0;
};
// The melds of a meld text ("code=kind" entries joined by ";"), at most kMaxMelds of them;
// unreadable entries and those beyond are skipped with one log line for the whole text.
std::vector<Meld> Melds(const std::string& text, const std::string& what);

}  // namespace mj::tiles
