/*
 * Assembles a table scene by taking the canvas from BuildGameScene and hanging the rest of the
 * client's table on it. The canvas is the parent everything shares, and several steps look up by
 * name what BuildGameScene put there, so that call comes first. The voice button and the replay
 * button have builders of their own, which BuildTableScene calls after the HUD and panels. The
 * replay button is bound to a launcher component that already holds the overlay. Developer tools
 * come last, and each depends on its own setting.
 */
#include "app/table_scene.h"

#include "device/audio/audio_view.h"
#include "device/audio/record_btn.h"
#include "device/audio/recording_progress_image.h"
#include "device/audio/upload_file.h"
#include "device/bridge/get_gps.h"
#include "device/bridge/share_panel_view.h"
#include "devtools/recorder/combat_playback_system.h"
#include "devtools/recorder/combat_recorder.h"
#include "devtools/snapshot/snapshot_view.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/data/resources.h"
#include "platform/data/settings.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "replay/player_back_current_game.h"
#include "replay/replay_scene.h"
#include "table/base/panel_layer.h"
#include "table/chat/chat_panel_view.h"
#include "table/controller/buy_mouth_local_position.h"
#include "table/controller/game_scene.h"
#include "table/controller/table_panels_view.h"
#include "table/controller/ui_manager.h"
#include "table/hud/show_room_code.h"
#include "table/hud/table_hud_view.h"
#include "table/seats/seat_view.h"

