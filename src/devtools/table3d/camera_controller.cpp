/*
 * Tweens a camera object between two stored poses: OnGameStart and OnGameOver each hand a local
 * position and angles to MoveTo, which does nothing while no camera is set.
 */
#include "devtools/table3d/camera_controller.h"

#include "platform/core/game_object.h"
#include "platform/scene3d/tween3d.h"

namespace mj {

CameraController* CameraController::_instance = nullptr;

void CameraController::Awake() {
    if (!_instance) _instance = this;
}

void CameraController::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the first one.
    if (_instance == this) _instance = nullptr;
}

void CameraController::OnGameStart() { MoveTo(onGameStartPosition, onGameStartRoation); }
void CameraController::OnGameOver() { MoveTo(idlePosution, idleRoation); }

void CameraController::MoveTo(glm::vec3 position, glm::vec3 euler) {
    if (!mcamera) return;
    // a new move replaces one still running
    Tweens::KillAll(mcamera);
    Tweens3D::MoveLocal(mcamera, position, 0.5f);
    Tweens3D::RotateLocal(mcamera, euler, 0.5f);
}

}  // namespace mj
