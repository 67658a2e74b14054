#include "connection/startup/server_list.h"

#include <algorithm>

#include "connection/socket/hooks.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/socket/test_loom.h"
#include "connection/startup/virsion_controller.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/data/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shared/const_info.h"

namespace mj {

// ---- addresses ----

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The descendant of `parent` named `name`, or null.
GameObject* Child(GameObject* parent, std::string_view name) { return parent ? parent->FindDeep(name) : nullptr; }

void DeactivateChildren(GameObject* parent) {
    if (!parent) return;
    for (GameObject* row : parent->Children()) row->SetActive(false);
}

}  // namespace

HttpOptions CloudFileOptions(std::size_t maxBytes, int timeoutMs) {
    HttpOptions options;
    options.maxBodyBytes = maxBytes;
    if (timeoutMs > 0) options.timeoutMs = timeoutMs;
    return options;
}

HttpOptions AddressFileOptions() { return CloudFileOptions(kAddressFileBytes, TestLoom::ConnectTimeoutMs()); }

std::string TrimText(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

bool IsNumericIPv4(std::string_view text) {
    int parts = 0;
    std::size_t i = 0;
    while (true) {
        std::size_t start = i;
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 4) {
            value = value * 10 + (text[i] - '0');
            ++i;
        }
        std::size_t digits = i - start;
        if (digits == 0 || digits > 3 || value > 255) return false;
        if (digits > 1 && text[start] == '0') return false;
        ++parts;
        if (i == text.size()) return parts == 4;
        if (text[i] != '.' || parts == 4) return false;
        ++i;
    }
}

bool AcceptServerAddress(std::string_view text, std::string_view source) {
    std::string address = TrimText(text);
    if (!IsNumericIPv4(address)) {
        Log::Warning(std::string(source) + ": not a numeric IPv4 address, kept " + ConstInfo::ip.get() + ": \"" +
                     LogQuote(address, 64) + "\"");
        return false;
    }
    ConstInfo::ip = address;
    return true;
}

std::vector<std::string> SplitServerLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string FirstWord(std::string_view line) {
    std::string trimmed = TrimText(line);
    auto blank = std::find_if(trimmed.begin(), trimmed.end(), IsSpace);
    return std::string(trimmed.begin(), blank);
}

std::string VersionProbeUrl(const std::string& address) {
    return "http://" + address + ":" + std::to_string(ConstInfo::servletPort.load()) +
           "/gameLzMahjong/SetCorpinfo?g=80";
}

// ---- ServerClick ----

std::string ServerClick::ip;

Image* ServerClick::MarkOf(GameObject* row) {
    if (!row || row->childCount() < 1) return nullptr;
    GameObject* first = row->GetChild(0);
    if (first->childCount() < 1) return nullptr;
    return first->GetChild(0)->GetComponent<Image>();
}

Text* ServerClick::LabelOf(GameObject* row) {
    if (!row || row->childCount() < 2) return nullptr;
    return row->GetChild(1)->GetComponent<Text>();
}

void ServerClick::Awake() {
    RegisterMethod("Click", [this] { Click(); });
    if (Button* button = GetComponentInChildren<Button>(true)) button->onClick.AddListener([this] { Click(); });
}

void ServerClick::Start() {
    if (GameObject* o = gameObject()) container_ = Handle<GameObject>(o->parent());
}

void ServerClick::Click() {
    GameObject* row = gameObject();
    if (GameObject* container = container_.get()) {
        for (GameObject* other : container->Children()) {
            if (Image* mark = MarkOf(other)) mark->SetSprite(off);
        }
    }
    if (Image* mark = MarkOf(row)) mark->SetSprite(on);
    const std::string& address = row->name();
    if (!IsNumericIPv4(address)) {
        Log::Warning("server row is not a numeric IPv4 address: " + LogQuote(address, 64));
        return;
    }
    ip = address;
    ConstInfo::selip = address;
}

// ---- ServerChooseNew ----

void ServerChooseNew::Awake() {
    GameObject* self = gameObject();
    if (!item) item = Handle<GameObject>(Child(self, "item"));
    if (!content) content = Handle<GameObject>(Child(self, "content"));
    if (!img) {
        if (GameObject* o = Child(self, "img")) img = Handle<Image>(o->GetComponent<Image>());
    }
    if (!text) {
        if (GameObject* o = Child(self, "text")) text = Handle<Text>(o->GetComponent<Text>());
    }
    RegisterMethod("SignOut", [this] { SignOut(); });
    RegisterMethod("ReConnect", [this] { ReConnect(); });
}

