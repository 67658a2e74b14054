/*
 * Builds a titled window over a dark shade: the shade and box hang under a root object, handed out
 * through a pointer that must not be null, and the box is returned.
 */
#include "platform/ui/panel_window.h"

#include "platform/core/handle.h"
#include "platform/data/resources.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"

namespace mj::ui {

Text* PlainLabel(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text,
                 int fontSize, Color color, bool bold, TextAnchor align) {
    Text* t = Label(name, parent, at, size, text, fontSize, color, bold, align);
    t->SetSupportRichText(false);
    return t;
}

GameObject* PanelWindow(const std::string& name, GameObject* parent, Vec2 size, const std::string& title,
                        GameObject** root, float closeInset) {
    const Color ivory = Color::Rgb(0xF7F1E1);
    const Vec2 cover{4000, 4000};
    *root = Make(name, parent, {0, 0}, cover);
    Picture("shade", *root, {0, 0}, cover, Resources::LoadSprite("ui/white"), Image::Type::Simple, true)
        ->SetColor(Color{0, 0, 0, 0.55f});
    GameObject* box = Picture("box", *root, {0, 0}, size, BoxSprite(), Image::Type::Sliced, true)->gameObject();
    // Centred 36 below the box's top edge and 60 high, the bar leaves 6 free above it; the width
    // less 12 leaves 6 on each side.
    GameObject* bar = Picture("titleBar", box, {0, size.y / 2 - 36}, {size.x - 12, 60},
                              Resources::LoadSprite("ui/title_bar"), Image::Type::Sliced, false)
                          ->gameObject();
    PlainLabel("title", bar, {0, 0}, {size.x - 140, 56}, title, TypeScale::kTitle, ivory, true);
    Button* close = MakeButton("btnClose", box, {size.x / 2 - closeInset, size.y / 2 - 36}, {56, 56},
                               "ui/button_red", "×", TypeScale::kTitle, ivory);
    // Closing hides the whole window, shade included, without destroying it, so it can be shown
    // again. The handle lets a click find out that the root is gone, which a raw pointer could
    // not.
    close->onClick.AddListener([h = Handle<GameObject>(*root)] {
        if (GameObject* r = h.get()) r->SetActive(false);
    });
    return box;
}

}  // namespace mj::ui
