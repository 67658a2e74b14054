// Small helpers for building widget trees in code (the scenes and panels have no editor).
#pragma once

#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/data/texture.h"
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

// A button: the sliced `sprite` as its face with a bold centred label
// ("Text"), greyed while not interactable.
Button* MakeButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& sprite,
                   const std::string& label, int fontSize, Color textColor);

// Keeps a list's content as tall as its rows (at least its view), so the
// scroll view can move it.
class FitRows : public Component {
public:
    Handle<GameObject> view;
    void LateUpdate() override;
};

// A vertical list: a clipped, scrolled view at `at` of `size` holding a
// content (returned) of one column of `cell`-sized rows, `spacing` apart and
// `padding` below the top and above the bottom.
GameObject* MakeScrollList(const std::string& name, const std::string& contentName, GameObject* parent, Vec2 at,
                           Vec2 size, Vec2 cell, float spacing = 8, float padding = 8);

}  // namespace mj::ui
