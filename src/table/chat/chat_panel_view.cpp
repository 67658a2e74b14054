#include "table/chat/chat_panel_view.h"

#include <string>
#include <vector>

#include "platform/data/emoji_faces.h"
#include "platform/data/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "table/base/panel_layer.h"
#include "table/chat/player_play_item_ani.h"
#include "table/chat/room_chat_manager.h"
#include "table/chat/send_chat_message.h"
#include "table/chat/send_chat_msg_btn.h"
#include "table/chat/send_item_ani.h"
#include "table/seats/player_node.h"
#include "table/sounds/quick_phrases.h"

namespace mj {
namespace {

using ui::MakeButton;

const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kDark = Color::Rgb(0x3A2A0A);

// The thrown items: their glyph and colour.
struct ItemLook {
    const char* glyph;
    Color color;
};
const ItemLook kItems[] = {
    {"花", Color::Rgb(0xE0567A)}, {"蛋", Color::Rgb(0xF2D27A)}, {"吻", Color::Rgb(0xD9304A)},
    {"炸", Color::Rgb(0x6A6A6A)}, {"赞", Color::Rgb(0x4FA3E0)}, {"酒", Color::Rgb(0xB5782E)},
};
constexpr int kItemCount = sizeof(kItems) / sizeof(kItems[0]);

Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold = false) {
    return ui::Label(name, parent, at, size, text, fontSize, color, bold);
}

// A round picture with a glyph, for the thrown items.
GameObject* Token(const std::string& name, GameObject* parent, Vec2 at, float size, const std::string& glyph,
                  Color color, bool takesTaps) {
    Image* disc = ui::Picture(name, parent, at, {size, size}, Resources::LoadSprite("ui/circle"), Image::Type::Simple,
                              takesTaps);
    disc->SetColor(color);
    Label("glyph", disc->gameObject(), {0, 1}, {size, size}, glyph, ui::TypeScale::kBody, kIvory, true);
    return disc->gameObject();
}

// The chat panel: at 16:9 above the claim row and under the top-right buttons; at
// 4:3 in the middle; both left of the chat and voice buttons and of the right
// seat's item row, right of the top seat's one.
constexpr Vec2 kChatPanelSize{640, 360};
Vec2 ChatPanelAt(TableShape shape) { return shape == TableShape::Square ? Vec2{0, -20} : Vec2{150, 40}; }
// The item rows' distance under a plate's centre: just below the plate.
constexpr float kItemRowBelowPlate = 100;
// The emoji bubble over the seat's picture, above its name.
constexpr float kEmojiSize = 64;
constexpr float kEmojiAbovePlate = 38;

std::vector<std::shared_ptr<Sprite>> EmojiSprites() {
    static const std::vector<std::shared_ptr<Sprite>> sprites = [] {
        std::vector<std::shared_ptr<Sprite>> v;
        for (int k = 0; k < EmojiFaces::kCount; ++k) {
            v.push_back(Sprite::FromTexture("emoji_" + std::to_string(k), EmojiFaces::Render(k)));
        }
        return v;
    }();
    return sprites;
}

// A seat's emoji bubble: one state per emoji the panel sends, the bubble over its plate.
void DressEmojiBubble(PlayerNode* seat, Vec2 plate) {
    Image* image = seat->emojiChat.get();
    if (!image) return;
    GameObject* bubble = image->gameObject();
    bubble->SetLocalPosition({plate.x, plate.y + kEmojiAbovePlate, 0});
    bubble->SetSize({kEmojiSize, kEmojiSize});
    image->SetSprite(nullptr);
    auto* animator = bubble->GetComponent<Animator>();
    if (!animator) animator = bubble->AddComponent<Animator>();
    animator->image = Handle<Image>(image);
    const std::vector<std::shared_ptr<Sprite>> faces = EmojiSprites();
    for (int k = 0; k < EmojiFaces::kCount; ++k) {
        if (!animator->HasState(std::to_string(k))) animator->AddState(std::to_string(k), {faces[k]}, 1.0f, false);
    }
    if (!bubble->GetComponent<EmojiPicture>()) bubble->AddComponent<EmojiPicture>();
}

Vec2 SeatCentre(int displayIndex, TableShape shape) { return PlatePosition(displayIndex, shape); }
}  // namespace

