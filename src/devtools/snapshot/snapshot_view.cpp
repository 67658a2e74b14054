/*
 * Adds the snapshot generator's objects to an existing canvas and wires them up: one root carries
 * the screenshot component and the table manager, which is handed the screenshot component, the
 * four seats' nodes and a new avatar and name label per seat. The canvas needs its seat objects
 * beforehand, as they are looked up by name.
 */
#include "devtools/snapshot/snapshot_view.h"

#include "devtools/snapshot/mahjong_table_manager.h"
#include "devtools/snapshot/scene_screenshot.h"
#include "platform/data/resources.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "table/seats/player_node.h"

namespace mj {

MahjongTableManager* BuildSnapshotGenerator(GameObject* canvas, TableShape shape) {
    GameObject* root = ui::Make("snapshots", canvas, {0, 0}, {10, 10});
    auto* shot = root->AddComponent<SceneScreenshot>();
    auto* manager = root->AddComponent<MahjongTableManager>();
    manager->screenshot = Handle<SceneScreenshot>(shot);
    for (int i = 0; i < 4; ++i) {
        GameObject* seat = canvas->Find(PlayerNode::kSeatPrefix + std::to_string(i));
        // A missing seat still adds a null entry, so index i means the same seat in playerNodes,
        // heads and names.
        manager->playerNodes.emplace_back(seat ? seat->GetComponent<PlayerNode>() : nullptr);
        Vec2 at = PlatePosition(i, shape);
        Image* head = ui::Picture("head" + std::to_string(i), root, {at.x, at.y + 20}, {56, 56},
                                  Resources::LoadSprite("ui/circle"), Image::Type::Simple, false);
        manager->heads.emplace_back(head);
        manager->names.emplace_back(ui::Label("name" + std::to_string(i), root, {at.x, at.y - 30}, {160, 30}, "",
                                              ui::TypeScale::kSmall, Color::Rgb(0xF7F1E1)));
    }
    return manager;
}

}  // namespace mj
