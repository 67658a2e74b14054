// Small helpers for building widget trees in code (the scenes and panels have no editor).
#pragma once

#include <memory>
#include <string>

#include "platform/game_object.h"
#include "platform/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace mj::ui {

// An empty object at local position `at` with a rectangle of `size`.
GameObject* Make(const std::string& name, GameObject* parent, Vec2 at, Vec2 size);

// A text on a new object; it does not take taps.
Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter, float lineSpacing = 1.0f);

// An image of `sprite` on a new object; `takesTaps` decides whether it is a hit target.
Image* Picture(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, std::shared_ptr<Sprite> sprite,
               Image::Type type, bool takesTaps);

}  // namespace mj::ui
