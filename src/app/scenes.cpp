/*
 * Registers the client's scene builders by name and holds one of them, a self-contained sample
 * screen. RegisterClientScenes ties each scene name to a function that builds its objects.
 * BuildPlaceholderLobby is the builder behind "sample" and assembles its screen from the small
 * Label, Picture and TileRow helpers.
 */
#include "app/scenes.h"

#include "app/room_menu.h"

#include <string>

#include "app/table_scene.h"
#include "devtools/table3d/table3d_scene.h"
#include "platform/core/game_object.h"
#include "platform/data/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/data/tile_faces.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "replay/replay_scene.h"

namespace mj {
namespace {

const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kDarkText = Color::Rgb(0x3A2A0A);

using ui::Make;

Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
    return ui::Label(name, parent, at, size, text, fontSize, color, bold, align);
}

// Takes a resource name instead of a loaded sprite, so callers here never handle sprites
// themselves.
Image* Picture(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& sprite,
               Image::Type type = Image::Type::Simple) {
    return ui::Picture(name, parent, at, size, Resources::LoadSprite(sprite), type, true);
}

// Lays the tiles out left to right, centred on the row's origin. With 14 codes, a width of 56 and
// a gap of 2, the step is 58, so x runs from -377 to 377 and the row spans 810 units.
void TileRow(GameObject* row, const std::vector<int>& codes, float scale, float gap) {
    float w = TileFaces::kWidth * scale, h = TileFaces::kHeight * scale;
    float step = w + gap;
    // The size is cast to float before subtracting 1, because an unsigned 0 - 1 would wrap. For an
    // empty list the loop then simply adds nothing.
    float x0 = -step * (static_cast<float>(codes.size()) - 1) / 2;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The code serves as both object name and sprite name, so a repeated code, like the pair
        // of 28s in the sample hand, gives two children with the same name.
        auto* img = Picture(std::to_string(codes[i]), row, {x0 + step * i, 0}, {w, h}, std::to_string(codes[i]));
        img->raycastTarget = true;
    }
}

}  // namespace

