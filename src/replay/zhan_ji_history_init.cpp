#include "replay/zhan_ji_history_init.h"

#include "lobby/widgets/list_rows.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/url.h"
#include "platform/wire.h"
#include "replay/play_back_btn.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "table/base/tile_util.h"

namespace mj {
namespace {

void ClearRows(GameObject* holder) {
    if (!holder) return;
    for (GameObject* row : holder->Children()) Destroy(row);
}

void SetChildText(GameObject* row, const std::string& child, const std::string& text) {
    if (GameObject* c = tiles::ChildNamed(row, child)) {
        if (Text* t = c->GetComponent<Text>()) {
            t->SetText(text);
        } else if (Text* inner = c->GetComponentInChildren<Text>(true)) {
            inner->SetText(text);
        }
    }
}

}  // namespace

// ---- ZhanJiHistoryInit ----

void ZhanJiHistoryInit::Awake() {
    if (!_instance) _instance = this;
}

void ZhanJiHistoryInit::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

bool ZhanJiHistoryInit::IsPrivileged(int uid) {
    for (const auto& id : tiles::Split(Settings::GetString("records.privilegedUids"), ',', false)) {
        if (auto v = tiles::ParseInt(id); v && *v == uid && uid > 0) return true;
    }
    return false;
}

void ZhanJiHistoryInit::OnEnable() {
    ClearRows(Scroll_Content.get());
    StartCoroutine(LoadCircles(++generation_));
}

Task ZhanJiHistoryInit::LoadCircles(int generation) {
    const std::string base = ConstInfo::zhanjiUrl() + std::to_string(OnlineGameInfo::uid.load());
    Log::Info("战绩地址：" + base);
    auto request = HttpClient::GetAsync(base + "&tk=" + PercentEncode(OnlineGameInfo::token.get()));
    co_await request->Wait();
    if (generation != generation_) co_return;  // the panel was reopened meanwhile
    if (!request->ok()) {
        Log::Error("战绩错误信息：" + request->error());
        co_return;
    }
    if (request->text().empty()) {
        Log::Info("没有下载到对战信息");
        co_return;
    }
    Log::Info("下载战绩信息：" + request->text().substr(0, 200));
    auto circles = wire::ParseLenientArray<Histroy_Item>(request->text());
    if (!circles) {
        Log::Warning(circles.error());
        co_return;
    }
    KeepListRows(circles.value(), "circle records");
    GameObject* prefab = Histroy_Prefab.get();
    GameObject* holder = Scroll_Content.get();
    if (!prefab || !holder) co_return;
    const bool privileged = IsPrivileged(OnlineGameInfo::uid.load());
    for (const Histroy_Item& circle : circles.value()) {
        GameObject* row = Instantiate(prefab, holder);
        row->SetActive(true);
        if (auto* ui = row->GetComponent<History_InitUI>()) ui->History_UI(circle);
        if (auto* btn = row->GetComponent<PlayBackBtn>()) btn->info = circle;
        if (privileged) {
            std::vector<GameObject*> kids = row->Children();
            for (std::size_t k : {std::size_t{4}, std::size_t{5}}) {
                if (k < kids.size()) kids[k]->SetActive(true);
            }
        }
    }
}

void ZhanJiHistoryInit::GetHistoryCircleDetail(const std::string& games) {
    if (GameObject* v = HistoryDetailView.get()) v->SetActive(true);
    std::string first = games.substr(0, games.find('='));
    if (HistoryPanelInit* list = HistoryPanelInit::_instance) list->InitUI(first);
}

void ZhanJiHistoryInit::GetHistoryDetail() {
    if (GameObject* v = HistoryDetailView.get()) v->SetActive(true);
    if (HistoryPanelInit* list = HistoryPanelInit::_instance) list->InitUI("");
}

// ---- History_InitUI ----

void History_InitUI::Awake() {
    RegisterMethod("ShowHistoryDetail", [this] { ShowHistoryDetail(); });
}

void History_InitUI::History_UI(const Histroy_Item& item) {
    if (item.resultC) {
        for (std::size_t i = 0; i < item.resultC->size() && i < Players.size(); ++i) {
            const HistoryPeople& p = (*item.resultC)[i];
            if (Text* t = Players[i].get()) {
                t->SetSupportRichText(false);
                t->SetText(p.nick.value_or("") + "\n" + std::to_string(p.sum));
            }
        }
    }
    if (Text* t = gameTime.get()) t->SetText(item.dateT.value_or(""));
    circles = item.gamecodesC.value_or("");
}

void History_InitUI::ShowHistoryDetail() {
    Log::Info("点击事件！！！！！！！！！");
    if (ZhanJiHistoryInit* list = ZhanJiHistoryInit::_instance) list->GetHistoryCircleDetail(circles);
}

// ---- HistoryPanelInit ----

void HistoryPanelInit::Awake() {
    if (!_instance) _instance = this;
}

void HistoryPanelInit::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

std::string HistoryPanelInit::Lin(const std::array<std::string, 5>& names, int lin) {
    return names[static_cast<std::size_t>(((lin % 5) + 5) % 5)];
}

std::string HistoryPanelInit::Dir(const std::array<std::string, 4>& names, int dir) {
    return names[static_cast<std::size_t>(((dir % 4) + 4) % 4)];
}

void HistoryPanelInit::InitUI(const std::string& games) {
    ClearRows(layoutRoot.get());
    gamenos = games;
    StartCoroutine(LoadGames(++generation_));
}

Task HistoryPanelInit::LoadGames(int generation) {
    const std::string base = ConstInfo::zhanjiDetailUrl() + "?id=" + std::to_string(OnlineGameInfo::uid.load()) +
                             "&game=" + PercentEncode(gamenos);
    Log::Info(base);
    auto request = HttpClient::GetAsync(base + "&tk=" + PercentEncode(OnlineGameInfo::token.get()));
    co_await request->Wait();
    if (generation != generation_) co_return;  // rebuilt for another circle meanwhile
    if (!request->ok()) {
        Log::Error(request->error());
        co_return;
    }
    if (request->text().empty()) co_return;
    Log::Info("下载到对战信息：" + request->text().substr(0, 200));
    auto games = wire::ParseLenientArray<HistoryItem2>(request->text());
    if (!games) {
        Log::Warning(games.error());
        co_return;
    }
    Log::Info("HistoryItem  LENGTH:" + std::to_string(games.value().size()));
    KeepListRows(games.value(), "game records");
    if (GameObject* c = content.get()) c->SetSize({480, itemWith * static_cast<float>(games.value().size())});
    GameObject* prefab = uiItemPrefab.get();
    GameObject* holder = layoutRoot.get();
    if (!prefab || !holder) co_return;
    for (const HistoryItem2& game : games.value()) {
        GameObject* row = Instantiate(prefab, holder);
        row->SetLocalScale(1.0f);
        row->SetActive(true);
        row->SetName(game.gameno.value_or(""));
        SetChildText(row, "fang", game.room.value_or(""));
        SetChildText(row, "ju", game.gameno.value_or(""));
        SetChildText(row, "lin", Lin(lins, game.lin));
        SetChildText(row, "pos", Dir(dirs, game.dir));
        SetChildText(row, "score", std::to_string(game.score));
    }
}

}  // namespace mj
