// The draw, claim and ting buttons of the table controller.
#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "table/base/set_an_gang_image_value.h"
#include "table/base/tile_util.h"
#include "table/controller/click_ui_action.h"
#include "table/controller/ui_manager.h"
#include "table/seats/player_node.h"
#include "table/seats/player_ui_item.h"

namespace mj {

namespace {

void SetActive(const Handle<GameObject>& h, bool active) {
    if (GameObject* o = h.get()) o->SetActive(active);
}

// Whether the own plate's ting icon is shown; nothing when the plate has none.
std::optional<bool> OwnTingIconShown(const UIManager& m) {
    if (m.nodeList.empty()) return std::nullopt;
    PlayerNode* own = m.nodeList[0].get();
    if (!own) return std::nullopt;
    GameObject* root = tiles::ChildNamed(own->gameObject(), "ui_root");
    GameObject* plate = tiles::FirstChild(root);
    GameObject* icon = plate ? plate->Find("tingIcon") : nullptr;
    if (!icon) {
        if (PlayerUIItem* item = plate ? plate->GetComponent<PlayerUIItem>() : nullptr) icon = item->tingIcon.get();
    }
    if (!icon) return std::nullopt;
    return icon->activeSelf();
}

}  // namespace

static std::vector<std::string> AnGangCandidates() { return tiles::Split(OnlineGameInfo::anbone.get(), '=', false); }

void UIManager::ShowAnGangChoices() {
    std::vector<std::string> candidates = AnGangCandidates();
    if (candidates.size() >= 2) {
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            if (k >= anGangSelects.size()) {
                Log::Warning("more concealed-kong choices than buttons: " + std::to_string(candidates.size()));
                break;
            }
            GameObject* button = anGangSelects[k].get();
            if (!button) continue;
            button->SetActive(true);
            if (SetAnGangImageValue* face = button->GetComponent<SetAnGangImageValue>()) {
                face->SetChildrenValue(candidates[k]);
            }
            button->SetName(candidates[k]);
        }
        SetActive(fetchAngangBtn, false);
    } else {
        SetActive(fetchAngangBtn, true);
    }
    SetActive(fetchGiveupBtn, true);
}

void UIManager::OnUserFetch(const ShowUserFetchCanOper& f) {
    if (f.hu) {
        SetActive(fetchHuBtn, true);
        SetActive(fetchGiveupBtn, true);
    } else {
        SetActive(fetchHuBtn, false);
    }
    if (f.angang) ShowAnGangChoices();
    else SetActive(fetchAngangBtn, false);
    if (ConstInfo::autoOut.load()) {
        if (TestLoom* loom = TestLoom::_instance) {
            responeUserOutBone out;
            out.boneVal = f.boneVal;
            loom->SocketSendMessage(wire::Line(out));
        }
    }
}

void UIManager::ShowGrabOper(const ShowUserGrabCanOper& g) {
    if (g.peng) {
        std::optional<bool> ting = OwnTingIconShown(*this);
        // A player who declared ting may not pung.
        SetActive(pengBtn, !ting.has_value() || !*ting);
        SetActive(giveUpBtn, true);
    } else {
        SetActive(pengBtn, false);
    }
    if (g.hu) {
        SetActive(huBtn, true);
        SetActive(giveUpBtn, true);
        HideTingBtn();
    } else {
        SetActive(huBtn, false);
    }
    if (g.gang) {
        SetActive(gangBtn, true);
        SetActive(giveUpBtn, true);
    } else {
        SetActive(gangBtn, false);
    }
    if (ConstInfo::autoOut.load()) {
        if (ClickUIAction* click = ClickUIAction::InScene()) {
            click->GiveUpOther();
        } else if (TestLoom* loom = TestLoom::_instance) {
            int way = g.hu ? 1 : g.gang ? 2 : g.peng ? 3 : 0;
            if (way != 0) {
                responseUserGrab grab;
                grab.way = way;
                loom->SocketSendMessage(wire::Line(grab));
            }
        }
    }
}

void UIManager::ShowGrabOperRelogin(const ShowUserGrabCanOper& g, int currentBone) {
    if (currentBone != 0) {
        SetActive(pengBtn, g.peng);
        SetActive(huBtn, g.hu);
        SetActive(gangBtn, g.gang);
        if (g.peng || g.hu || g.gang) SetActive(giveUpBtn, true);
    } else {
        if (g.hu) {
            SetActive(fetchHuBtn, true);
            SetActive(fetchGiveupBtn, true);
            HideTingBtn();
        } else {
            SetActive(fetchHuBtn, false);
        }
        if (g.gang) ShowAnGangChoices();
        else SetActive(fetchAngangBtn, false);
    }
    if (!OnlineGameInfo::anbone.get().empty()) ShowAnGangChoices();
}

void UIManager::HideFetchBtn() {
    SetActive(fetchHuBtn, false);
    SetActive(fetchAngangBtn, false);
    SetActive(fetchGiveupBtn, false);
    for (const Handle<GameObject>& b : anGangSelects) SetActive(b, false);
}

void UIManager::HideGrabOper() {
    SetActive(pengBtn, false);
    SetActive(gangBtn, false);
    SetActive(huBtn, false);
    SetActive(giveUpBtn, false);
}

void UIManager::ShowTingBtn() {
    SetActive(tingBtn, true);
    SetActive(tingCancelBtn, true);
}

void UIManager::HideTingBtn() {
    SetActive(tingBtn, false);
    SetActive(tingCancelBtn, false);
}

void UIManager::ShowSkyHu() {
    SetActive(fetchHuBtn, true);
    SetActive(fetchGiveupBtn, true);
}

void UIManager::StartShowGang() {
    // The dealer's kong offers the same choice as a drawn kong, so the
    // button pressed always names the tile.
    ShowAnGangChoices();
}

}  // namespace mj
