/*
 * Turns two parallel lists into a map from face name to picture offset, reachable through
 * _instance; lookups find nothing until Start has run Build.
 */
#include "devtools/table3d/ma_jiang_data.h"

#include <algorithm>

#include "platform/core/log.h"

namespace mj {

MaJiangData* MaJiangData::_instance = nullptr;

void MaJiangData::Awake() {
    if (!_instance) _instance = this;
}

void MaJiangData::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void MaJiangData::Start() { Build(); }

void MaJiangData::Build() {
    if (!offsetData) return;
    const auto& names = offsetData->names;
    const auto& offsets = offsetData->offsets;
    if (names.size() != offsets.size()) {
        Log::Warning("offsetData: " + std::to_string(names.size()) + " names but " + std::to_string(offsets.size()) +
                     " offsets; the extra ones are skipped");
    }
    std::size_t n = std::min(names.size(), offsets.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The first entry of a repeated name wins. The map is not cleared beforehand, so a second
        // Build reports each name already present and keeps its old offset.
        if (matOffset.count(names[i])) {
            Log::Error("offsetData有重复的值！！！！！" + names[i]);
            continue;
        }
        matOffset[names[i]] = offsets[i];
    }
}

}  // namespace mj
