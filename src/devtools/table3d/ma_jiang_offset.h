// MaJiangOffset: the face names of the 3D tiles and where each face lies in the tile picture sheet.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace mj {

// Parallel by index: names[i] is drawn from the sheet at offsets[i].
struct MaJiangOffset {
    std::vector<std::string> names;
    std::vector<glm::vec2> offsets;
};

}  // namespace mj
