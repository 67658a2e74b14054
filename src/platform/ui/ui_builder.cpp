/*
 * Builds widgets by layering helpers: each one starts as a sized object from Make, gets its
 * graphic from Label or Picture, and MakeButton and MakeScrollList put those together with their
 * controls. Objects hang under the given parent and are linked by handles. A scroll list goes on
 * working after it is built, because FitRows on its content measures the rows again in each
 * LateUpdate. The two box sprites are made once and shared by all callers.
 */
#include "platform/ui/ui_builder.h"

#include <algorithm>

#include "platform/data/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/scroll_rect.h"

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
    // Built on the first call and kept for the whole run, so a change made to this sprite shows on
    // everything that uses it.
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
    // Only a button with an Image as its target graphic gets the grey sprite, so targetGraphic
    // must be set before this call, as MakeButton does.
    if (!control) return;
    // A button's face turns grey; a toggle's box only fades (its tint).
    if (dynamic_cast<Button*>(control) && dynamic_cast<Image*>(control->targetGraphic.get())) {
        control->disabledSprite = DisabledButtonSprite();
    }
    control->label = Handle<Graphic>(label);
}

Button* MakeButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& sprite,
                   const std::string& label, int fontSize, Color textColor) {
    // The face is the hit target, and the label on top of it takes no taps and so does not block
    // it.
    Image* face = Picture(name, parent, at, size, Resources::LoadSprite(sprite), Image::Type::Sliced, true);
    auto* button = face->gameObject()->AddComponent<Button>();
    button->targetGraphic = Handle<Graphic>(face);
    Text* text = Label("Text", face->gameObject(), {0, 2}, size, label, fontSize, textColor, true);
    GreyWhenDisabled(button, text);
    return button;
}

void FitRows::LateUpdate() {
    GameObject* content = gameObject();
    auto* grid = content ? content->GetComponent<GridLayoutGroup>() : nullptr;
    GameObject* v = view.get();
    if (!grid || !v) return;
    int rows = 0;
    // Inactive and destroyed children are left out, so hiding a row shortens the list.
    for (GameObject* c : content->Children()) rows += c->activeSelf() && !c->IsDestroyed() ? 1 : 0;
    // Each row counts with one spacing: 5 rows of height 60, spacing 8 and padding 8 at both ends
    // need 16 + 5 * 68 = 356.
    float need = grid->padding.top + grid->padding.bottom + static_cast<float>(rows) * (grid->cellSize.y + grid->spacing.y);
    float h = std::max(v->size().y, need);
    // The layout is marked dirty only when the height changes; otherwise it would be redone every
    // frame.
    if (content->size().y != h) {
        content->SetSize({content->size().x, h});
        grid->SetLayoutDirty();
    }
}

GameObject* MakeScrollList(const std::string& name, const std::string& contentName, GameObject* parent, Vec2 at,
                           Vec2 size, Vec2 cell, float spacing, float padding) {
    Image* view = Picture(name, parent, at, size, Resources::LoadSprite("ui/white"), Image::Type::Simple, true);
    view->SetColor(Color{0, 0, 0, 0.18f});
    view->gameObject()->AddComponent<RectMask>();
    // The content starts as tall as its view; FitRows makes it taller once the rows need more.
    GameObject* content = Make(contentName, view->gameObject(), {0, 0}, size);
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = {0, spacing};
    grid->padding = {0, 0, padding, padding};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    grid->childAlignment = TextAnchor::UpperCenter;
    content->AddComponent<FitRows>()->view = Handle<GameObject>(view->gameObject());
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = Handle<GameObject>(content);
    scroll->horizontal = false;
    return content;
}

}  // namespace mj::ui
