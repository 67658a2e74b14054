// LayOoutGroupPlayer1: the right seat's discard grid; earlier discards are drawn over later ones.
#pragma once

#include "platform/ui/grid_layout.h"

namespace mj {

// Lays the children out in their order (discard order), then reverses their
// sibling order (cells kept) and disables itself, so the positions stay until
// the next discard enables it again.
class LayOoutGroupPlayer1 : public GridLayoutGroup {
public:
    void SetLayoutVertical() override;
};

}  // namespace mj
