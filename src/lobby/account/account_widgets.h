// Widget builders of the account panels (rank board, personal, real name, credit, shop, forms): boxes, buttons, inputs, toggles, lists and toasts in the lobby's palette.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"

namespace mj::account_ui {

using TS = ui::TypeScale;

inline const Color kIvory = Color::Rgb(0xF7F1E1);
inline const Color kBody = Color::Rgb(0xEEF2F4);
inline const Color kHint{0.72f, 0.78f, 0.82f, 1};
inline const Color kDark = Color::Rgb(0x3A2A0A);
inline const Color kGold = Color::Rgb(0xF4C256);
inline const Color kField = Color::Rgb(0x1F2A33);
inline const Vec2 kCover{4000, 4000};
// Design height of buttons and toggles: 44 px on a 1024x768 screen (scale 0.8).
inline constexpr float kMinButtonHeight = 56;

enum class Look { Gold, Blue, Red, Slate };

Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter);
Image* Picture(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& sprite,
               Image::Type type = Image::Type::Sliced);
Image* Tinted(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, Color color);
Button* MakeButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& label,
                   Look look = Look::Gold, int fontSize = TS::kBody);
void Bind(Button* button, Component* target, const std::string& method,
          std::optional<std::string> argument = std::nullopt);
void OnClick(Button* button, std::function<void()> fn);
void ShowOnClick(Button* button, GameObject* target, bool shown);
// A hidden panel: a dim that takes the taps behind it and a centred box with a
// title bar and a close button. Returns the box; the panel is its parent.
GameObject* Dialog(const std::string& name, GameObject* parent, const std::string& title, Vec2 size);
// The panel of a box made by Dialog.
inline GameObject* PanelOf(GameObject* box) { return box->parent(); }
InputField* MakeInput(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& hint,
                      InputField::ContentType type = InputField::ContentType::Standard, int limit = 32);
// One input of a form: its object name, the caption beside it, its hint and what it takes.
struct FormField {
    const char* name;
    const char* caption;
    const char* hint;
    InputField::ContentType type;
    int limit;
};
// Where a form's rows go: the caption ("<name>Caption", right aligned) at `captionX`,
// the input at `inputX`, the first row at `top` and each next one `step` lower.
struct FormLayout {
    float captionX;
    float captionWidth;
    float inputX;
    Vec2 inputSize;
    float top;
    float step;
};
// A caption and an input for each field, in order; returns the inputs.
std::vector<InputField*> FormRows(GameObject* box, const FormLayout& layout, std::span<const FormField> fields);
Toggle* MakeToggle(const std::string& name, GameObject* parent, Vec2 at, float width, const std::string& label, bool on);
RawImage* MakeHead(const std::string& name, GameObject* parent, Vec2 at, float size);
// A clipped, vertically scrolled list; returns its content, one column of `cell` rows.
GameObject* MakeList(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, Vec2 cell, float spacing = 6);
// A hidden toast template: a dark pill with one text.
GameObject* MakeToastTemplate(const std::string& name, GameObject* parent);
// A round medal of a place (1, 2, 3).
std::shared_ptr<Sprite> Medal(int place);

}  // namespace mj::account_ui
