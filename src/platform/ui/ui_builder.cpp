#include "platform/ui/ui_builder.h"

#include "platform/resources.h"

namespace mj::ui {

GameObject* Make(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetLocalPosition({at.x, at.y, 0});
    o->SetSize(size);
    return o;
}

Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold, TextAnchor align, float lineSpacing) {
    auto* t = Make(name, parent, at, size)->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetBold(bold);
    t->SetAlignment(align);
    t->SetLineSpacing(lineSpacing);
    t->raycastTarget = false;
    return t;
}

Image* Picture(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, std::shared_ptr<Sprite> sprite,
               Image::Type type, bool takesTaps) {
    auto* img = Make(name, parent, at, size)->AddComponent<Image>();
    img->SetSprite(std::move(sprite));
    img->SetType(type);
    img->raycastTarget = takesTaps;
    return img;
}

std::shared_ptr<Sprite> BoxSprite() {
    static const std::shared_ptr<Sprite> box =
        BuiltinSprites::RoundedPanel("ui/box", 48, 14, Color{0.16f, 0.2f, 0.24f, 1}, Color{0.11f, 0.14f, 0.17f, 1},
                                     Color{0.32f, 0.38f, 0.43f, 1}, 1.5f);
    return box;
}

std::shared_ptr<Sprite> DisabledButtonSprite() {
    static const std::shared_ptr<Sprite> grey = BuiltinSprites::RoundedPanel(
        "ui/button_grey", 48, 12, Color::Rgb(0x9AA0A6), Color::Rgb(0x7E848A), Color::Rgb(0x5C6268), 2);
    return grey;
}

void GreyWhenDisabled(Selectable* control, Graphic* label) {
    if (!control) return;
    // A button's face turns grey; a toggle's box only fades (its tint).
    if (dynamic_cast<Button*>(control) && dynamic_cast<Image*>(control->targetGraphic.get())) {
        control->disabledSprite = DisabledButtonSprite();
    }
    control->label = Handle<Graphic>(label);
}

}  // namespace mj::ui
