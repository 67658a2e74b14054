// MaiZuiFuc: the buy-mouth panel's send button: "responseBuyMouth" with one "k=value" entry per item.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace mj {

class Toggle;

class MaiZuiFuc : public Component {
public:
    struct ToggleSelect {
        Handle<Toggle> toggle;
        int value = 0;
    };
    static constexpr int kItems = 10;
    // value_1 .. value_10: the toggle groups of items 0 .. 9.
    std::array<std::vector<ToggleSelect>, kItems> values;

    void Awake() override;
    // "0=" value of item 0, ";1=" value of item 1, ... ";9=" value of item 9;
    // an item's value is that of the last toggle of its group that is on, else 0.
    std::string ChoiceText() const;
    void MaiZui();
};

}  // namespace mj