namespace mj {
namespace {

const Color kIvory = Color::Rgb(0xF7F1E1);

}  // namespace

GameObject* BuildVoiceButton(GameObject* canvas, bool ipad) {
    // Positions count from the canvas centre, so the button stays 60 units in from the right edge
    // and 280 up from the bottom in either shape. A design 1280 wide, for example, puts it at x =
    // 640 - 60 = 580.
    const Vec2 design = DesignSize(ipad ? TableShape::Square : TableShape::Wide);
    Image* face = ui::Picture("recordBtn", canvas, {design.x / 2 - 60, -design.y / 2 + 280}, {72, 72},
                              Resources::LoadSprite("ui/circle"), Image::Type::Simple, true);
    face->SetColor(Color::Rgb(0x2F7FC1));
    ui::Label("Text", face->gameObject(), {0, 0}, {72, 72}, "语音", ui::TypeScale::kSmall, kIvory, true);
    auto* button = face->gameObject()->AddComponent<recordBtn>();
    face->gameObject()->AddComponent<UploadFile>()->fileName = "voice.wav";

    GameObject* panel = ui::Make("recordingPanel", canvas, {0, 40}, {300, 220});
    ui::Picture("box", panel, {0, 0}, {300, 220}, ui::BoxSprite(), Image::Type::Sliced, false);
    GameObject* recording = ui::Make("recordingObj", panel, {0, 24}, {96, 96});
    Image* mic = ui::Picture("mic", recording, {0, 0}, {80, 80}, Resources::LoadSprite("ui/circle"),
                             Image::Type::Simple, false);
    mic->SetColor(Color::Rgb(0x2F7FC1));
    ui::Label("glyph", recording, {0, 0}, {80, 80}, "录", ui::TypeScale::kTitle, kIvory, true);
    GameObject* cancel = ui::Make("cancelObj", panel, {0, 24}, {96, 96});
    Image* stop = ui::Picture("stop", cancel, {0, 0}, {80, 80}, Resources::LoadSprite("ui/circle"),
                              Image::Type::Simple, false);
    stop->SetColor(Color::Rgb(0xC0392B));
    ui::Label("glyph", cancel, {0, 0}, {80, 80}, "取消", ui::TypeScale::kBody, kIvory, true);
    // The recording and cancel faces fill the same 96 by 96 spot in the panel, so only one should
    // be active at a time. Cancel starts off, which leaves the microphone as the face shown first.
    cancel->SetActive(false);
    Text* info = ui::Label("infoTxt", panel, {0, -70}, {280, 40}, "", ui::TypeScale::kBody, kIvory);
    // The ring hangs on the canvas, not in the panel, so its y repeats the sum of the panel's 40
    // and the face's 24. Moving either means moving this 64 too. At 112 across it reaches 16 units
    // past the 80-wide disc on each side.
    Image* ring = ui::Picture("ring", canvas, {0, 64}, {112, 112}, Resources::LoadSprite("ui/circle"),
                              Image::Type::Filled, false);
    ring->SetColor(Color{1, 1, 1, 0.35f});
    ring->gameObject()->AddComponent<RecordingProgressImage>()->image = ring;
    button->recordingPanel = panel;
    button->infoTxt = info;
    button->recordingObj = recording;
    button->cancelObj = cancel;
    button->countDownImage = ring;
    panel->SetActive(false);
    // Hiding the panel does not hide the ring, which is not its child, so it is switched off
    // separately.
    ring->gameObject()->SetActive(false);
    return face->gameObject();
}

GameObject* BuildReplayButton(GameObject* canvas, PlayerBackCurrentGame* launcher) {
    // Beside the settings button in the top-right bar, over no seat's tiles; on
    // the canvas's right edge when the bar is missing.
    GameObject* bar = canvas->FindDeep("tableButtons");
    // The position is relative to the parent chosen in the next call, so the two conditions must
    // agree: {158, 0} is a place inside the bar, {580, 318} one on the canvas.
    Vec2 at = bar ? Vec2{158, 0} : Vec2{580, 318};
    Button* button = ui::MakeButton("btnPlayBack", bar ? bar : canvas, at, {100, 56}, "ui/panel", "回放",
                                    ui::TypeScale::kBody, kIvory);
    // The method is bound by its name as a string, so renaming LoadGame means changing this text
    // as well.
    button->onClick.AddPersistentCall(launcher, "LoadGame");
    return button->gameObject();
}

GameObject* BuildTableScene(bool ipad) {
    const TableShape shape = ipad ? TableShape::Square : TableShape::Wide;
    GameObject* canvas = BuildGameScene(ipad);
    // The room code is there from the first frame of a reloaded table.
    if (GameObject* code = canvas->Find("roomInfo/roomCodeText")) {
        code->AddComponent<ShowRoomCode>()->roomcode = Handle<Text>(code->GetComponent<Text>());
    }
    // The buy-mouth summary of a plate sits where its seat leaves room: under the
    // plate at the bottom and the top, beside it on the sides.
    if (GameObject* summary = canvas->Find("templates/PlayerUIItem/body/maizui")) {
        auto* place = summary->AddComponent<buyMouthLocalPosition>();
        Vec3 under = summary->localPosition();
        // Entries 0 and 2 keep the template's own place, while 1 and 3 move 20 units to opposite
        // sides and 24 down, with z set to 0. If the template has the summary at (0, -60), the
        // list holds (0, -60), (-20, -84), (0, -60) and (20, -84).
        place->posList = {under, {under.x - 20, under.y - 24, 0}, under, {under.x + 20, under.y - 24, 0}};
    }
    InstallSceneAudio(false);  // the music of the table, and the audio controller if none lives yet
    AttachAudioSetting(canvas->FindDeep("settingPanel"));
    BuildTableHud(canvas, shape);
    BuildLocationPanel(canvas, shape);
    BuildRoomChat(canvas, shape);
    BuildVoiceButton(canvas, ipad);
    BuildLocationRoomGps(nullptr);  // a location room's table reports the position again
    // The invite button's share panel (WeChat, copy, Xianliao, the share sheet).
    if (UIManager* m = GameSceneManager(canvas)) m->sharePanel = Handle<GameObject>(BuildRoomSharePanel(TablePanelLayer(canvas)));
    // The replay of the game being played, over the table.
    GameObject* overlay = BuildReplayOverlayTemplate(canvas, shape);
    GameObject* launcher = ui::Make("PlayerBackCurrentGame", canvas, {0, 0}, {10, 10});
    // Created before the replay button because the button's click is bound to this very instance.
    auto* current = launcher->AddComponent<PlayerBackCurrentGame>();
    current->playerbackCanver = overlay;
    BuildReplayButton(canvas, current);
    // Developer tools, when the settings ask for them.
    if (Settings::GetBool("devtools.snapshots")) BuildSnapshotGenerator(canvas, shape);
    if (Settings::GetBool("devtools.combatRecorder")) {
        ui::Make("CombatRecorder", canvas, {0, 0}, {10, 10})->AddComponent<CombatRecorder>();
    }
    // An empty setting means no playback. The recording is read before anything is created, so a
    // file that can't be read costs only a warning, and the table is still built and returned
    // without a playback object.
    if (std::string file = Settings::GetString("devtools.combatPlayback"); !file.empty()) {
        auto text = CombatPlaybackSystem::ReadRecording(file);
        if (text) {
            ui::Make("CombatPlaybackSystem", canvas, {0, 0}, {10, 10})->AddComponent<CombatPlaybackSystem>()->txt =
                std::move(text).value();
        } else {
            Log::Warning("table recording not read: " + text.error());
        }
    }
    return canvas;
}

}  // namespace mj
