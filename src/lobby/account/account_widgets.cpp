/*
 * Provides the small widgets the account panels are assembled from, giving them one set of
 * sprites, colours and line spacing. The functions wrap the general ui builders and return the
 * part a caller goes on to use: the text, the button, the input or, for Dialog, the inner box.
 * Larger pieces are made from smaller ones, so a change to Label or Picture shows up in dialogs,
 * inputs and toggles alike. Click helpers go either through a component method found by name or
 * through a plain function.
 */
#include "lobby/account/account_widgets.h"

#include <algorithm>

#include "lobby/widgets/lobby_toast.h"
#include "platform/render/painter.h"
#include "platform/data/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_builder.h"

namespace mj::account_ui {
namespace {

struct LookStyle {
    const char* sprite;
    Color text;
};

LookStyle StyleOf(Look look) {
    switch (look) {
        case Look::Gold: return {"ui/button", kDark};
        case Look::Blue: return {"ui/button_blue", kIvory};
        case Look::Red: return {"ui/button_red", kIvory};
        case Look::Slate: return {"ui/panel_light", kDark};
    }
    // Reached only by a value outside the enum, which then looks like Gold.
    return {"ui/button", kDark};
}

}  // namespace

Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold, TextAnchor align) {
    return ui::Label(name, parent, at, size, text, fontSize, color, bold, align, 1.2f);
}

Image* Picture(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& sprite,
               Image::Type type) {
    return ui::Picture(name, parent, at, size, Resources::LoadSprite(sprite), type, false);
}

Image* Tinted(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, Color color) {
    // One white sprite serves any colour, since the tint supplies it.
    Image* img = Picture(name, parent, at, size, "ui/white", Image::Type::Simple);
    img->SetColor(color);
    return img;
}

Button* MakeButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& label,
                   Look look, int fontSize) {
    LookStyle style = StyleOf(look);
    // Low buttons are raised to the minimum height, so a row has to leave room for more than the
    // height it asks for.
    size.y = std::max(size.y, kMinButtonHeight);
    Button* button = ui::MakeButton(name, parent, at, size, style.sprite, label, fontSize, style.text);
    // The label keeps the account texts' line spacing, centred on the face.
    if (auto* text = dynamic_cast<Text*>(button->label.get())) {
        text->SetLineSpacing(1.2f);
        text->gameObject()->SetLocalPosition({0, 0, 0});
    }
    return button;
}

// `method` is matched by name at run time, and the optional argument is passed as text, such as
// "1" for SwitchIsOn.
void Bind(Button* button, Component* target, const std::string& method, std::optional<std::string> argument) {
    button->onClick.AddPersistentCall(target, method, std::move(argument));
}

void OnClick(Button* button, std::function<void()> fn) { button->onClick.AddListener(std::move(fn)); }

void ShowOnClick(Button* button, GameObject* target, bool shown) {
    // The handle lets a click do nothing once the target has been destroyed.
    Handle<GameObject> h(target);
    OnClick(button, [h, shown] {
        if (GameObject* o = h.get()) o->SetActive(shown);
    });
}

GameObject* Dialog(const std::string& name, GameObject* parent, const std::string& title, Vec2 size) {
    GameObject* panel = ui::Make(name, parent, {0, 0}, kCover);
    Image* shade = Tinted("shade", panel, {0, 0}, kCover, Color{0, 0, 0, 0.6f});
    // The shade takes the clicks beside the box, so they don't reach what lies behind the open
    // dialog.
    shade->raycastTarget = true;
    GameObject* box = ui::Picture("box", panel, {0, 0}, size, ui::BoxSprite(), Image::Type::Sliced, false)->gameObject();
    box->GetComponent<Image>()->raycastTarget = true;
    // The bar keeps 6 units from the box's edges: in a box 620 high its centre is at 274 and its
    // top at 304, below the box's top at 310.
    GameObject* bar = Picture("titleBar", box, {0, size.y / 2 - 36}, {size.x - 12, 60}, "ui/title_bar")->gameObject();
    Label("title", bar, {0, 0}, {size.x - 140, 56}, title, TS::kTitle, kIvory, true);
    Button* close = MakeButton("btnClose", box, {size.x / 2 - 38, size.y / 2 - 36}, {56, 56}, "×", Look::Red, TS::kTitle);
    ShowOnClick(close, panel, false);
    panel->SetActive(false);
    // The panel is hidden but the box is returned, because callers fill the box; they get the
    // panel back with PanelOf.
    return box;
}

