#include "device/account/account_device_view.h"

#include <optional>
#include <string>
#include <vector>

#include "device/account/regiest_panel.h"
#include "device/account/shop_panel.h"
#include "device/bridge/we_chat_plugins.h"
#include "device/support/feedback_upload.h"
#include "device/support/log_file_helper.h"
#include "lobby/account/account_panels_view.h"
#include "lobby/account/account_widgets.h"
#include "lobby/account/eth_credit_service.h"
#include "lobby/account/que_wang_bang_init.h"
#include "lobby/account/true_name_msg.h"
#include "lobby/widgets/lobby_widgets.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_builder.h"

namespace mj {
namespace {

using namespace account_ui;
using ui::Make;

// Shows `panel` over everything built before it.
void OpenOnClick(Button* button, GameObject* panel) {
    Handle<GameObject> h(panel);
    OnClick(button, [h] {
        if (GameObject* p = h.get()) {
            p->SetAsLastSibling();
            p->SetActive(true);
        }
    });
}

Text* Caption(GameObject* box, const std::string& name, float x, float y, const std::string& text) {
    return Label(name + "Caption", box, {x, y}, {150, 44}, text, TS::kBody, kBody, false, TextAnchor::MiddleRight);
}

// The multi-line "tousuText" of a message form: the input takes `limit` characters
// and its filter keeps the text to `filterLen` (unset: the filter's own length).
InputField* TextBox(GameObject* box, Vec2 at, Vec2 size, const std::string& hint, int limit,
                    std::optional<int> filterLen) {
    InputField* text = MakeInput("tousuText", box, at, size, hint, InputField::ContentType::Standard, limit);
    text->lineType = InputField::LineType::MultiLineNewline;
    if (GameObject* t = text->gameObject()->Find("Text")) t->GetComponent<Text>()->SetAlignment(TextAnchor::UpperLeft);
    auto* filter = text->gameObject()->AddComponent<LimiteTextCharLen>();
    filter->mtext = Handle<InputField>(text);
    if (filterLen) filter->maxLen = *filterLen;
    text->onEndEdit.AddPersistentCall(filter, "OnEndInput");
    text->onValueChanged.AddPersistentCall(filter, "OnInputValue");
    return text;
}

GameObject* BuildShop(GameObject* canvas) {
    BatchScope batch;
    GameObject* root = Make("shopPanel", canvas, {0, 0}, kCover);
    auto* shop = root->AddComponent<ShopPanel>();

    GameObject* android = Dialog("androidPanel", root, "房卡商城", {900, 520});
    android->AddComponent<PanelAni>();
    auto* pay = android->AddComponent<GetAgentInfo>();
    GameObject* offers = Make("offers", android, {0, 40}, {840, 240});
    auto* group = offers->AddComponent<ToggleGroup>();
    const int kAmounts[] = {16, 60, 100};
    for (int i = 0; i < 3; ++i) {
        float x = -280.0f + 280.0f * i;
        GameObject* card = Picture("card" + std::to_string(i + 1), offers, {x, 0}, {250, 230}, "ui/panel_light")->gameObject();
        Label("amount", card, {0, 60}, {230, 60}, std::to_string(kAmounts[i]), TS::kNumber, kDark, true);
        Label("unit", card, {0, 14}, {230, 34}, "元", TS::kSmall, kDark);
        Toggle* t = MakeToggle("offer" + std::to_string(i + 1), card, {0, -60}, 180, "选择", i == 0);
        if (Text* l = t->gameObject()->Find("Label") ? t->gameObject()->Find("Label")->GetComponent<Text>() : nullptr) {
            l->SetColor(kDark);
        }
        t->SetGroup(group);
        pay->pays.push_back({Handle<Toggle>(t), i + 1});
    }
    Label("hint", android, {0, -130}, {800, 36}, "支付通过微信完成，到账后房卡自动增加。", TS::kSmall, kHint);
    Bind(MakeButton("btnPay", android, {0, -200}, {300, 64}, "微信支付"), pay, "PayPay");
    shop->androidPanel = Handle<GameObject>(PanelOf(android));

    GameObject* ios = Dialog("iosPanel", root, "房卡商城", {760, 420});
    ios->AddComponent<PanelAni>();
    auto* iosText = Label("uidText", ios, {0, 50}, {680, 100}, "", TS::kBody, kBody);
    iosText->SetSupportRichText(true);
    ios->AddComponent<IOSShopPanel>()->uidText = Handle<Text>(iosText);
    auto* store = ios->AddComponent<IOSIPA>();
    store->shopPanel = Handle<GameObject>(PanelOf(ios));
    Bind(MakeButton("btnStore", ios, {-130, -130}, {220, 60}, "App Store", Look::Blue), store, "OpenStore");
    Bind(MakeButton("btnBuy", ios, {130, -130}, {220, 60}, "购买房卡"), ios->AddComponent<IOSBuyCard>(), "SendBuyCard");
    shop->iosPanel = Handle<GameObject>(PanelOf(ios));
    return root;
}

GameObject* BuildAgentForm(GameObject* canvas) {
    BatchScope batch;
    GameObject* box = Dialog("tgyuanPanel", canvas, "绑定推广员", {680, 400});
    box->AddComponent<PanelAni>();
    GameObject* panel = PanelOf(box);
    auto* agent = panel->AddComponent<AgentSetting>();
    Label("hint", box, {0, 100}, {600, 40}, "输入推广员的推广码，绑定后可享受推广员服务。", TS::kSmall, kHint);
    Caption(box, "ppcode", -200, 20, "推广码");
    agent->ppcodeInput =
        Handle<InputField>(MakeInput("ppcodeInput", box, {60, 20}, {360, 58}, "请输入数字推广码",
                                     InputField::ContentType::IntegerNumber, 12));
    agent->messageText = Handle<Text>(Label("message", box, {0, -50}, {600, 36}, "", TS::kSmall, kGold));
    agent->form = Handle<GameObject>(panel);
    Bind(MakeButton("btnBind", box, {0, -124}, {260, 62}, "绑定"), agent, "SetMyReport");
    return panel;
}

GameObject* BuildRegistration(GameObject* canvas) {
    BatchScope batch;
    GameObject* box = Dialog("phoneRegPanel", canvas, "手机号注册", {760, 600});
    box->AddComponent<PanelAni>();
    GameObject* panel = PanelOf(box);
    auto* reg = panel->AddComponent<RegiestPanel>();
    const FormField kFields[] = {
        {"mobileInput", "手机号", "11位手机号码", InputField::ContentType::IntegerNumber, 11},
        {"loginunameInput", "游戏昵称", "请输入游戏昵称", InputField::ContentType::Standard, 16},
        {"passInput", "密码", "8位及以上", InputField::ContentType::Password, 32},
        {"pass2Input", "确认密码", "请再次输入密码", InputField::ContentType::Password, 32},
        {"tuijinaInput", "推荐码", "选填", InputField::ContentType::IntegerNumber, 12},
    };
    std::vector<InputField*> inputs = FormRows(box, {-230, 150, 70, {420, 56}, 170, 70}, kFields);
    reg->mobileInput = Handle<InputField>(inputs[0]);
    reg->loginunameInput = Handle<InputField>(inputs[1]);
    reg->passInput = Handle<InputField>(inputs[2]);
    reg->pass2Input = Handle<InputField>(inputs[3]);
    reg->tuijinaInput = Handle<InputField>(inputs[4]);
    Bind(MakeButton("btnRegister", box, {0, -230}, {280, 64}, "注册"), reg, "Regiest");

    GameObject* done = Dialog("messagePanel", panel, "注册成功", {640, 360});
    reg->messageText =
        Handle<Text>(Label("messageText", done, {0, 30}, {560, 120}, "", TS::kBody, kBody));
    Bind(MakeButton("btnCopy", done, {-120, -110}, {200, 60}, "复制ID", Look::Blue), reg, "CopyID");
    ShowOnClick(MakeButton("btnOk", done, {120, -110}, {200, 60}, "去登录"), panel, false);
    reg->messagePanel = Handle<GameObject>(PanelOf(done));
    return panel;
}

GameObject* BuildFeedback(GameObject* canvas, GameObject* toasts) {
    BatchScope batch;
    GameObject* box = Dialog("feedbackPanel", canvas, "意见反馈", {800, 520});
    box->AddComponent<PanelAni>();
    GameObject* panel = PanelOf(box);
    auto* fk = panel->AddComponent<fankuiUtil>();
    InputField* text = TextBox(box, {0, 40}, {700, 260}, "请描述您遇到的问题（10个字以上）", 500, 500);
    fk->tousuText = Handle<InputField>(text);
    fk->panel = Handle<GameObject>(panel);
    if (toasts) {
        fk->uiroot = Handle<GameObject>(toasts);
        fk->message = Handle<GameObject>(toasts->Find("toast"));
    }
    Bind(MakeButton("btnSend", box, {0, -190}, {280, 64}, "提交反馈"), fk, "TouSu");
    return panel;
}

GameObject* BuildComplaint(GameObject* canvas) {
    BatchScope batch;
    GameObject* box = Dialog("complaintPanel", canvas, "投诉与日志", {800, 540});
    box->AddComponent<PanelAni>();
    GameObject* panel = PanelOf(box);
    auto* ts = panel->AddComponent<TouSuHelper>();
    InputField* text = TextBox(box, {0, 70}, {700, 220}, "请输入投诉内容（至少5个字）", 300, std::nullopt);
    panel->AddComponent<ResetInputValue>()->inputs = {Handle<InputField>(text)};
    ts->tousuText = Handle<InputField>(text);
    ts->panel = Handle<GameObject>(panel);
    Bind(MakeButton("btnSend", box, {0, -100}, {260, 60}, "提交投诉"), ts, "TouSu");

    GameObject* tools = Tinted("tools", box, {0, -196}, {740, 80}, Color{0, 0, 0, 0.2f})->gameObject();
    Bind(MakeButton("btnSaveLog", tools, {-250, 0}, {200, 56}, "上传日志", Look::Blue, TS::kSmall),
         panel->AddComponent<SaveLogFile>(), "Save");
    auto* net = panel->AddComponent<AndroidGetInfo>();
    Bind(MakeButton("btnNetInfo", tools, {0, 0}, {200, 56}, "检测网络", Look::Blue, TS::kSmall), net, "NetInfo");
    net->txt = Handle<Text>(Label("netText", tools, {240, 0}, {220, 50}, "", TS::kBody, kGold, true));
    return panel;
}

}  // namespace

void BuildAccountPanels(GameObject* canvas) {
    RawImage* lobbyHead = nullptr;
    if (GameObject* h = canvas->FindDeep("playerHead")) lobbyHead = h->GetComponent<RawImage>();
    float bottomBarTop = -360 + 92, mainBottom = -160;
    if (GameObject* b = canvas->Find("bottomBar")) bottomBarTop = b->localPosition().y + b->size().y / 2;
    if (GameObject* m = canvas->Find("mainPanel_active/btnCreateRoom")) {
        mainBottom = m->localPosition().y - m->size().y / 2;
        if (GameObject* main = m->parent()) mainBottom += main->localPosition().y;
    }

    // The capture lives for the process, across scenes.
    if (!GameObject::FindInScene("LogFileHelper")) {
        GameObject* capture = GameObject::Create("LogFileHelper");
        capture->AddComponent<LogFileHelper>();
        capture->DontDestroyOnLoad();
    }
    Make("GetWriteLogInfo", canvas, {0, 0}, {1, 1})->AddComponent<GetWriteLogInfo>();

    GameObject* rank = BuildRankBoard(canvas, lobbyHead);
    GameObject* shop = BuildShop(canvas);
    GameObject* agent = BuildAgentForm(canvas);
    (void)agent;
    GameObject* credit = BuildCreditPanel(canvas);
    GameObject* activity = BuildActivityPanel(canvas);
    GameObject* tutorial = BuildTutorialPanel(canvas);
    GameObject* reg = BuildRegistration(canvas);
    GameObject* toasts = BuildAccountToasts(canvas);
    GameObject* trueName = BuildTrueNamePanel(canvas, toasts);
    AttachPersonalPanel(canvas->Find("personalPanel"), toasts);
    GameObject* feedback = BuildFeedback(canvas, toasts);
    GameObject* complaint = BuildComplaint(canvas);
    BuildQuitPanel(canvas);
    toasts->SetAsLastSibling();

    // The row of account buttons between the main buttons and the bottom bar.
    BatchScope batch;
    float y = (bottomBarTop + mainBottom) / 2;
    GameObject* bar = Make("accountBar", canvas, {0, y}, {1240, 60});
    struct Entry {
        const char* name;
        const char* label;
    };
    const Entry kEntries[] = {{"btnRank", "雀王榜"},        {"btnShop", "商城"},           {"btnCredit", "信用分"},
                              {"btnTrueName", "实名认证"},  {"btnPhoneReg", "手机注册"},   {"btnFeedbackForm", "意见反馈"},
                              {"btnComplaint", "投诉"},      {"btnTutorial", "教程"},       {"btnActivityPanel", "活动"}};
    constexpr int kCount = 9;
    constexpr float kStep = 134;
    Button* buttons[kCount];
    for (int i = 0; i < kCount; ++i) {
        buttons[i] = MakeButton(kEntries[i].name, bar, {-kStep * (kCount - 1) / 2 + kStep * i, 0}, {124, 52},
                                kEntries[i].label, Look::Slate, TS::kSmall);
    }
    (void)rank;
    if (GameObject* board = canvas->Find("QueWangBangInit")) {
        Bind(buttons[0], board->GetComponent<QueWangBangInit>(), "GetQueWangBangData");
    }
    Bind(buttons[1], shop->GetComponent<ShopPanel>(), "OpenPanel");
    if (GameObject* service = canvas->Find("ETHCreditService")) {
        Bind(buttons[2], service->GetComponent<ETHCreditService>(), "DealQueryETH");
    }
    OpenOnClick(buttons[3], trueName);
    OpenOnClick(buttons[4], reg);
    OpenOnClick(buttons[5], feedback);
    OpenOnClick(buttons[6], complaint);
    OpenOnClick(buttons[7], tutorial);
    OpenOnClick(buttons[8], activity);
    (void)credit;
    // A "new" mark on the activity button, a moment after the lobby shows.
    GameObject* badge = Picture("newBadge", buttons[8]->gameObject(), {50, 22}, {34, 26}, "ui/badge")->gameObject();
    Label("Text", badge, {0, 0}, {34, 26}, "新", TS::kSmall, kIvory, true);
    badge->SetActive(false);
    auto* sequence = bar->AddComponent<AnimationSequence>();
    sequence->activeObjs = {Handle<GameObject>(badge)};
    sequence->activeDelayTimes = {1.0f};
    if (auto* form = trueName->GetComponent<TrueNameMsg>()) form->hideObj = Handle<GameObject>(buttons[3]->gameObject());

    // The invitation picture is shared from the activity side.
    if (GameObject* active = activity->FindDeep("LeftActive")) {
        Button* share = MakeButton("btnShareQr", active, {260, -220}, {240, 56}, "分享邀请码");
        OnClick(share, [] {
            if (WeChatPlugins* bridge = WeChatPlugins::EnsureInstance()) bridge->sendPriceWxImageToFriends();
        });
    }
}

void AddRegistrationEntry(GameObject* canvas) {
    GameObject* box = canvas->Find("loginPanel/box");
    GameObject* reg = canvas->Find("phoneRegPanel");
    if (!box || !reg) return;
    BatchScope batch;
    // The entry joins the sign-in button's row: the pair is centred in the box, the same height.
    constexpr float kGap = 16, kWidth = 180;
    GameObject* login = box->Find("btnLogin");
    Vec3 row = login ? login->localPosition() : Vec3{0, -box->size().y / 2 + 60, 0};
    const Vec2 loginSize = login ? login->size() : Vec2{0, 70};
    const float left = -(loginSize.x + kGap + kWidth) / 2;
    if (login) login->SetLocalPosition({left + loginSize.x / 2, row.y, row.z});
    Button* b = MakeButton("btnPhoneReg", box, {left + loginSize.x + kGap + kWidth / 2, row.y}, {kWidth, loginSize.y},
                           "手机注册", Look::Slate, TS::kBody);
    OpenOnClick(b, reg);
}

}  // namespace mj
