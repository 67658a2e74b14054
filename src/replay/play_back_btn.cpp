/*
 * Carries out the actions of a record row, which are registered by name so that widgets can call
 * them. The name of the row object serves as the game number: Play and ShowInfo read it, and
 * PlayWithCode writes it before playing. Sharing uses the stored circle record instead.
 */
#include "replay/play_back_btn.h"

#include "connection/startup/scene_loader.h"
#include "platform/core/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/core/log.h"
#include "replay/replay_download.h"
#include "replay/win_lose_panel.h"

namespace mj {

void PlayBackBtn::Awake() {
    RegisterMethod("Play", [this] { Play(); });
    RegisterMethod("PlayWithCode", [this] { PlayWithCode(); });
    RegisterMethod("ShowInfo", [this] { ShowInfo(); });
    RegisterMethod("ShareResultToFrends", [this] { ShareResultToFrends(); });
}

void PlayBackBtn::Play() {
    const std::string code = gameObject()->name();
    if (!IsGameCode(code)) {
        Log::Warning("replay: the game number is not a number; not requested");
        return;
    }
    StartCoroutine(DownloadReplay(code, {true, false}, [] { SceneLoader::LoadPlayBack(); }));
}

void PlayBackBtn::PlayWithCode() {
    InputField* field = input.get();
    const std::string typed = field ? field->text() : std::string();
    // The "-1" test applies to typed numbers only; Play does not repeat it. A missing field counts
    // as empty text.
    if (!IsGameCode(typed) || typed == "-1") {
        Log::Warning("replay: a typed game number is digits only");
        return;
    }
    // Play takes its number from the object's name, so the rename has to come first. The name
    // stays, and ShowInfo then uses it too.
    gameObject()->SetName(typed);
    Play();
}

void PlayBackBtn::ShowInfo() {
    WinLosePanel* board = WinLosePanel::_instance;
    if (!board) {
        Log::Warning("no score board in this scene");
        return;
    }
    board->ShowePanel(gameObject()->name());
}

std::string PlayBackBtn::ShareText(const Histroy_Item& circle) {
    std::string text;
    if (circle.resultC) {
        // A player "A" with sum 12 gives the line "A得分：12"; a missing nick leaves that part empty.
        for (const auto& p : *circle.resultC) text += p.nick.value_or("") + "得分：" + std::to_string(p.sum) + "\n";
    }
    return text;
}

void PlayBackBtn::ShareResultToFrends() {
    if (!info) return;
    std::string text = ShareText(*info);
    Log::Info("分享战绩的文字：" + text);
    auto activity = HostActivity::Current();
    if (!activity) return;
    auto r = activity->Call("startActivity", {std::string("android.intent.action.SEND"), std::string("text/plain"),
                                              std::string(), text, std::string("分享战绩")});
    if (!r) Log::Warning("share sheet: " + r.error());
}

}  // namespace mj
