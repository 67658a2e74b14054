// Small helpers for building widget trees in code (the scenes and panels have no editor).
#pragma once

#include <memory>
#include <string>

#include "platform/game_object.h"
#include "platform/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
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

// The opaque slate box of popups and panels: only the shade behind a box dims.
std::shared_ptr<Sprite> BoxSprite();
// The grey face of a button that does nothing at the moment.
std::shared_ptr<Sprite> DisabledButtonSprite();

// Greys `control` while it is not interactable: a button's face turns grey,
// a toggle's box fades, and `label` fades.
void GreyWhenDisabled(Selectable* control, Graphic* label);

}  // namespace mj::ui
