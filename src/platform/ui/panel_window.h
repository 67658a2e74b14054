// Builders of the panels' common parts: plain-text labels and the dimmed window with its title bar and close button.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace mj::ui {

// A label (as ui::Label) whose text is shown as typed: tags in it are not read.
Text* PlainLabel(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text,
                 int fontSize, Color color, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter);

// A panel window: a full-screen root `name` (into *root) whose shade dims and takes
// the taps behind it, and a centred opaque box of `size` (returned) with a title
// bar showing `title` and a close button "btnClose", `closeInset` in from the box's
// right edge, that hides the root.
GameObject* PanelWindow(const std::string& name, GameObject* parent, Vec2 size, const std::string& title,
                        GameObject** root, float closeInset = 38);

}  // namespace mj::ui
