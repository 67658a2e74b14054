#include "devtools/samples/net_local_test.h"

#include "connection/records/table_messages.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"
#include "table/controller/ui_manager.h"
#include "table/seats/game_core.h"
#include "table/seats/player_node.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"

namespace mj {
namespace {

template <class R>
std::optional<R> Read(const std::string& text) {
    auto r = wire::Parse<R>(text);
    if (!r) {
        Log::Error(r.error());
        return std::nullopt;
    }
    return std::move(r).value();
}

UIManager* Table() {
    if (!UIManager::_instance) Log::Error("local test: no table controller");
    return UIManager::_instance;
}

}  // namespace

void NetLocalTest::Awake() {
    RegisterMethod("SendCard", [this] { SendCard(); });
    RegisterMethod("PG", [this] { PG(); });
    RegisterMethod("ClearAllCard", [this] { ClearAllCard(); });
    RegisterMethod("GameEnd", [this] { GameEnd(); });
    RegisterMethod("Relogin", [this] { Relogin(); });
    RegisterMethod("ShowHu", [this] { ShowHu(); });
}

bool NetLocalTest::SendCard() {
    auto r = Read<OnStartGame>(onStartGame);
    UIManager* table = Table();
    if (!r || !table) return false;
    OnlineGameInfo::isSkyhu = r->isSkyhu;
    OnlineGameInfo::BoardNumb = r->BoardNumb.value_or("");
    OnlineGameInfo::colors = r->colors.value_or("");
    OnlineGameInfo::hu = r->hu;
    OnlineGameInfo::zjidx = r->zjidx;
    OnlineGameInfo::onedice = r->onedice;
    OnlineGameInfo::twodice = r->twodice;
    OnlineGameInfo::sideidx = r->sideIdx;
    OnlineGameInfo::threedice = r->threedice;
    OnlineGameInfo::fourdice = r->fourdice;
    OnlineGameInfo::leaveNum = r->leaveNum;
    OnlineGameInfo::circleTimes = r->circleTimes;
    if (GameObject* ready = table->readyBtn.get()) ready->SetActive(false);
    for (PlayerNode* seat : table->Seats()) {
        if (seat->pos == OnlineGameInfo::pos.load()) seat->bones = r->bones.value_or("");
        seat->HideReady();
        seat->HideQuit();
        seat->HideTingIcon();
        seat->ClearAllCard();
        seat->ResetAllRootPosition();
    }
    if (GameCore* core = GameCore::_instance) {
        core->StartCoroutine(core->DelaySendCard());
    } else {
        Log::Error("local test: no deal component");
    }
    if (r->hu && r->isSkyhu) {
        Handle<UIManager> h(table);
        Invoke("ShowSkyHu", kSkyHuDelay, [h] {
            if (UIManager* t = h.get()) t->ShowSkyHu();
        });
    }
    return true;
}

bool NetLocalTest::PG() {
    UIManager* table = Table();
    if (!table) return false;
    table->HideFetchBtn();
    table->HideGrabOper();
    auto r = Read<ShowUserPG>(pgStr);
    if (!r) return false;
    for (PlayerNode* seat : table->Seats()) {
        if (seat->pos == r->pos && seat->pgCard) seat->pgCard->PGAction(*r);
    }
    return true;
}

bool NetLocalTest::ClearAllCard() {
    UIManager* table = Table();
    if (!table) return false;
    for (PlayerNode* seat : table->Seats()) seat->ClearAllCard();
    return true;
}

bool NetLocalTest::GameEnd() {
    auto r = Read<OnGameEnd>(onGameEndStr);
    UIManager* table = Table();
    if (!r || !table) return false;
    for (PlayerNode* seat : table->Seats()) {
        PlayerResult* result = seat->result.get();
        if (!result || !r->result) continue;
        for (const ResultItem& item : *r->result) {
            if (item.pos == seat->pos) result->result = item;
        }
    }
    for (PlayerNode* seat : table->Seats()) {
        if (PlayerResult* result = seat->result.get()) result->ShowResult();
        seat->OnGameEnd();
    }
    return true;
}

bool NetLocalTest::Relogin() {
    auto r = Read<OnReLogin>(reloginStr);
    UIManager* table = Table();
    if (!r || !table) return false;
    table->Relogin(*r);
    return true;
}

bool NetLocalTest::ShowHu() {
    auto r = Read<ShowUserHu>(showHu);
    UIManager* table = Table();
    if (!r || !table) return false;
    // The seat at the list position of the record's seat (own seat 0: position and seat agree).
    if (r->pos < 0 || r->pos >= static_cast<int>(table->nodeList.size())) {
        Log::Warning("local test: no seat at position " + std::to_string(r->pos));
        return false;
    }
    PlayerNode* seat = table->nodeList[r->pos].get();
    if (!seat || !seat->showhu) return false;
    seat->showhu->ShowHu(*r);
    return true;
}

}  // namespace mj