InputField* MakeInput(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& hint,
                      InputField::ContentType type, int limit) {
    Image* back = Picture(name, parent, at, size, "ui/input");
    back->raycastTarget = true;
    auto* field = back->gameObject()->AddComponent<InputField>();
    field->targetGraphic = Handle<Graphic>(back);
    field->contentType = type;
    field->characterLimit = limit;
    Text* text = Label("Text", back->gameObject(), {0, 0}, {size.x - 28, size.y - 8}, "", TS::kBody, kField, false,
                       TextAnchor::MiddleLeft);
    // Typed markup has to appear as typed and not change the text's style.
    text->SetSupportRichText(false);
    Text* placeholder = Label("Placeholder", back->gameObject(), {0, 0}, {size.x - 28, size.y - 8}, hint, TS::kSmall,
                              Color{0.45f, 0.5f, 0.55f, 1}, false, TextAnchor::MiddleLeft);
    // Text and placeholder cover the same area, so the field needs both handles to tell which one
    // to show.
    field->textComponent = Handle<Text>(text);
    field->placeholder = Handle<Graphic>(placeholder);
    return field;
}

std::vector<InputField*> FormRows(GameObject* box, const FormLayout& layout, std::span<const FormField> fields) {
    std::vector<InputField*> inputs;
    float y = layout.top;
    for (const FormField& f : fields) {
        Label(std::string(f.name) + "Caption", box, {layout.captionX, y}, {layout.captionWidth, 44}, f.caption, TS::kBody,
              kBody, false, TextAnchor::MiddleRight);
        inputs.push_back(MakeInput(f.name, box, {layout.inputX, y}, layout.inputSize, f.hint, f.type, f.limit));
        // Rows go downwards: a top of 120 and a step of 74 put them at 120, 46, -28 and -102.
        y -= layout.step;
    }
    return inputs;
}

Toggle* MakeToggle(const std::string& name, GameObject* parent, Vec2 at, float width, const std::string& label, bool on) {
    GameObject* o = ui::Make(name, parent, at, {width, kMinButtonHeight});
    // An invisible image over the full width takes the clicks, so the label works as well as the
    // small box.
    Image* hit = Tinted("hit", o, {0, 0}, {width, kMinButtonHeight}, Color{0, 0, 0, 0});
    hit->raycastTarget = true;
    Image* back = Picture("Background", o, {-width / 2 + 22, 0}, {34, 34}, "ui/toggle_off", Image::Type::Simple);
    Image* check = Picture("Checkmark", back->gameObject(), {0, 0}, {34, 34}, "ui/check", Image::Type::Simple);
    auto* toggle = o->AddComponent<Toggle>();
    toggle->targetGraphic = Handle<Graphic>(back);
    toggle->graphic = Handle<Graphic>(check);
    // Set after the check mark is assigned and without notifying, so building a toggle runs no
    // listener.
    toggle->SetIsOnWithoutNotify(on);
    // With a width of 160 the box spans x -75 to -41 and the label -28 to 80.
    Label("Label", o, {26, 0}, {width - 52, 48}, label, TS::kBody, kBody, false, TextAnchor::MiddleLeft);
    return toggle;
}

RawImage* MakeHead(const std::string& name, GameObject* parent, Vec2 at, float size) {
    // The frame shows 4 units on each side of the picture. The inner picture is returned, and it
    // stays without a texture if the logo can't be loaded.
    GameObject* frame = Picture(name + "Frame", parent, at, {size + 8, size + 8}, "ui/panel_light")->gameObject();
    auto* raw = ui::Make(name, frame, {0, 0}, {size, size})->AddComponent<RawImage>();
    if (auto logo = Resources::LoadSprite("tlogo")) raw->SetTexture(logo->texture);
    raw->raycastTarget = false;
    return raw;
}

GameObject* MakeList(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, Vec2 cell, float spacing) {
    return ui::MakeScrollList(name, "content", parent, at, size, cell, spacing, 6);
}

GameObject* MakeToastTemplate(const std::string& name, GameObject* parent) {
    Image* pill = ui::Picture(name, parent, {0, 0}, {620, 110}, ui::BoxSprite(), Image::Type::Sliced, false);
    Label("Text", pill->gameObject(), {0, 0}, {580, 100}, "", TS::kBody, kIvory, true);
    // Placed on the template so that copies carry it; the template itself stays inactive.
    pill->gameObject()->AddComponent<AutoDestroy>();
    pill->gameObject()->SetActive(false);
    return pill->gameObject();
}

std::shared_ptr<Sprite> Medal(int place) {
    static const Color kFaces[3] = {Color::Rgb(0xF4C256), Color::Rgb(0xC9D1D8), Color::Rgb(0xCD8A4E)};
    // Places outside 1 to 3 take the nearest medal: 0 gives the first, 7 the third.
    int i = std::clamp(place, 1, 3) - 1;
    auto t = std::make_shared<Texture>(56, 56);
    Painter p(*t);
    p.FillCircle(28, 28, 26, kFaces[i]);
    // The ring covers radii 23.25 to 25.75, just inside the disc's 26.
    p.StrokeCircle(28, 28, 24.5f, 2.5f, Color{1, 1, 1, 0.75f});
    p.DrawTextFit(std::to_string(i + 1), 28, 28, 40, 40, kDark, true);
    return Sprite::FromTexture("medal/" + std::to_string(i + 1), t);
}

}  // namespace mj::account_ui
