/*
 * Builds the lobby's account dialogs as object trees and connects them to the components that run
 * them. A dialog builder gets a box from Dialog, fills it with widgets, stores handles to those
 * widgets in the component's fields and binds the buttons to its methods by name. It returns the
 * covering panel, still hidden, for the caller to open. AttachPersonalPanel differs in that it
 * extends a panel that already exists. Toast messages share one parent and template from
 * BuildAccountToasts, which the personal panel and the real-name form look up by the name "toast".
 */
#include "lobby/account/account_panels_view.h"

#include <memory>
#include <string>
#include <vector>

#include "lobby/account/account_widgets.h"
#include "lobby/account/activity_pictures.h"
#include "lobby/account/eth_credit_service.h"
#include "lobby/account/personal_panel.h"
#include "lobby/account/que_wang_bang_init.h"
#include "lobby/account/rank_player_item.h"
#include "lobby/account/true_name_msg.h"
#include "lobby/widgets/lobby_toast.h"
#include "lobby/widgets/lobby_widgets.h"
#include "platform/core/engine.h"
#include "platform/render/painter.h"
#include "platform/data/resources.h"
#include "platform/ui/ui_builder.h"

namespace mj {
namespace {

using namespace account_ui;
using ui::Make;

void PopIn(GameObject* box) { box->AddComponent<PanelAni>(); }

// A caption over a value in a small tile.
Text* StatTile(const std::string& name, GameObject* parent, Vec2 at, const std::string& caption) {
    // The tile gets the suffix "Tile" so that the plain name belongs to the value text, which is
    // what the caller receives. The value reads "-" until a component writes to it.
    GameObject* tile = Tinted(name + "Tile", parent, at, {170, 92}, Color{0, 0, 0, 0.22f})->gameObject();
    Label("caption", tile, {0, 22}, {160, 30}, caption, TS::kSmall, kHint);
    return Label(name, tile, {0, -14}, {160, 48}, "-", TS::kNumber, kGold, true);
}

// `place` runs from 1 to 3 and indexes kPlaces directly, so unlike Medal this helper does not
// clamp it.
Text* PrizeBlock(const std::string& name, GameObject* parent, Vec2 at, int place) {
    GameObject* block = Tinted(name + "Block", parent, at, {250, 170}, Color{0, 0, 0, 0.22f})->gameObject();
    ui::Picture("medal", block, {-70, 44}, {56, 56}, Medal(place), Image::Type::Simple, false);
    static const char* kPlaces[] = {"第一名", "第二名", "第三名"};
    Label("place", block, {20, 44}, {120, 34}, kPlaces[place - 1], TS::kBody, kBody, true, TextAnchor::MiddleLeft);
    GameObject* line = Make("prizeLine", block, {0, -30}, {230, 56});
    // The number is right-aligned up to x 20 (-40 + 60) and the unit starts at x 25 (70 - 45), so
    // the two stay 5 units apart however many digits the number has.
    Text* value = Label(name, line, {-40, 0}, {120, 56}, "-", TS::kNumber, kGold, true, TextAnchor::MiddleRight);
    Label("unit", line, {70, 0}, {90, 40}, "张房卡", TS::kSmall, kBody, false, TextAnchor::MiddleLeft);
    return value;
}

// `slot` counts from 0 while the printed page number counts from 1. There are ten tips, so
// TUTimageSwitch::kPages must not exceed ten unless tips are added here.
std::shared_ptr<Sprite> TutorialPage(int slot) {
    static const char* kTips[] = {"创建房间：选择人数、局数和玩法", "加入房间：输入四位房间号",
                                  "摸牌后点两下出牌，或把牌拖上去", "碰、杠、胡按钮会在可以时出现",
                                  "听牌后手牌变暗，自动摸打",     "每局结束看结算，满局看总成绩",
                                  "战绩里可以回放每一局",         "俱乐部里找亲友圈的房间",
                                  "个人信息里查看推荐人和实名认证", "祝您游戏愉快！"};
    auto t = std::make_shared<Texture>(800, 420);
    Painter p(*t);
    p.FillRoundRect(0, 0, 800, 420, 18, Color::Rgb(0x24343C));
    p.DrawTextFit("第" + std::to_string(slot + 1) + "页", 400, 120, 600, 90, kGold, true);
    p.DrawTextFit(kTips[slot], 400, 250, 700, 60, kIvory, false);
    return Sprite::FromTexture("tutorial/" + std::to_string(slot), t);
}

std::shared_ptr<Texture> ActivityPlaceholder() {
    // The size equals the 800x400 "activityImage" it fills, so the text is shown unscaled.
    auto t = std::make_shared<Texture>(800, 400);
    Painter p(*t);
    p.FillRoundRect(0, 0, 800, 400, 18, Color::Rgb(0x24343C));
    p.DrawTextFit("精彩活动", 400, 170, 600, 80, kGold, true);
    p.DrawTextFit("活动内容正在加载…", 400, 250, 600, 44, kHint, false);
    return t;
}

}  // namespace

GameObject* BuildAccountToasts(GameObject* canvas) {
    GameObject* root = Make("accountToasts", canvas, {0, 0}, {1280, 720});
    // The name is a contract: the other builders find the template with Find("toast") under this
    // root.
    MakeToastTemplate("toast", root);
    return root;
}

// ---- rank board ----

GameObject* BuildRankBoard(GameObject* canvas, RawImage* lobbyHead) {
    BatchScope batch;
    GameObject* box = Dialog("queWangBangPanel", canvas, "雀王榜", {1060, 620});
    GameObject* panel = PanelOf(box);
    PopIn(box);
    // The component lives on its own object beside the panel, so closing the panel does not
    // deactivate the object that has to open it again.
    auto* board = Make("QueWangBangInit", canvas, {0, 0}, {1, 1})->AddComponent<QueWangBangInit>();
    board->boardPanel = Handle<GameObject>(panel);

    // Overview.
    GameObject* overview = Make("overview", box, {0, -30}, {1040, 560});
    board->head = Handle<RawImage>(MakeHead("head", overview, {-420, 196}, 84));
    // This is the lobby's own head picture, passed in by the caller and only referenced here;
    // `head` above is the board's separate copy.
    board->headMain = Handle<RawImage>(lobbyHead);
    board->daySelfText = Handle<Text>(StatTile("daySelfText", overview, {-250, 196}, "今日排名"));
    board->weekSelfText = Handle<Text>(StatTile("weekSelfText", overview, {-60, 196}, "本周排名"));
    board->moonSelfText = Handle<Text>(StatTile("moonSelfText", overview, {130, 196}, "本月排名"));
    board->yearSelfText = Handle<Text>(StatTile("yearSelfText", overview, {320, 196}, "年度排名"));

    GameObject* tabs = Make("tabs", overview, {0, 100}, {900, 56});
    auto* group = tabs->AddComponent<ToggleGroup>();
    const char* kTabs[] = {"日榜", "周榜", "月榜", "年榜"};
    // The loop index is also the period number handed to SelectPanel: 0 day, 1 week, 2 month, 3
    // year. The tabs sit at x -330, -110, 110 and 330.
    for (int i = 0; i < 4; ++i) {
        Toggle* tab = MakeToggle("tab" + std::to_string(i), tabs, {-330.0f + 220.0f * i, 0}, 160, kTabs[i], i == 0);
        tab->SetGroup(group);
        Handle<QueWangBangInit> h(board);
        // The listener is added after the tab has its state and group, so building the board
        // cannot trigger SelectPanel. The tab that is switched off reports a change too, hence the
        // test of `on`; the handle yields null once the board is gone.
        tab->onValueChanged.AddListener([h, i](bool on) {
            if (QueWangBangInit* b = h.get(); b && on) b->SelectPanel(i);
        });
    }

    GameObject* prizes = Make("prizes", overview, {0, -24}, {900, 170});
    board->cardsFirst = Handle<Text>(PrizeBlock("cardsFirst", prizes, {-290, 0}, 1));
    board->cardSecond = Handle<Text>(PrizeBlock("cardSecond", prizes, {0, 0}, 2));
    board->cardThree = Handle<Text>(PrizeBlock("cardThree", prizes, {290, 0}, 3));
    // Lies on the same spot as the prize row (centre y -24, height 170), so showing both would
    // overlap them. It starts hidden because the day tab is the one selected first.
    GameObject* year = Tinted("yearAward", overview, {0, -24}, {880, 170}, Color::Rgb(0x2A3B44))->gameObject();
    // Lets the card take the clicks that land on it.
    year->GetComponent<Image>()->raycastTarget = true;
    ui::Picture("trophy", year, {-300, 0}, {96, 96}, Medal(1), Image::Type::Simple, false);
    Label("yearText", year, {60, 16}, {620, 44}, "年度总冠军大奖", TS::kTitle, kGold, true);
    Label("yearHint", year, {60, -30}, {620, 34}, "年度奖品以活动公告为准", TS::kSmall, kHint);
    year->SetActive(false);
    board->yearAward = Handle<GameObject>(year);

    Text* rule = Label("awardRuleText", overview, {0, -168}, {900, 96}, "奖励规则加载中…", TS::kSmall, kHint, false,
                       TextAnchor::UpperLeft);
    board->awardRuleText = Handle<Text>(rule);
    Button* moreButton = MakeButton("btnMore", overview, {0, -244}, {260, 56}, "查看排行榜");
    Handle<QueWangBangInit> hb(board);
    OnClick(moreButton, [hb] {
        if (QueWangBangInit* b = hb.get()) {
            b->SelectPanel(b->Index);  // the list's prize copies follow the selected period
            b->ShowPanel(b->Index);
        }
    });

    // Top list.
    GameObject* top = Make("topList", box, {0, -30}, {1040, 560});
    GameObject* prizeRow = Make("prizeRow", top, {0, 224}, {960, 40});
    Text* more[3];
    const char* kMore[] = {"MorePricesFirst", "MorePricesSecond", "MorePricesThree"};
    // Each prize takes 300 units: medal, number, unit. For the first one the number ends at x -290
    // and the unit starts at -285; the second repeats this 300 further right.
    for (int i = 0; i < 3; ++i) {
        ui::Picture("medal" + std::to_string(i), prizeRow, {-400.0f + 300.0f * i, 0}, {40, 40}, Medal(i + 1),
                    Image::Type::Simple, false);
        more[i] = Label(kMore[i], prizeRow, {-330.0f + 300.0f * i, 0}, {80, 40}, "", TS::kBody, kGold, true,
                        TextAnchor::MiddleRight);
        Label("unit" + std::to_string(i), prizeRow, {-230.0f + 300.0f * i, 0}, {110, 40}, "张房卡", TS::kSmall, kBody,
              false, TextAnchor::MiddleLeft);
    }
    board->MorePricesFirst = Handle<Text>(more[0]);
    board->MorePricesSecond = Handle<Text>(more[1]);
    board->MorePricesThree = Handle<Text>(more[2]);
    // One list serves all four periods. The cell size 940x64 has to agree with the row template
    // below.
    GameObject* content = MakeList("rankList", top, {0, -10}, {960, 400}, {940, 64});
    board->dayRankRoot = Handle<GameObject>(content);
    Bind(MakeButton("btnBack", top, {0, -246}, {220, 52}, "返回", Look::Blue), board, "ShowOverview");
    top->SetActive(false);
    // The order matters to code that indexes this list: 0 is the overview, 1 the top list. The
    // initial active states match it, with only the overview showing.
    board->rankPanels = {Handle<GameObject>(overview), Handle<GameObject>(top)};

    // Row template.
    GameObject* row = Tinted("rankItem", panel, {0, 0}, {940, 64}, Color{1, 1, 1, 0.07f})->gameObject();
    auto* item = row->AddComponent<RankPlayerItem>();
    // Index 0 holds the medal of first place, so a rank has to be reduced by one before it is used
    // here.
    for (int i = 0; i < 3; ++i) item->rankTopSprites[static_cast<std::size_t>(i)] = Medal(i + 1);
    // The medal and the rank number share the place at x -420. The picture starts without a sprite
    // and the text empty, to be filled for each row.
    item->rankImage = Handle<Image>(ui::Picture("rankImage", row, {-420, 0}, {56, 56}, nullptr, Image::Type::Simple, false));
    item->rankText = Handle<Text>(Label("rankText", row, {-420, 0}, {70, 56}, "", TS::kBody, kIvory, true));
    GameObject* headFrame = Make("headSlot", row, {-340, 0}, {52, 52});
    auto* head = Make("head", headFrame, {0, 0}, {52, 52})->AddComponent<RawImage>();
    if (auto logo = Resources::LoadSprite("tlogo")) head->SetTexture(logo->texture);  // until the picture arrives
    head->raycastTarget = false;
    item->head = Handle<RawImage>(head);
    item->uname = Handle<Text>(Label("uname", row, {-120, 0}, {360, 56}, "", TS::kBody, kBody, false, TextAnchor::MiddleLeft));
    item->sum = Handle<Text>(Label("sum", row, {340, 0}, {200, 56}, "", TS::kBody, kGold, true, TextAnchor::MiddleRight));
    row->SetActive(false);
    board->rankItemPrefab = Handle<GameObject>(row);
    return panel;
}

// ---- personal panel ----

void AttachPersonalPanel(GameObject* personalPanel, GameObject* toasts) {
    // Run this once per panel: a second call would add another component and strip and lift the
    // box again.
    if (!personalPanel) return;
    BatchScope batch;
    GameObject* box = personalPanel->Find("box");
    // A panel without a "box" child is treated as the box itself.
    if (!box) box = personalPanel;
    auto* pp = personalPanel->AddComponent<PersonalPanel>();
    // A label that is missing, or has no Text, gives an empty handle instead of stopping the
    // set-up, so the lobby's panel may lack some of these names.
    auto text = [box](const char* name) -> Handle<Text> {
        GameObject* o = box->FindDeep(name);
        return Handle<Text>(o ? o->GetComponent<Text>() : nullptr);
    };
    pp->nickName = text("nameTxt");
    pp->uid = text("idTxt");
    pp->ip = text("ipTxt");
    pp->agentID = text("reportID");
    if (GameObject* h = box->FindDeep("headIcon")) pp->head = Handle<RawImage>(h->GetComponent<RawImage>());
    // The template is looked up right away, so it must already exist under `toasts`. With null
    // toasts both handles stay empty.
    if (toasts) {
        pp->uiroot = Handle<GameObject>(toasts);
        pp->toastTemplate = Handle<GameObject>(toasts->Find("toast"));
    }

    // The actions under the box; the box moves up to make room.
    const float stripH = 100;
    Vec2 size = box->size();
    Vec3 p = box->localPosition();
    // Box, a gap of 12 and strip together stay centred where the box was. A box 500 high at y 0
    // moves to 56 and ends at -194; the strip's centre is 56 - 250 - 12 - 50 = -256, so it spans
    // -206 to -306, and the box's top is at 306.
    p.y += stripH / 2 + 6;
    box->SetLocalPosition(p);
    float stripY = p.y - size.y / 2 - 12 - stripH / 2;
    GameObject* strip =
        ui::Picture("accountActions", personalPanel, {p.x, stripY}, {size.x, stripH}, ui::BoxSprite(), Image::Type::Sliced, false)
            ->gameObject();
    strip->GetComponent<Image>()->raycastTarget = true;
    // Leaves 30 units at either end and shares the rest among four buttons. With a box 700 wide, w
    // is 160, the centres are -240, -80, 80 and 240, and each button is 148 wide, which leaves
    // gaps of 12.
    float w = (size.x - 60) / 4;
    const char* kNames[] = {"btnAgentInfo", "btnUnbind", "btnVerify", "btnZhuxiao"};
    const char* kLabels[] = {"推荐人信息", "解除绑定", "实名查询", "注销账号"};
    // The three arrays are read by the same index, so keep them in step. The methods are bound as
    // strings: a method renamed in PersonalPanel is not caught by the compiler here, and the
    // spelling has to match exactly.
    const char* kMethods[] = {"ShowePanel", "ResetAgentZero", "VerifyMsg", "ZhuxiaoAccount"};
    for (int i = 0; i < 4; ++i) {
        Button* b = MakeButton(kNames[i], strip, {-size.x / 2 + 30 + w * (i + 0.5f), 12}, {w - 12, 52}, kLabels[i],
                               i == 3 ? Look::Red : Look::Blue, TS::kSmall);
        Bind(b, pp, kMethods[i]);
        // Only the real-name button is handed over as an object, which lets the component show or
        // hide it; the index follows kNames.
        if (i == 2) pp->btnVerify = Handle<GameObject>(b->gameObject());
    }
    pp->txtemail = Handle<Text>(Label("txtemail", strip, {0, -32}, {size.x - 40, 28}, "", TS::kSmall, kHint));

    // Agent contact.
    GameObject* agent = Dialog("agentPanel", personalPanel, "推荐人信息", {560, 340});
    PopIn(agent);
    const char* kRows[] = {"name", "phone", "weixin"};
    const char* kCaptions[] = {"姓名", "电话", "微信"};
    for (int i = 0; i < 3; ++i) {
        float y = 60.0f - 60.0f * i;
        Label(std::string(kRows[i]) + "Caption", agent, {-150, y}, {100, 40}, kCaptions[i], TS::kBody, kHint, false,
              TextAnchor::MiddleRight);
        // No handles to these values are stored. They are reached by their object names "name",
        // "phone" and "weixin", which therefore must not change on their own.
        Label(kRows[i], agent, {70, y}, {300, 40}, "", TS::kBody, kBody, true, TextAnchor::MiddleLeft);
    }
    pp->panel = Handle<GameObject>(PanelOf(agent));

    // The cancellation asks first.
    GameObject* ask = Dialog("zhuxiaoConfirm", personalPanel, "注销账号", {600, 340});
    PopIn(ask);
    Label("text", ask, {0, 30}, {520, 110}, "注销后账号和房卡将无法恢复。\n确定要注销账号吗？", TS::kBody, kBody);
    // The red button calls a different method from the strip's "btnZhuxiao", so the request and
    // its confirmation stay two separate steps.
    Bind(MakeButton("btnConfirm", ask, {-130, -110}, {220, 60}, "确定注销", Look::Red), pp, "ConfirmZhuxiao");
    Bind(MakeButton("btnCancel", ask, {130, -110}, {220, 60}, "取消"), pp, "CancelZhuxiao");
    pp->confirmPanel = Handle<GameObject>(PanelOf(ask));
}

// ---- real name ----

GameObject* BuildTrueNamePanel(GameObject* canvas, GameObject* toasts) {
    BatchScope batch;
    GameObject* box = Dialog("trueNamePanel", canvas, "实名认证", {760, 560});
    GameObject* panel = PanelOf(box);
    PopIn(box);
    // Here the component sits on the panel itself, so it becomes active and inactive together with
    // the form.
    auto* form = panel->AddComponent<TrueNameMsg>();
    Label("hint", box, {0, 190}, {680, 36}, "根据国家规定，游戏需要实名认证；首次认证奖励3张房卡。", TS::kSmall, kHint);
    // The limits fit the account checks: 18 characters for the resident id and 11 for the mobile
    // number. The id field is alphanumeric because its last character may be X.
    const FormField kFields[] = {
        {"iname", "姓名", "请输入真实姓名", InputField::ContentType::Standard, 16},
        {"idcard", "身份证", "18位身份证号码", InputField::ContentType::Alphanumeric, 18},
        {"iphone", "手机号", "11位手机号码", InputField::ContentType::IntegerNumber, 11},
        {"tuijianma", "推荐码", "选填", InputField::ContentType::IntegerNumber, 12},
    };
    std::vector<InputField*> inputs = FormRows(box, {-250, 120, 60, {440, 58}, 118, 74}, kFields);
    // FormRows returns the inputs in the order of kFields, so moving a row there means changing
    // these indexes too.
    form->iname = Handle<InputField>(inputs[0]);
    form->idcard = Handle<InputField>(inputs[1]);
    form->iphone = Handle<InputField>(inputs[2]);
    form->tuijianma = Handle<InputField>(inputs[3]);
    Bind(MakeButton("btnSend", box, {0, -210}, {280, 64}, "提交认证"), form, "SendMSg");
    if (toasts) {
        form->uiroot = Handle<GameObject>(toasts);
        form->toastTemplate = Handle<GameObject>(toasts->Find("toast"));
    }
    return panel;
}

// ---- credit ----

GameObject* BuildCreditPanel(GameObject* canvas) {
    BatchScope batch;
    GameObject* box = Dialog("creditPanel", canvas, "我的信用分", {640, 420});
    GameObject* panel = PanelOf(box);
    PopIn(box);
    // Kept outside the panel, as on the rank board, so the service's object stays active while the
    // dialog is closed.
    auto* credit = Make("ETHCreditService", canvas, {0, 0}, {1, 1})->AddComponent<ETHCreditService>();
    credit->panel = Handle<GameObject>(panel);
    credit->CreditText = Handle<Text>(StatTile("CreditText", box, {-190, 60}, "信用分"));
    credit->TotalText = Handle<Text>(StatTile("TotalText", box, {0, 60}, "总额"));
    credit->LeftText = Handle<Text>(StatTile("LeftText", box, {190, 60}, "剩余"));
    credit->MessageText = Handle<Text>(Label("MessageText", box, {0, -50}, {560, 40}, "", TS::kBody, kGold));
    Bind(MakeButton("btnRefresh", box, {-120, -140}, {200, 60}, "刷新", Look::Blue), credit, "DealQueryETH");
    // This button closes through the service's method, whereas the cross in the title bar hides
    // the panel directly without telling the service.
    Bind(MakeButton("btnOk", box, {120, -140}, {200, 60}, "知道了"), credit, "ClosePanel");
    return panel;
}

// ---- activity and notices ----

GameObject* BuildActivityPanel(GameObject* canvas) {
    BatchScope batch;
    GameObject* box = Dialog("activityPanel", canvas, "活动与公告", {1060, 620});
    GameObject* panel = PanelOf(box);
    PopIn(box);
    auto* sw = panel->AddComponent<SwitchActive>();
    GameObject* side = Tinted("side", box, {-430, -30}, {180, 520}, Color{0, 0, 0, 0.2f})->gameObject();
    // The argument travels as text: "1" selects the activity side and "0" the notice side, the
    // same values the toggle below passes as integers.
    Bind(MakeButton("btnActive", side, {0, 180}, {150, 60}, "活动"), sw, "SwitchIsOn", "1");
    Bind(MakeButton("btnNotice", side, {0, 100}, {150, 60}, "公告", Look::Blue), sw, "SwitchIsOn", "0");
    Toggle* which = MakeToggle("activeOrNotice", side, {0, -210}, 160, "活动页", true);
    Handle<SwitchActive> hs(sw);
    // Captures a handle and not `sw`, so a change reported after the component is destroyed does
    // nothing.
    which->onValueChanged.AddListener([hs](bool on) {
        if (SwitchActive* s = hs.get()) s->SwitchIsOn(on ? 1 : 0);
    });
    sw->ActiveOrNotice = Handle<Toggle>(which);

    GameObject* active = Make("LeftActive", box, {90, -30}, {840, 520});
    auto* picture = Make("activityImage", active, {0, 30}, {800, 400})->AddComponent<RawImage>();
    picture->SetTexture(ActivityPlaceholder());  // until the server's picture arrives
    picture->raycastTarget = false;
    auto* activity = active->AddComponent<ActivityPanel>();
    activity->image = Handle<RawImage>(picture);
    active->AddComponent<QRSetScript>();  // the screen as "b.png" when the side first shows
    GameObject* activeTabs = Make("tabs", active, {-200, -220}, {400, 52});
    auto* ag = activeTabs->AddComponent<ToggleGroup>();
    const char* kActiveTabs[] = {"本期活动", "邀请有礼"};
    for (int i = 0; i < 2; ++i) {
        Toggle* t = MakeToggle("activeTab" + std::to_string(i), activeTabs, {-90.0f + 190.0f * i, 0}, 170, kActiveTabs[i], i == 0);
        t->SetGroup(ag);
        // The position in the list is the tab's index, so tabs have to be appended from left to
        // right.
        sw->ActiveToggleGroup.push_back(Handle<Toggle>(t));
    }

    GameObject* notice = Make("LeftNotice", box, {90, -30}, {840, 520});
    GameObject* paper = Tinted("paper", notice, {0, 30}, {800, 400}, Color{0, 0, 0, 0.2f})->gameObject();
    Label("noticeText", paper, {0, 0}, {740, 360}, "文明游戏，拒绝赌博。\n房卡问题请联系客服。\n每周活动以公告为准。",
          TS::kBody, kBody, false, TextAnchor::UpperLeft);
    GameObject* noticeTabs = Make("tabs", notice, {-200, -220}, {400, 52});
    auto* ng = noticeTabs->AddComponent<ToggleGroup>();
    const char* kNoticeTabs[] = {"系统公告", "更新说明"};
    for (int i = 0; i < 2; ++i) {
        Toggle* t = MakeToggle("noticeTab" + std::to_string(i), noticeTabs, {-90.0f + 190.0f * i, 0}, 170, kNoticeTabs[i], i == 0);
        t->SetGroup(ng);
        sw->NoticeToggleGroup.push_back(Handle<Toggle>(t));
    }
    // Matches the toggle, which starts on for the activity side; changing one initial state
    // without the other would show the wrong page.
    notice->SetActive(false);
    sw->LeftActive = Handle<GameObject>(active);
    sw->LeftNotice = Handle<GameObject>(notice);
    return panel;
}

// ---- tutorial ----

GameObject* BuildTutorialPanel(GameObject* canvas) {
    BatchScope batch;
    GameObject* box = Dialog("tutorialPanel", canvas, "新手教程", {960, 640});
    GameObject* panel = PanelOf(box);
    PopIn(box);
    // Two tabs: the pages and the rules.
    GameObject* tabs = Make("tabs", box, {0, 220}, {600, 52});
    auto* group = tabs->AddComponent<ToggleGroup>();
    // The initial states agree with the pages being visible and the rules hidden further down.
    Toggle* pagesTab = MakeToggle("pagesTab", tabs, {-120, 0}, 200, "图文教程", true);
    Toggle* rulesTab = MakeToggle("rulesTab", tabs, {120, 0}, 200, "规则说明", false);
    pagesTab->SetGroup(group);
    rulesTab->SetGroup(group);

    GameObject* pages = Make("pages", box, {0, -60}, {900, 500});
    auto* tut = panel->AddComponent<TUTimageSwitch>();
    // The pages are all painted here, once, so turning a page later only has to swap sprites.
    for (int i = 0; i < TUTimageSwitch::kPages; ++i) tut->sprites[static_cast<std::size_t>(i)] = TutorialPage(i);
    Image* image = ui::Picture("tutImage", pages, {0, 30}, {760, 380}, tut->sprites[0], Image::Type::Simple, false);
    tut->tutImage = Handle<Image>(image);
    Bind(MakeButton("btnBack", pages, {-160, -210}, {220, 56}, "上一页", Look::Blue), tut, "GoBack");
    Bind(MakeButton("btnForward", pages, {160, -210}, {220, 56}, "下一页"), tut, "GoForward");

    GameObject* rules = Make("rules", box, {0, -60}, {900, 500});
    Label("rulesText", rules, {0, 20}, {800, 420},
          "推倒胡：自摸或点炮胡牌，可碰可杠。\n买嘴：开局前选择买嘴，胡牌按嘴数加分。\n一二四：胡牌时按番数计一、二、四分。\n小花、小包子：花牌与包子另计。",
          TS::kBody, kBody, false, TextAnchor::UpperLeft);
    rules->SetActive(false);

    auto* area = panel->AddComponent<SwitchAreaToggle>();
    area->referToggle = Handle<Toggle>(pagesTab);
    // The first list holds what belongs to the "pagesTab" side and the second what belongs to the
    // rules side.
    area->localGame = {Handle<GameObject>(pages)};
    area->sportsGame = {Handle<GameObject>(rules)};
    Handle<SwitchAreaToggle> ha(area);
    // Listening to one tab is enough: the two share a group, so choosing the rules switches this
    // tab off. For that reason the bool is ignored and both directions call SelectToggle, unlike
    // the rank board's tabs.
    pagesTab->onValueChanged.AddListener([ha](bool) {
        if (SwitchAreaToggle* s = ha.get()) s->SelectToggle();
    });
    return panel;
}

// ---- quit ----

GameObject* BuildQuitPanel(GameObject* canvas) {
    BatchScope batch;
    GameObject* box = Dialog("quitPanel", canvas, "退出游戏", {600, 320});
    GameObject* panel = PanelOf(box);
    PopIn(box);
    Label("text", box, {0, 24}, {520, 80}, "确定要退出游戏吗？", TS::kBody, kBody);
    // The component's object "QuitPanel" and the dialog "quitPanel" differ only in the case of one
    // letter, which matters when looking them up by name.
    auto* quit = Make("QuitPanel", canvas, {0, 0}, {1, 1})->AddComponent<QuitPanel>();
    quit->quitPanel = Handle<GameObject>(panel);
    Bind(MakeButton("btnQuit", box, {-130, -100}, {220, 60}, "退出", Look::Red), quit, "QuitApp");
    Bind(MakeButton("btnStay", box, {130, -100}, {220, 60}, "取消"), quit, "CloseQuitpanel");
    return panel;
}

}  // namespace mj
