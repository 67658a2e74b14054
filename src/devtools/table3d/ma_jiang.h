// MaJiang: one 3D tile model: whether it lies in the own hand, and which face it shows.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace mj {

class BoxRenderer3D;

class MaJiang : public Component {
public:
    BoxRenderer3D* mrender = nullptr;  // the first box among the tile's objects

    void Start() override;
    // The tile lies in the own seat's hand ("player_0").
    bool IsMaster() const;
    // The face material shows the face `name` (MaJiangData's table).
    void ChangeModel(const std::string& name);
};

}  // namespace mj