GameObject* BuildRoomChat(GameObject* canvas, TableShape shape) {
    Vec2 design = DesignSize(shape);
    GameObject* root = ui::Make("RoomChatManager", canvas, {0, 0}, {10, 10});
    root->AddComponent<RoomChatManager>();

    // The chat button, right of the own hand's row of buttons.
    Button* chatBtn = MakeButton("chatBtn", canvas, {design.x / 2 - 60, -design.y / 2 + 210}, {88, 56},
                                 "ui/button_blue", "聊天", ui::TypeScale::kBody, kIvory);

    // The preset panel: emoji and quick phrases; the typing field below. In the
    // panel layer, clear of the claim row, the chat and voice buttons and the item rows.
    GameObject* panel = ui::Make("chatPanel", TablePanelLayer(canvas), ChatPanelAt(shape), kChatPanelSize);
    panel->AddComponent<TablePanel>();
    ui::Picture("box", panel, {0, 0}, kChatPanelSize, ui::BoxSprite(), Image::Type::Sliced, true);
    const float top = kChatPanelSize.y / 2, side = kChatPanelSize.x / 2;
    Label("title", panel, {-side + 58, top - 40}, {80, 48}, "聊天", ui::TypeScale::kTitle, kIvory, true);
    Button* close = MakeButton("btnClose", panel, {side - 40, top - 40}, {48, 48}, "ui/button_red", "×",
                               ui::TypeScale::kBody, kIvory);
    auto* preset = panel->AddComponent<SendChatMessage>();
    preset->chatPanel = panel;
    const std::vector<std::shared_ptr<Sprite>> faces = EmojiSprites();
    for (int k = 0; k < EmojiFaces::kCount; ++k) {
        Image* e = ui::Picture("emoji" + std::to_string(k), panel, {-150 + 64.f * k, top - 40}, {56, 56}, faces[k],
                               Image::Type::Simple, true);
        auto* b = e->gameObject()->AddComponent<Button>();
        b->targetGraphic = Handle<Graphic>(e);
        b->onClick.AddPersistentCall(preset, "SendChatMsg", "/e" + std::to_string(k));
    }
    // The phrases in two columns, in number order down each column.
    const int perColumn = static_cast<int>((kQuickPhrases.size() + 1) / 2);
    for (std::size_t k = 0; k < kQuickPhrases.size(); ++k) {
        const int column = static_cast<int>(k) / perColumn, row = static_cast<int>(k) % perColumn;
        Button* b = MakeButton("phrase" + std::to_string(k), panel, {-156 + 312.f * column, top - 110 - 54.f * row},
                               {300, 48}, "ui/panel_light", std::string(kQuickPhrases[k]), ui::TypeScale::kSmall,
                               kDark);
        b->onClick.AddPersistentCall(preset, "SendChatMsg", "/q" + std::to_string(k));
    }
    Image* fieldFace = ui::Picture("input", panel, {-60, -top + 32}, {480, 48}, Resources::LoadSprite("ui/input"),
                                   Image::Type::Sliced, true);
    auto* field = fieldFace->gameObject()->AddComponent<InputField>();
    Text* fieldText = Label("Text", fieldFace->gameObject(), {0, 0}, {460, 44}, "", ui::TypeScale::kSmall, kDark);
    fieldText->SetSupportRichText(false);
    field->textComponent = fieldText;
    Text* hint = Label("Placeholder", fieldFace->gameObject(), {0, 0}, {460, 44}, "输入文字", ui::TypeScale::kSmall,
                       Color{0.3f, 0.3f, 0.3f, 0.8f});
    field->placeholder = Handle<Graphic>(hint);
    Button* send = MakeButton("sendBtn", panel, {side - 75, -top + 32}, {110, 48}, "ui/button", "发送",
                              ui::TypeScale::kBody, kDark);
    auto* sender = send->gameObject()->AddComponent<SendChatMsgBtn>();
    sender->input = field;
    sender->panel = panel;
    send->onClick.AddPersistentCall(sender, "SendMessage");
    auto* rows = panel->AddComponent<ChatItemRows>();
    panel->SetActive(false);

    // Thrown items: a player per seat, the flying pictures, the burst effects.
    GameObject* flights = ui::Make("itemFlights", canvas, {0, 0}, {10, 10});
    std::vector<Handle<Image>> flying;
    for (int i = 0; i < 4; ++i) {
        Image* f = ui::Picture("fly" + std::to_string(i), flights, {0, 0}, {64, 64}, nullptr, Image::Type::Simple, false);
        ui::Label("glyph", f->gameObject(), {0, 1}, {64, 64}, "", ui::TypeScale::kBody, kIvory, true);
        f->gameObject()->SetActive(false);
        flying.push_back(Handle<Image>(f));
    }
    GameObject* effects = ui::Make("itemEffects", canvas, {0, 0}, {10, 10});
    std::vector<Handle<GameObject>> templates;
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int k = 0; k < kItemCount; ++k) {
        GameObject* t = Token("itemAni" + std::to_string(k), effects, {0, 0}, 120, kItems[k].glyph, kItems[k].color,
                              false);
        t->SetActive(false);
        templates.push_back(Handle<GameObject>(t));
        sprites.push_back(Resources::LoadSprite("ui/circle"));
    }
    // The seats are found by name: they have not woken while the scene is built.
    for (int i = 0; i < 4; ++i) {
        GameObject* seatObject = canvas->Find(PlayerNode::kSeatPrefix + std::to_string(i));
        PlayerNode* seat = seatObject ? seatObject->GetComponent<PlayerNode>() : nullptr;
        if (!seat) continue;
        GameObject* holder = ui::Make("itemAni", seat->gameObject(), {0, 0}, {10, 10});
        auto* ani = holder->AddComponent<PlayerPlayItemAni>();
        // The start spot sits on the seat's plate.
        Vec2 plate = SeatCentre(i, shape);
        GameObject* start = ui::Make("startPos", canvas, plate, {10, 10});
        ani->startPos = start;
        DressEmojiBubble(seat, plate);
        ani->aniImages = flying;
        ani->sprites = sprites;
        ani->effectTemplates = templates;
        for (const ItemLook& look : kItems) {
            ani->itemGlyphs.push_back(look.glyph);
            ani->itemColors.push_back(look.color);
        }
        if (i == 0) continue;
        // Item buttons in a row under the other seats' plates, clear of their tiles and
        // wind marks; shown with the chat panel.
        GameObject* row = ui::Make("itemButtons", seat->gameObject(), {0, 0}, {10, 10});
        for (int k = 0; k < 3; ++k) {
            Vec2 at{plate.x + 54.f * (k - 1), plate.y - kItemRowBelowPlate};
            GameObject* b = Token("item" + std::to_string(k), canvas, at, 48, kItems[k].glyph, kItems[k].color, true);
            b->SetParent(row);
            auto* send = b->AddComponent<SendItemAni>();
            send->toPlayer = seat;
            b->AddComponent<Button>()->onClick.AddListener([h = Handle<SendItemAni>(send), k, p = Handle<GameObject>(panel)] {
                if (SendItemAni* s = h.get()) s->SendAniJson(k);
                if (GameObject* o = p.get()) o->SetActive(false);
            });
        }
        row->SetActive(false);
        rows->rows.push_back(Handle<GameObject>(row));
    }
    chatBtn->onClick.AddListener([p = Handle<GameObject>(panel)] {
        if (GameObject* o = p.get()) o->SetActive(!o->activeSelf());
    });
    close->onClick.AddListener([p = Handle<GameObject>(panel)] {
        if (GameObject* o = p.get()) o->SetActive(false);
    });
    return root;
}

void EmojiPicture::OnEnable() {
    if (auto* image = GetComponent<Image>()) image->SetSprite(nullptr);
}

void EmojiPicture::LateUpdate() {
    if (auto* image = GetComponent<Image>()) image->SetEnabled(image->sprite() != nullptr);
}

void ChatItemRows::Show(bool shown) {
    for (const Handle<GameObject>& r : rows) {
        if (GameObject* row = r.get()) row->SetActive(shown);
    }
}

}  // namespace mj
