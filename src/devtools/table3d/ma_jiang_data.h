// MaJiangData: the face name to picture offset table of the 3D tiles, built from a MaJiangOffset when it starts.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "devtools/table3d/ma_jiang_offset.h"
#include "platform/core/component.h"

namespace mj {

class MaJiangData : public Component {
public:
    static MaJiangData* _instance;

    std::shared_ptr<MaJiangOffset> offsetData;
    std::map<std::string, glm::vec2> matOffset;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Fills matOffset from offsetData (done when it starts).
    void Build();
};

}  // namespace mj