void ServerChooseNew::ShowLoading(bool shown) {
    if (Image* i = img.get()) i->gameObject()->SetActive(shown);
    if (Text* t = text.get()) t->gameObject()->SetActive(shown);
}

void ServerChooseNew::OnEnable() {
    ShowLoading(true);
    DeactivateChildren(content.get());
    StopAllCoroutines();
    StartCoroutine(ProbeRun());
}

Task ServerChooseNew::ProbeRun() {
    running_ = true;
    VirsionController::serverIpList.clear();
    auto list = HttpClient::GetAsync(ConstInfo::serverUrl.get(), CloudFileOptions(kServerListFileBytes));
    co_await list->Wait();
    if (!list->ok()) {
        Log::Warning("server list: " + list->error());
        running_ = false;
        co_return;
    }
    for (const std::string& line : SplitServerLines(list->text())) {
        std::string address = TrimText(line);
        if (!IsNumericIPv4(address)) {
            Log::Warning("server list: not a numeric IPv4 address, skipped: \"" + LogQuote(address, 64) + "\"");
            continue;
        }
        HttpOptions options;
        options.timeoutMs = kProbeTimeoutMs;
        auto probe = HttpClient::GetAsync(VersionProbeUrl(address), options);
        co_await probe->Wait();
        if (!probe->ok()) continue;
        Log::Info(address + "is ok");
        if (needAutoConnect) {
            AcceptServerAddress(address, "server list");
            if (TestLoom* loom = TestLoom::_instance) loom->CloseConnect();
            ConnectionHooks::autoLogin();
            running_ = false;
            gameObject()->SetActive(false);
            co_return;
        }
        VirsionController::serverIpList.push_back({address, true});
    }

    GameObject* parent = content.get();
    GameObject* templ = item.get();
    if (parent && templ) {
        const std::string current = ConstInfo::ip.get();
        for (const ServerIP& entry : VirsionController::serverIpList) {
            GameObject* row = Instantiate(templ, parent);
            if (!row) continue;
            row->SetName(entry.ip);
            row->SetActive(true);
            if (entry.ip == current) {
                ServerClick* click = row->GetComponent<ServerClick>();
                if (Image* mark = ServerClick::MarkOf(row); mark && click) mark->SetSprite(click->on);
            }
            if (Text* label = ServerClick::LabelOf(row)) label->SetText("服务器" + entry.ip.substr(0, entry.ip.find('.')));
        }
    }
    ShowLoading(false);
    running_ = false;
}

void ServerChooseNew::SignOut() {
    if (!ServerClick::ip.empty() && AcceptServerAddress(ServerClick::ip, "server choice")) {
        PlayerPrefs::SetString("ServerIP", ServerClick::ip);
    }
    MenuUIManager::isShow = true;
    if (TestLoom* loom = TestLoom::_instance) loom->ZhuXiao();
}

void ServerChooseNew::ReConnect() {
    if (TestLoom* loom = TestLoom::_instance) loom->CloseConnect();
    if (!ServerClick::ip.empty() && AcceptServerAddress(ServerClick::ip, "server choice")) {
        PlayerPrefs::SetString("ServerIP", ServerClick::ip);
    }
    ConnectionHooks::autoLogin();
}

// ---- ServerList ----

std::vector<std::string> ServerList::serverIP;
const std::vector<std::string> ServerList::serverName = {
    "高防服务器",   "备用服务器",   "备用服务器二", "备用服务器三", "备用服务器四", "备用服务器五",
    "备用服务器六", "备用服务器七", "备用服务器八", "备用服务器九", "备用服务器十"};

void ServerList::Awake() {
    GameObject* self = gameObject();
    if (!item) item = Handle<GameObject>(Child(self, "item"));
    if (!content) content = Handle<GameObject>(Child(self, "content"));
}

void ServerList::OnEnable() {
    DeactivateChildren(content.get());
    StopAllCoroutines();
    StartCoroutine(ReadList());
}

