// The draw, claim and ting answers of the table's button script.
#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"
#include "table/base/tile_util.h"
#include "table/controller/click_ui_action.h"
#include "table/controller/ui_manager.h"

namespace mj {

namespace {

// Requests in this file leave through here: the record becomes one wire line for the socket
// singleton, and without a singleton it is dropped with a warning, not queued.
template <class Record>
void SendRequest(const Record& record) {
    if (TestLoom* loom = TestLoom::_instance) loom->SocketSendMessage(wire::Line(record));
    else Log::Warning("no socket client; request not sent");
}

// Takes the one-second lock; false while it is held.
bool TakeLock() {
    // The flag is static, so one tap blocks the other draw and claim answers too, whichever button
    // it came from; ResponseTing does not check it.
    if (!UIManager::canClick) return false;
    Log::Info("点击了");
    UIManager::canClick = false;
    return true;
}

// `boneval` carries the tile code of a kong (way 2); a win (1) and a pass (0) send 0 in its place.
void SendSelf(int way, int boneval) {
    responseUserSelfOp op;
    op.way = way;
    op.boneval = boneval;
    SendRequest(op);
}

// Way codes for a claim: 1 win, 2 kong, 3 pong, 0 pass.
void SendGrab(int way) {
    responseUserGrab grab;
    grab.way = way;
    SendRequest(grab);
}

void Hide(const Handle<GameObject>& h) {
    if (GameObject* o = h.get()) o->SetActive(false);
}

}  // namespace

ClickUIAction* ClickUIAction::InScene() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (GameObject* root : engine->Roots()) {
        if (!root->activeInHierarchy()) continue;
        if (ClickUIAction* c = root->GetComponentInChildren<ClickUIAction>()) return c;
    }
    return nullptr;
}

void ClickUIAction::HuSelf() {
    if (!TakeLock()) return;
    SendSelf(1, 0);
}

void ClickUIAction::GangSelf() {
    if (!TakeLock()) return;
    const std::string anbone = OnlineGameInfo::anbone.get();
    if (anbone.find('=') != std::string::npos) {
        std::vector<std::string> parts = tiles::Split(anbone, '=', false);
        // With several candidates nothing is sent from here; the choice buttons answer through
        // GangSelfSelect.
        if (parts.size() != 1) return;
        SendSelf(2, tiles::ParseInt(parts[0]).value_or(0));
    } else {
        SendSelf(2, tiles::ParseInt(anbone).value_or(0));
    }
}

void ClickUIAction::GangSelfSelect() {
    if (!TakeLock()) return;
    // The choice button's object name is its tile code, so "17" sends 17; a name that does not
    // parse sends 0.
    const std::string name = gameObject() ? gameObject()->name() : std::string();
    SendSelf(2, tiles::ParseInt(name).value_or(0));
}

void ClickUIAction::GiveUpSelf() {
    if (!TakeLock()) return;
    UIManager* m = UIManager::_instance;
    std::vector<std::string> candidates = tiles::Split(OnlineGameInfo::anbone.get(), '=', false);
    // Two or more candidates only show the choices again and hide the kong button; no pass is sent
    // in that case.
    if (candidates.size() >= 2) {
        // Passing on a kong with several choices brings the choices back.
        if (m) {
            m->ShowAnGangChoices();
            Hide(m->fetchAngangBtn);
        }
        return;
    }
    SendSelf(0, 0);
    if (m) m->HideFetchBtn();
}

void ClickUIAction::HuOther() {
    if (!TakeLock()) return;
    SendGrab(1);
}

void ClickUIAction::GangOther() {
    if (!TakeLock()) return;
    SendGrab(2);
}

void ClickUIAction::PengOther() {
    if (!TakeLock()) return;
    SendGrab(3);
}

void ClickUIAction::GiveUpOther() {
    if (!TakeLock()) return;
    SendGrab(0);
    if (UIManager* m = UIManager::_instance) m->HideGrabOper();
}

void ClickUIAction::ResponseTing() { SendRequest(responseTing{}); }

}  // namespace mj
