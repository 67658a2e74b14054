#include "table/hud/wall_count_label.h"

#include <string>

#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"

namespace mj {
namespace {

const Color kGold = Color::Rgb(0xF4C256);
const Color kHint{0.78f, 0.84f, 0.86f, 1};

Text* Word(const std::string& name, GameObject* parent, Vec2 at, float width, const std::string& text, int size,
           Color color, bool bold, TextAnchor align) {
    Text* t = ui::Label(name, parent, at, {width, static_cast<float>(size) + 8}, text, size, color, bold, align);
    t->SetSupportRichText(false);
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    return t;
}

}  // namespace

void WallCountLabel::Follow() {
    Text* text = count.get();
    const bool shown = text && !text->text().empty();
    for (const Handle<GameObject>& w : words) {
        if (GameObject* o = w.get()) o->SetActive(shown);
    }
}

Text* BuildWallCount(GameObject* parent, Vec2 at) {
    GameObject* left = ui::Make("leftNum", parent, at, {150, 36});
    Text* caption = Word("leftCaption", left, {-50, 0}, 50, "剩余", ui::TypeScale::kSmall, kHint, false,
                         TextAnchor::MiddleRight);
    Text* number = Word("leftNumText", left, {0, 0}, 50, "", ui::TypeScale::kBody, kGold, true, TextAnchor::MiddleCenter);
    Text* unit = Word("leftUnit", left, {40, 0}, 30, "张", ui::TypeScale::kSmall, kHint, false, TextAnchor::MiddleLeft);
    auto* label = left->AddComponent<WallCountLabel>();
    label->count = Handle<Text>(number);
    label->words = {Handle<GameObject>(caption->gameObject()), Handle<GameObject>(unit->gameObject())};
    caption->gameObject()->SetActive(false);
    unit->gameObject()->SetActive(false);
    return number;
}

}  // namespace mj
