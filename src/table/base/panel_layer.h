// The table's panel layer: one canvas over the whole table that every table panel goes into.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace mj {

// Draw order of the panel layer: over the table's own layers (the newest-discard
// marker draws at 5), under the replay overlay (50) and the popups (100).
inline constexpr int kTablePanelOrder = 10;

// "panels", the layer every panel of the table (results, circle end, settings,
// share, chat...) goes into, so that a panel and its shade lie over the whole
// table: seats, status line, chat and voice buttons, the discard marker. Made
// under `canvas` on the first call, found there afterwards.
GameObject* TablePanelLayer(GameObject* canvas);
// Whether a panel of the layer above `object` is open.
bool TablePanelOpen(const GameObject* layer);

// On a panel of the layer: the panel opened last draws on top and takes the
// taps, except that a panel that asks the player to decide (`decides`: a vote,
// a dismissal, continue, buy-mouth) stays over every panel that does not.
class TablePanel : public Component {
public:
    bool decides = false;

    void OnEnable() override;
};

// On the layer: when the scene wakes, every panel of the layer that has no
// TablePanel gets one (panels built by other folders, the share panel).
class TablePanelStack : public Component {
public:
    void Awake() override;
};

}  // namespace mj
