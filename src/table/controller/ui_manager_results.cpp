// The hand result panels and the circle end of the table controller.
#include "table/controller/ui_manager.h"

#include "platform/core/log.h"
#include "shared/online_game_info.h"
#include "table/panels/circle_end_panel.h"
#include "table/panels/mouths_text.h"
#include "table/panels/result_seats.h"
#include "table/panels/show_game_end.h"
#include "table/seats/player_node.h"
#include "table/sounds/game_audio_effect.h"

namespace mj {

namespace {

constexpr int kRows = 4;
constexpr const char* kMouthsError = "发送买嘴数据不对！！！！！";

void SetShown(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

void SetText(const Handle<Text>& t, const std::string& text) {
    if (Text* x = t.get()) x->SetText(text);
}

template <class Row, std::size_t N>
void FillRows(std::vector<Row>& rows, const std::vector<Handle<GameObject>>& panels, const char* const (&names)[N]) {
    for (int i = 0; i < kRows && i < static_cast<int>(rows.size()) && i < static_cast<int>(panels.size()); ++i) {
        GameObject* panel = panels[i].get();
        for (std::size_t j = 0; j < N && j < rows[i].details.size(); ++j) {
            GameObject* row = panel ? panel->Find(std::string("grid/") + names[j]) : nullptr;
            GameObject* value = row ? row->Find("value") : nullptr;
            rows[i].details[j] = Handle<GameObject>(row);
            rows[i].detailsText[j] = Handle<Text>(value ? value->GetComponent<Text>() : nullptr);
        }
    }
}

RawImage* HeadOf(const Handle<GameObject>& panel) {
    GameObject* p = panel.get();
    GameObject* head = p ? p->Find("head") : nullptr;
    return head ? head->GetComponent<RawImage>() : nullptr;
}

Text* TextOf(const Handle<GameObject>& panel, const char* child) {
    GameObject* p = panel.get();
    GameObject* o = p ? p->Find(child) : nullptr;
    return o ? o->GetComponent<Text>() : nullptr;
}

// Rows 2 ("hu") and 6 ("zimo") from the value of entry 12.
std::pair<std::string, std::optional<std::string>> HuAndZimo(const std::string& value) {
    if (value == "0") return {"0", "0"};
    if (value == "1") return {"1", "0"};
    if (value == "2") return {"1", "1"};
    if (value == "-1") return {"-1", "0"};
    if (value == "-2") return {"-1", "-1"};
    if (value == "6") return {"3", "3"};
    return {value, std::nullopt};
}

}  // namespace

void UIManager::SetValue() { FillRows(hupanels, playerScorePanel, kHuRows); }

void UIManager::SetValueZui() {
    FillRows(zuipanels, playerMazuiPanel, kZuiRows);
    for (int i = 0; i < kRows && i < static_cast<int>(zuipanels.size()); ++i) {
        GameObject* p = i < static_cast<int>(playerMazuiPanel.size()) ? playerMazuiPanel[i].get() : nullptr;
        GameObject* score = p ? p->Find("score") : nullptr;
        zuipanels[i].scoreText = Handle<Text>(score ? score->GetComponent<Text>() : nullptr);
    }
}

void UIManager::SetValueTuidaohu() { FillRows(tuidaopanels, tuidaohuPlayerPanel, kTuidaoRows); }

Task UIManager::ShowResultPanel(OnGameEnd end) {
    int way = OnlineGameInfo::way.load();
    bool gameEndPanel = way >= 4 && way <= 6;
    if (!gameEndPanel) {
        for (int i = 0; i < kRows; ++i) {
            SetShown(playerScorePanel[i], false);
            SetShown(playerMazuiPanel[i], false);
            SetShown(tuidaohuPlayerPanel[i], false);
            SetShown(creatorImgArr[i], false);
            SetShown(tdCreatorImgArr[i], false);
        }
    }
    // Row i shows score entry i and the result entry of the same seat.
    std::vector<ScoreItem> scores = result_seats::Scores(end);
    co_await WaitForSeconds(kResultDelay);

    SetShown(resultToggleBtn, true);
    if (gameEndPanel) {
        if (ShowGameEnd* panel = ShowGameEnd::_instance) {
            panel->ShowPanel(end);
        } else {
            Log::Warning("no hand result panel for rule set " + std::to_string(way));
        }
        if (GameAudioEffect* sound = GameAudioEffect::_instance) sound->GameEnd();
        co_return;
    }
    if (GameAudioEffect* sound = GameAudioEffect::_instance) sound->GameEnd();

    if (static_cast<int>(scores.size()) > kRows) {
        Log::Warning("hand result: more score entries than rows: " + std::to_string(scores.size()));
        scores.resize(kRows);
    }
    std::vector<PlayerNode*> rowSeat(kRows, nullptr);
    for (int i = 0; i < static_cast<int>(scores.size()); ++i) {
        PlayerNode* seat = result_seats::SeatOfIndex(scores[i].index);
        if (!seat) continue;
        rowSeat[i] = seat;
        SetShown(playerScorePanel[i], true);
        SetShown(playerMazuiPanel[i], true);
        SetShown(tuidaohuPlayerPanel[i], true);
        if ("room_" + std::to_string(seat->uid) == OnlineGameInfo::creatRoom.get()) {
            OnlineGameInfo::MasterUid = seat->uid;
            SetShown(creatorImgArr[i], OnlineGameInfo::playway.load() != 2);
            SetShown(tdCreatorImgArr[i], true);
        }
    }

    auto scoreOf = [&](const PlayerNode& seat) {
        const ResultItem* r = result_seats::ResultOfSeat(end, seat);
        return r ? std::to_string(r->score) : std::string();
    };

    if (end.roomway == 1) {
        SetShown(tuidaohuResultPanel, true);
        for (int i = 0; i < static_cast<int>(scores.size()); ++i) {
            MouthsText mouths(scores[i].mouths.value_or(""));
            if (mouths.count() != MouthsText::kEntries) Log::Error(kMouthsError);
            PlayerNode* seat = rowSeat[i];
            if (!seat) continue;
            result_seats::ShowPlate(*seat, HeadOf(tuidaohuPlayerPanel[i]), TextOf(tuidaohuPlayerPanel[i], "nickname"));
            SetShown(tuidaohuzhuangIcon[i], seat->index == OnlineGameInfo::zjidx.load());
            if (Text* t = TextOf(tuidaohuPlayerPanel[i], "scoreText")) t->SetText(scoreOf(*seat));
            TuidaoHuPanel& rows = tuidaopanels[i];
            const int entries[] = {9, 12, 13, 14};
            for (int r = 0; r < 4; ++r) SetText(rows.detailsText[r], mouths.ValueAt(entries[r]));
            SetText(rows.detailsText[4], "X" + mouths.ValueAt(15));
        }
        co_return;
    }

    SetShown(resultPanel, true);
    for (int i = 0; i < static_cast<int>(scores.size()); ++i) {
        MouthsText mouths(scores[i].mouths.value_or(""));
        if (mouths.count() != MouthsText::kEntries) Log::Error(kMouthsError);
        Log::Info("*******************************" + mouths.JoinedValues());
        PlayerNode* seat = rowSeat[i];
        if (!seat) continue;
        result_seats::ShowPlate(*seat, HeadOf(playerScorePanel[i]), TextOf(playerScorePanel[i], "nickname"));
        result_seats::ShowPlate(*seat, HeadOf(playerMazuiPanel[i]), TextOf(playerMazuiPanel[i], "nickname"));
        bool dealer = seat->index == OnlineGameInfo::zjidx.load();
        SetShown(zhuangIcon[i], dealer);
        SetShown(zuizhuangIcon[i], dealer);
        if (Text* t = TextOf(playerScorePanel[i], "scoreText")) t->SetText(scoreOf(*seat));

        HuPanel& hu = hupanels[i];
        for (int entry = 10; entry <= 15; ++entry) {
            SetShown(hu.details[entry - 10], true);
            SetText(hu.detailsText[entry - 10], mouths.ValueAt(entry));
        }
        auto [huValue, zimoValue] = HuAndZimo(mouths.ValueAt(12));
        SetText(hu.detailsText[2], huValue);
        if (zimoValue) SetText(hu.detailsText[6], *zimoValue);
        std::string shisan = mouths.ValueAt(15);
        bool thirteen = mouths.IntAt(15) > 100;
        if (GameObject* row = hu.details[5].get()) {
            if (GameObject* label = row->Find("Text")) {
                if (Text* t = label->GetComponent<Text>()) t->SetText(thirteen ? "十三幺" : "显听自摸");
            }
        }
        SetText(hu.detailsText[5], (shisan != "0" && !thirteen) ? "X" + shisan : shisan);

        ZuiPanel& zui = zuipanels[i];
        int total = 0;
        for (int j = 0; j <= 9; ++j) {
            SetShown(zui.details[j], true);
            SetText(zui.detailsText[j], mouths.ValueAt(j));
        }
        for (int j = 0; j <= 10; ++j) total += mouths.IntAt(j);
        SetText(zui.scoreText, std::to_string(total));
    }
}

Task UIManager::ShowCircleEnd() {
    co_await WaitForSeconds(kCircleEndDelay);
    OnlineGameInfo::isOnRoomCircleEnd = true;
    SetShown(circleEndPanel, true);
    GameObject* panel = circleEndPanel.get();
    CircleEndPanel* end = panel ? panel->GetComponent<CircleEndPanel>() : nullptr;
    if (end) {
        end->ShowPanel();
    } else {
        Log::Warning("no circle-end panel");
    }
}

}  // namespace mj
