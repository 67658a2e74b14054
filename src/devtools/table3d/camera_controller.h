// CameraController: moves the 3D table's camera between its idle pose and its playing pose.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace mj {

class GameObject;

class CameraController : public Component {
public:
    static CameraController* _instance;

    GameObject* mcamera = nullptr;
    glm::vec3 idlePosution{0.0f};
    glm::vec3 idleRoation{0.0f};  // degrees
    glm::vec3 onGameStartPosition{0.0f};
    glm::vec3 onGameStartRoation{0.0f};

    void Awake() override;
    void OnDestroy() override;
    // To the playing pose, in 0.5 s.
    void OnGameStart();
    // To the idle pose, in 0.5 s.
    void OnGameOver();

private:
    void MoveTo(glm::vec3 position, glm::vec3 euler);
};

}  // namespace mj
