// Scene dump: the active scene's object tree as JSON, for scripted runs and tests.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/result.h"

namespace mj {

class GameObject;

// {"scene": name, "frame", "time", "screen": {width, height},
//  "objects": [roots of the scene], "kept": [roots kept across scene loads]}.
// An object: name, path, active, activeInHierarchy, position [x, y, z] (world),
// localPosition, size [w, h], scale, components (type names), children, and,
// where it has them: text, fontSize, color, sprite, imageType, fillAmount,
// texture [w, h], isOn, interactable, inputText.
nlohmann::json DumpScene();
nlohmann::json DumpObject(const GameObject* object);
Status WriteSceneDump(const std::string& path);

}  // namespace mj
