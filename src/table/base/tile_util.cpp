#include "table/base/tile_util.h"

#include <charconv>

#include "platform/ui/grid_layout.h"
#include "table/base/ma_jiang_2d.h"

namespace mj::tiles {

GameObject* Make(const GameObject* prefab, GameObject* parent, const std::string& code) {
    if (!prefab || !parent) return nullptr;
    GameObject* tile = Instantiate(prefab, parent);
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
    if (*first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

void SetRowLayout(GameObject* row, bool enabled) {
    if (!row) return;
    if (auto* grid = row->GetComponent<GridLayoutGroup>()) grid->SetEnabled(enabled);
}

}  // namespace mj::tiles
