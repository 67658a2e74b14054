/*
 * Switches the face of a tile by sliding its third material to another part of a shared picture,
 * looked up by name in MaJiangData.
 */
#include "devtools/table3d/ma_jiang.h"

#include "devtools/table3d/ma_jiang_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene3d/box_renderer3d.h"

namespace mj {

void MaJiang::Start() {
    if (!mrender) mrender = GetComponentInChildren<BoxRenderer3D>(true);
}

bool MaJiang::IsMaster() const {
    GameObject* o = gameObject();
    return o && o->parent() && o->parent()->name() == "player_0";
}

void MaJiang::ChangeModel(const std::string& name) {
    // Looked up here too, because a new tile can be given its face before its Start has run.
    if (!mrender) mrender = GetComponentInChildren<BoxRenderer3D>(true);
    MaJiangData* data = MaJiangData::_instance;
    auto it = data ? data->matOffset.find(name) : decltype(data->matOffset)::iterator{};
    // With no data the iterator is only a placeholder; testing data first keeps it from being
    // compared.
    if (!data || it == data->matOffset.end()) {
        Log::Error("ChangeModel: no face named " + LogQuote(name));
        return;
    }
    if (!mrender || mrender->materials.size() < 3) {
        Log::Error("ChangeModel: the tile has no face material");
        return;
    }
    mrender->materials[2].offset = it->second;
}

}  // namespace mj
