#include "platform/ui/ui_builder.h"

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

}  // namespace mj::ui
