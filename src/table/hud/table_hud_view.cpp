#include "table/hud/table_hud_view.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/data/resources.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "table/base/game_scene_init.h"
#include "table/hud/clock.h"
#include "table/hud/get_location_ui.h"
#include "table/hud/show_ping.h"
#include "table/hud/show_system_time.h"

namespace mj {
namespace {

const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kShade{0, 0, 0, 0.45f};

Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold = false) {
    return ui::Label(name, parent, at, size, text, fontSize, color, bold);
}

}  // namespace

GameObject* BuildTableHud(GameObject* canvas, TableShape shape) {
    Vec2 design = DesignSize(shape);
    // Bottom-right corner: clear of the seats, the plates and the table's own buttons.
    GameObject* hud = ui::Make("hud", canvas, {design.x / 2 - 130, -design.y / 2 + 22}, {240, 40});
    Image* back = ui::Picture("back", hud, {0, 0}, {240, 40}, Resources::LoadSprite("ui/white"), Image::Type::Simple,
                              false);
    back->SetColor(kShade);
    auto* ping = hud->AddComponent<ShowPing>();
    ping->pingText = Label("pingText", hud, {-40, 0}, {150, 36}, "", ui::TypeScale::kSmall, kIvory);
    auto* time = hud->AddComponent<ShowSystemTime>();
    time->timeText = Label("timeText", hud, {78, 0}, {80, 36}, "", ui::TypeScale::kSmall, kIvory);

    GameObject* clockObject = ui::Make("clock", canvas, {0, -40}, {80, 40});
    auto* clock = clockObject->AddComponent<Clock>();
    clock->timeTxt = Label("timeTxt", clockObject, {0, 0}, {80, 40}, "", ui::TypeScale::kNumber, kIvory, true);

    canvas->AddComponent<GameSceneInit>();
    return hud;
}

GameObject* BuildLocationPanel(GameObject* canvas, TableShape shape) {
    GameObject* panel = ui::Make("locationPanel", canvas, {0, 0}, {10, 10});
    auto* location = panel->AddComponent<GetLocationUI>();
    const char* names[] = {"P0", "P1", "P2", "P3"};
    // One point toward each side of the table: bottom, right, top, left.
    const Vec2 design = DesignSize(shape);
    const float dx = 0.26f * design.x, dy = 0.24f * design.y;
    const std::vector<Vec2> at{{0, -dy}, {dx, 0}, {0, dy}, {-dx, 0}};
    // Lines first, so points draw over them.
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            Vec2 mid{(at[a].x + at[b].x) / 2, (at[a].y + at[b].y) / 2};
            float dx = at[b].x - at[a].x, dy = at[b].y - at[a].y;
            float len = std::sqrt(dx * dx + dy * dy);
            std::string pair = std::string(names[a]) + "-" + names[b];
            Image* line = ui::Picture(pair, panel, mid, {len, 4}, Resources::LoadSprite("ui/white"),
                                      Image::Type::Simple, false);
            line->SetColor(Color::Rgb(0xF4B548));
            line->gameObject()->SetLocalEulerAngles({0, 0, std::atan2(dy, dx) * 180.0f / 3.14159265f});
            line->gameObject()->SetActive(false);
            location->lines.push_back(Handle<GameObject>(line->gameObject()));
            // Labels sit a little off the middle so crossing diagonals stay readable.
            // The two diagonals cross in the middle: their labels sit apart.
            Vec2 off = a == 0 && b == 2 ? Vec2{70, -60} : a == 1 && b == 3 ? Vec2{-90, 22} : Vec2{0, 0};
            GameObject* label = ui::Make(pair + "Text", panel, {mid.x + off.x, mid.y + off.y}, {120, 34});
            Image* tag = ui::Picture("tag", label, {0, 0}, {120, 34}, Resources::LoadSprite("ui/white"),
                                     Image::Type::Simple, false);
            tag->SetColor(kShade);
            Label("Text", label, {0, 0}, {120, 34}, "", ui::TypeScale::kSmall, kIvory, true);
            label->SetActive(false);
            location->distanceText.push_back(Handle<GameObject>(label));
        }
    }
    for (int i = 0; i < 4; ++i) {
        Image* point = ui::Picture(names[i], panel, at[i], {26, 26}, Resources::LoadSprite("ui/circle"),
                                   Image::Type::Simple, false);
        point->SetColor(Color::Rgb(0xF4B548));
        Text* where = Label("Text", point->gameObject(), {0, -34}, {240, 30}, "", ui::TypeScale::kSmall, kIvory);
        where->SetSupportRichText(false);
        point->gameObject()->SetActive(false);
        location->points.push_back(Handle<GameObject>(point->gameObject()));
        GameObject* label = ui::Make(std::string(names[i]) + "Text", panel, {at[i].x, at[i].y + 30}, {60, 30});
        Label("Text", label, {0, 0}, {60, 30}, "位置", ui::TypeScale::kSmall, kIvory);
        label->SetActive(false);
        location->pointsText.push_back(Handle<GameObject>(label));
    }
    return panel;
}

}  // namespace mj