// Builds the whole screen under one new Canvas. The button's listener is attached last because it
// captures handles to the status text and the input field, which must exist by then.
void BuildPlaceholderLobby() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();

    auto* bg = Picture("bg", canvasObject, {0, 0}, {2000, 1200}, "ui/felt");
    bg->raycastTarget = false;
    Label("title", canvasObject, {0, 280}, {800, 80}, "麻将", ui::TypeScale::kTitle, kIvory, true);
    Label("subtitle", canvasObject, {0, 222}, {800, 36}, "大厅准备中", 22, Color{0.85f, 0.9f, 0.86f, 1});

    // the own hand, at the size it has at the table
    GameObject* hand = Make("hand", canvasObject, {0, 110}, {900, 90});
    // Dividing 56 by the face width makes the scale cancel out in TileRow, so each tile comes out
    // 56 wide whatever kWidth is, and the height keeps the face's proportions.
    TileRow(hand, {1, 2, 3, 14, 15, 16, 23, 24, 25, 28, 28, 32, 33, 34}, 56.0f / TileFaces::kWidth, 2);

    // every face at discard size, with a back at the end
    GameObject* faces = Make("faces", canvasObject, {0, -10}, {1200, 110});
    // The split needs at least 21 codes in the list; the second row takes whatever remains after
    // the first 21.
    std::vector<int> first(AllTileCodes().begin(), AllTileCodes().begin() + 21);
    std::vector<int> second(AllTileCodes().begin() + 21, AllTileCodes().end());
    GameObject* row1 = Make("row1", faces, {0, 26}, {1200, 50});
    GameObject* row2 = Make("row2", faces, {0, -26}, {1200, 50});
    TileRow(row1, first, 0.6f, 2);
    TileRow(row2, second, 0.6f, 2);
    Picture("back", faces, {0, -84}, {36, 48}, "tile_back");

    // a panel with a name field, a toggle and the start button
    auto* panel = Picture("panel", canvasObject, {0, -230}, {520, 190}, "ui/panel", Image::Type::Sliced);
    panel->raycastTarget = true;
    GameObject* panelObject = panel->gameObject();

    auto* fieldImage = Picture("inputName", panelObject, {-70, 50}, {300, 44}, "ui/input", Image::Type::Sliced);
    auto* field = fieldImage->gameObject()->AddComponent<InputField>();
    auto* fieldText = Label("Text", fieldImage->gameObject(), {0, 0}, {280, 40}, "", 20, Color::Rgb(0x1F2A33), false,
                            TextAnchor::MiddleLeft);
    // Player input goes into this text, so markup typed there should show as plain characters.
    fieldText->SetSupportRichText(false);
    auto* hint = Label("Placeholder", fieldImage->gameObject(), {0, 0}, {280, 40}, "输入名字", 20,
                       Color{0.45f, 0.5f, 0.55f, 1}, false, TextAnchor::MiddleLeft);
    // The field works through these two references: one text shows the input, the other the hint.
    // Both are children of the field's own image.
    field->textComponent = Handle<Text>(fieldText);
    field->placeholder = Handle<Graphic>(hint);
    field->characterLimit = 16;

    GameObject* toggleObject = Make("toggleMusic", panelObject, {170, 50}, {130, 44});
    auto* toggleBox = Picture("Background", toggleObject, {-45, 0}, {32, 32}, "ui/toggle_off");
    auto* check = Picture("Checkmark", toggleBox->gameObject(), {0, 0}, {32, 32}, "ui/check");
    // The mark lies exactly over the box, so it is kept out of hit testing and taps reach the box
    // beneath.
    check->raycastTarget = false;
    auto* toggle = toggleObject->AddComponent<Toggle>();
    toggle->targetGraphic = Handle<Graphic>(toggleBox);
    toggle->graphic = Handle<Graphic>(check);
    // Sets the starting state to on without raising the change event, since nothing has been
    // switched by the player yet.
    toggle->SetIsOnWithoutNotify(true);
    // the label takes taps too, so the whole switch is one target
    Label("Label", toggleObject, {20, 0}, {90, 40}, "音乐", ui::TypeScale::kSmall, kIvory, false,
          TextAnchor::MiddleLeft)
        ->raycastTarget = true;

    auto* buttonImage = Picture("btnStart", panelObject, {0, -35}, {240, 64}, "ui/button", Image::Type::Sliced);
    auto* button = buttonImage->gameObject()->AddComponent<Button>();
    Label("Text", buttonImage->gameObject(), {0, 0}, {240, 64}, "开始", ui::TypeScale::kBody, kDarkText, true);

    Text* status = Label("status", canvasObject, {0, -340}, {800, 30}, "", 18, Color{0.85f, 0.9f, 0.86f, 1});
    Handle<Text> statusHandle(status);
    Handle<InputField> fieldHandle(field);
    // The count lives on the heap and is shared, so it outlives this function and stays common to
    // all copies of the listener.
    auto clicks = std::make_shared<int>(0);
    // Handles are captured instead of raw pointers, so a text that is gone shows up as null. In
    // that case the click is dropped before it is counted. A third click with "Li" in the field
    // shows "已点击开始 3：Li"; with an empty field the colon is left out too.
    button->onClick.AddListener([statusHandle, fieldHandle, clicks] {
        Text* s = statusHandle.get();
        if (!s) return;
        ++*clicks;
        std::string who = fieldHandle.get() ? fieldHandle.get()->text() : "";
        s->SetText("已点击开始 " + std::to_string(*clicks) + (who.empty() ? "" : "：" + who));
    });
}

// Each name is checked first, so a scene registered earlier under the same name keeps its builder
// and calling this twice adds nothing new. The order of the calls matters, as roomMenu has to come
// first to get index 0.
void RegisterClientScenes(SceneManager& scenes) {
    // Index 0 is the start scene.
    if (!scenes.Has("roomMenu")) scenes.Register("roomMenu", BuildRoomMenu);
    // The lambdas fix the builder's flag, so each plain and "_ipad" pair shares one builder and
    // differs only in that argument.
    if (!scenes.Has("game")) scenes.Register("game", [] { BuildTableScene(false); });
    if (!scenes.Has("game_ipad")) scenes.Register("game_ipad", [] { BuildTableScene(true); });
    if (!scenes.Has("playback")) scenes.Register("playback", [] { BuildPlaybackScene(false); });
    if (!scenes.Has("playback_ipad")) scenes.Register("playback_ipad", [] { BuildPlaybackScene(true); });
    if (!scenes.Has("sample")) scenes.Register("sample", BuildPlaceholderLobby);
    if (!scenes.Has("table3d")) scenes.Register("table3d", [] { BuildTable3DScene(); });
}

}  // namespace mj