Task ServerList::ReadList() {
    auto list = HttpClient::GetAsync(ConstInfo::serverUrl.get(), CloudFileOptions(kServerListFileBytes));
    co_await list->Wait();
    if (!list->ok()) {
        Log::Warning("server list: " + list->error());
        co_return;
    }
    serverIP = SplitServerLines(list->text());
    buttons.clear();
    const bool saved = PlayerPrefs::HasKey("serverIP");
    const std::string savedIp = PlayerPrefs::GetString("serverIP");
    GameObject* parent = content.get();
    GameObject* templ = item.get();
    for (std::size_t i = 0; i < serverIP.size(); ++i) {
        serverIP[i] = FirstWord(serverIP[i]);
        // Rows beyond the labels are left out; so are lines that are no address.
        if (i >= serverName.size() || !parent || !templ) continue;
        if (!IsNumericIPv4(serverIP[i])) {
            Log::Warning("server list: not a numeric IPv4 address, skipped: \"" + LogQuote(serverIP[i], 64) + "\"");
            continue;
        }
        GameObject* row = Instantiate(templ, parent);
        if (!row) continue;
        row->SetName(serverIP[i]);
        row->SetActive(true);
        if (Text* label = ServerClick::LabelOf(row)) label->SetText(serverName[i]);
        Image* mark = ServerClick::MarkOf(row);
        bool marked = saved ? savedIp == serverIP[i] : i == 0;
        if (mark) mark->SetSprite(marked ? on : off);
        int index = static_cast<int>(buttons.size());
        GameObject* buttonObject = mark ? mark->gameObject() : nullptr;
        buttons.emplace_back(buttonObject);
        if (Button* b = buttonObject ? buttonObject->GetComponent<Button>() : nullptr) {
            b->onClick.AddListener([this, index] { OnButtonClick(index); });
        }
    }
}

void ServerList::OnButtonClick(int buttonindex) {
    Log::Info("server button " + std::to_string(buttonindex));
    if (buttonindex < 0 || buttonindex >= static_cast<int>(buttons.size())) {
        Log::Warning("server button out of range: " + std::to_string(buttonindex));
        return;
    }
    for (auto& b : buttons) {
        if (GameObject* o = b.get()) {
            if (Image* i = o->GetComponent<Image>()) i->SetSprite(off);
        }
    }
    GameObject* clicked = buttons[buttonindex].get();
    if (!clicked) return;
    if (Image* i = clicked->GetComponent<Image>()) i->SetSprite(on);
    GameObject* row = clicked->parent() ? clicked->parent()->parent() : nullptr;
    if (!row) return;
    AcceptServerAddress(row->name(), "server list");
    Log::Info(ConstInfo::ip.get());
}

// ---- ServerChoose ----

void ServerChoose::Awake() {
    GameObject* self = gameObject();
    if (!server) {
        if (GameObject* o = Child(self, "server")) server = Handle<Toggle>(o->GetComponent<Toggle>());
    }
    if (!server1) {
        if (GameObject* o = Child(self, "server1")) server1 = Handle<Toggle>(o->GetComponent<Toggle>());
    }
    RegisterMethod("Choose", [this] { Choose(); });
    RegisterMethod("Test", [this] { Test(); });
}

void ServerChoose::OnEnable() {
    StopAllCoroutines();
    StartCoroutine(ReadList());
}

Task ServerChoose::ReadList() {
    auto list = HttpClient::GetAsync(ConstInfo::serverUrl.get(), CloudFileOptions(kServerListFileBytes));
    co_await list->Wait();
    if (!list->ok()) {
        Log::Warning("server list: " + list->error());
        co_return;
    }
    ServerList::serverIP = SplitServerLines(list->text());
    for (std::string& line : ServerList::serverIP) line = FirstWord(line);
    std::string saved = PlayerPrefs::GetString("serverIP");
    if (saved.empty()) co_return;
    bool first = !ServerList::serverIP.empty() && saved == ServerList::serverIP[0];
    if (Toggle* t = server.get()) t->SetIsOn(first);
    if (Toggle* t = server1.get()) t->SetIsOn(!first);
    Log::Info(first ? "server" : "server1");
}

void ServerChoose::Choose() {
    const auto& list = ServerList::serverIP;
    bool first = server && server->isOn();
    std::size_t index = first ? 0 : 1;
    if (index >= list.size()) {
        Log::Warning("server choice: the list has no address " + std::to_string(index + 1));
        return;
    }
    if (!AcceptServerAddress(list[index], "server choice")) return;
    PlayerPrefs::SetString("serverIP", list[index]);
    ConnectionHooks::autoLogin();
}

void ServerChoose::Test() {
    ConnectionHooks::deleteSavedLogin();
    ConstInfo::ip = std::string("123");
    ConnectionHooks::autoLogin();
}

}  // namespace mj
