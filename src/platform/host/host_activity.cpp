#include "platform/host/host_activity.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/main_thread.h"

namespace mj {

namespace {

using K = HostArgKind;

struct CurrentState {
    std::mutex mutex;
    // Tells "not created yet" apart from "deliberately set to null", so that a null passed to
    // SetCurrent is not replaced by a new activity.
    bool made = false;
    std::shared_ptr<HostActivity> activity;
};

CurrentState& Cur() {
    // Allocated once and never deleted, so it can still be used while other static objects are
    // being destroyed at exit.
    static auto* s = new CurrentState();
    return *s;
}

// Java-style type names, used only in the text of error messages.
const char* KindName(HostArgKind k) {
    switch (k) {
        case K::Text: return "String";
        case K::Int: return "int";
        case K::Bytes: return "byte[]";
        case K::Activity: return "Activity";
    }
    return "?";
}

// Builds the call's shape for an error message from the kinds actually passed, for example
// "pay(String, int)".
std::string Signature(const std::string& method, const std::vector<HostArg>& args) {
    std::string out = method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += KindName(KindOf(args[i]));
    }
    return out + ")";
}

// A text in double quotes; quotes, backslashes and control characters escaped, UTF-8 kept.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            // Always two hex digits, so a newline becomes \x0A. The cast to unsigned char above
            // keeps UTF-8 bytes from looking negative and being escaped here.
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

// The numbers are positions in the HostArg variant. Reordering its alternatives means changing
// this switch too, or calls will match the wrong table entries.
HostArgKind KindOf(const HostArg& arg) {
    switch (arg.index()) {
        case 0: return K::Text;
        case 1: return K::Int;
        case 2: return K::Bytes;
        default: return K::Activity;
    }
}

std::string HostCall::Describe() const {
    std::string out = className.empty() ? method : className + "." + method;
    out += "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        const HostArg& a = args[i];
        if (const auto* s = std::get_if<std::string>(&a)) {
            out += Quoted(*s);
        } else if (const auto* n = std::get_if<std::int32_t>(&a)) {
            out += std::to_string(*n);
        } else if (const auto* b = std::get_if<Bytes>(&a)) {
            // appended piece by piece: GCC 12's -Wrestrict misreads "<" + std::string at -O3
            out += '<';
            out += std::to_string(b->size());
            out += " bytes>";
        } else {
            out += "activity";
        }
    }
    return out + ")";
}

// ---- the method table ----

struct HostActivity::Method {
    // What Run does for a table entry; several methods can share one value, as the WeChat calls
    // do.
    enum class Does {
        WeChat,           // a WeChat SDK call: absent on the desktop
        Xianliao,         // the Xianliao chat app: absent
        Location,         // the native location service: absent
        CopyToClipboard,  // sets the clipboard
        ReadClipboard,    // sends the clipboard's text to manager.sendGetClipboardMessage
        SaveImage,        // copies a picture to the pictures folder
        IsWeChatInstalled,
        ShareSheet,       // the system's share sheet: absent on the desktop
    };
    const char* name;
    std::vector<HostArgKind> args;
    Does does;
};

const std::vector<HostActivity::Method>& HostActivity::Methods() {
    using D = Method::Does;
    // Names are matched exactly, odd spellings included, and so are the number and kinds of
    // arguments; nothing is converted. A new entry with an existing Does value needs no change in
    // Run.
    static const std::vector<Method> methods = {
        {"ShareRoomToFriends", {K::Text, K::Text, K::Text, K::Text, K::Text, K::Bytes}, D::WeChat},
        {"CopytoClipboard", {K::Text}, D::CopyToClipboard},
        {"SendXLTextMessage", {K::Text}, D::Xianliao},
        {"SaveImage", {K::Text}, D::SaveImage},
        {"ShareToCircle", {K::Int, K::Text, K::Bytes}, D::WeChat},
        {"ShareToBuy", {K::Int, K::Text, K::Bytes}, D::WeChat},
        {"ShareImgUrl", {K::Int, K::Text, K::Bytes}, D::WeChat},
        {"sendWxLocalImageToFriends", {K::Int, K::Text, K::Int, K::Int}, D::WeChat},
        {"sendWxTextToFriend", {K::Text}, D::WeChat},
        {"pay", {K::Int, K::Int}, D::WeChat},
        {"LauchMiniApp", {}, D::WeChat},
        {"weiLogin", {}, D::WeChat},
        {"ReadClipboard", {K::Text}, D::ReadClipboard},
        {"startLocation", {}, D::Location},
        {"IsWechatInstalled", {}, D::IsWeChatInstalled},
        {"LoginWechat", {K::Text, K::Text, K::Text, K::Text}, D::WeChat},
        {"WeChatPayReq", {K::Text, K::Text, K::Text, K::Text, K::Text, K::Text, K::Text, K::Text}, D::WeChat},
        {"WXShareWebPage", {K::Int, K::Text, K::Text, K::Text, K::Bytes, K::Text, K::Text}, D::WeChat},
        {"WXShareImage", {K::Int, K::Bytes, K::Bytes, K::Text, K::Text}, D::WeChat},
        // The send intent with its chooser: action, type, subject, text, chooser title.
        {"startActivity", {K::Text, K::Text, K::Text, K::Text, K::Text}, D::ShareSheet},
    };
    return methods;
}

// ---- current activity ----

HostActivity::HostActivity() = default;
HostActivity::~HostActivity() = default;

// Creates the default activity on first use, unless SetCurrent came first. The result can be null,
// so callers have to check it; the shared pointer keeps the activity alive even if another one
// replaces it meanwhile.
std::shared_ptr<HostActivity> HostActivity::Current() {
    auto& s = Cur();
    std::lock_guard lock(s.mutex);
    if (!s.made) {
        s.made = true;
        s.activity = std::make_shared<HostActivity>();
    }
    return s.activity;
}

void HostActivity::SetCurrent(std::shared_ptr<HostActivity> activity) {
    auto& s = Cur();
    std::lock_guard lock(s.mutex);
    s.made = true;
    s.activity = std::move(activity);
}

// A fresh activity drops the old journal, callbacks and settings together.
void HostActivity::ResetForTests() { SetCurrent(std::make_shared<HostActivity>()); }

// ---- calls ----

Result<HostValue> HostActivity::Call(const std::string& method, std::vector<HostArg> args) {
    // Run has to finish before args is moved into the journal entry, since it reads them. It also
    // runs without mutex_ held, because the helpers it calls lock that mutex themselves and it is
    // not recursive.
    auto outcome = Run(method, args);
    return Record(HostCall{{}, method, std::move(args), {}}, std::move(outcome));
}

Result<HostValue> HostActivity::CallStatic(const std::string& className, const std::string& method,
                                           std::vector<HostArg> args) {
    auto outcome = RunStatic(className, method, args);
    return Record(HostCall{className, method, std::move(args), {}}, std::move(outcome));
}

Result<HostValue> HostActivity::Record(HostCall call, Result<HostValue> outcome) {
    // Failed calls are journalled as well, with their error text; a successful one leaves the
    // error empty.
    if (!outcome) call.error = outcome.error();
    std::lock_guard lock(mutex_);
    journal_.push_back(std::move(call));
    return outcome;
}

Result<HostValue> HostActivity::Run(const std::string& method, const std::vector<HostArg>& args) {
    const Method* found = nullptr;
    for (const Method& m : Methods()) {
        if (method != m.name || m.args.size() != args.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < args.size(); ++i) same = same && KindOf(args[i]) == m.args[i];
        if (same) found = &m;
    }
    if (!found) return Error{"no method " + Signature(method, args)};

    using D = Method::Does;
    switch (found->does) {
        case D::WeChat:
            if (!weChatInstalled()) return Error{kNoWeChat};
            return HostValue{};
        case D::Xianliao: return Error{kNoXianliao};
        case D::Location: return Error{kNoLocation};
        case D::CopyToClipboard:
            clipboard_.SetText(std::get<std::string>(args[0]));
            return HostValue{};
        case D::ReadClipboard:
            SendCallback(kPluginsObject, "sendGetClipboardMessage", clipboard_.GetText());
            return HostValue{};
        case D::SaveImage: {
            Status saved = SaveImage(std::get<std::string>(args[0]));
            if (!saved) return Error{saved.error()};
            return HostValue{};
        }
        case D::IsWeChatInstalled: return HostValue{weChatInstalled()};
        case D::ShareSheet:
            if (!shareSheetPresent()) return Error{kNoShareSheet};
            return HostValue{};
    }
    return Error{"no method " + method};
}

Result<HostValue> HostActivity::RunStatic(const std::string& className, const std::string& method,
                                          const std::vector<HostArg>& args) {
    // Only one class and one static method are known. The class is checked first, so a wrong class
    // is reported even when the method is wrong too.
    if (className != kActivityClass) return Error{"class not found: " + className};
    if (method != "GetBatteryLevel" || args.size() != 1 || KindOf(args[0]) != K::Activity) {
        return Error{"no static method " + Signature(method, args)};
    }
    auto level = battery_.Level();
    if (!level) return Error{level.error()};
    return HostValue{static_cast<std::int32_t>(level.value())};
}

std::vector<HostCall> HostActivity::Journal() const {
    std::lock_guard lock(mutex_);
    return journal_;
}

std::vector<std::string> HostActivity::JournalText() const {
    std::vector<std::string> out;
    // Journal() returns a copy, so the lines are built without holding the lock.
    for (const HostCall& c : Journal()) out.push_back(c.Describe());
    return out;
}

// Clears the callbacks along with the calls. Messages already posted are still delivered.
void HostActivity::ClearJournal() {
    std::lock_guard lock(mutex_);
    journal_.clear();
    callbacks_.clear();
}

std::vector<HostCallback> HostActivity::Callbacks() const {
    std::lock_guard lock(mutex_);
    return callbacks_;
}

// ---- callbacks ----

void HostActivity::SendCallback(std::string object, std::string method, std::string text) {
    {
        // Logged before posting, so Callbacks() also lists messages that have not been delivered
        // yet or never find a target. The inner block releases the lock before Post is called.
        std::lock_guard lock(mutex_);
        callbacks_.push_back({object, method, text});
    }
    MainThread::Post([object = std::move(object), method = std::move(method), text = std::move(text)] {
        // The lookup happens when the task runs, not when the callback is sent, so an object
        // created or activated in between can still receive it. No pointer is held that could go
        // stale.
        GameObject* target = GameObject::FindInScene(object);
        if (!target) {
            Log::Warning("host callback: no active object " + object + " for " + method);
            return;
        }
        if (!target->SendMessage(method, text)) Log::Warning("host callback: " + object + " has no method " + method);
    });
}

void HostActivity::InjectFocus(bool focused) {
    MainThread::Post([focused] {
        // The engine is also looked up late; if there is none by then, the focus change is
        // dropped.
        if (Engine* e = Engine::Current()) e->SetFocus(focused);
    });
}

// ---- desktop facilities ----

void HostActivity::SetWeChatInstalled(bool installed) {
    std::lock_guard lock(mutex_);
    weChatInstalled_ = installed;
}

bool HostActivity::weChatInstalled() const {
    std::lock_guard lock(mutex_);
    return weChatInstalled_;
}

void HostActivity::SetShareSheetPresent(bool present) {
    std::lock_guard lock(mutex_);
    shareSheet_ = present;
}

bool HostActivity::shareSheetPresent() const {
    std::lock_guard lock(mutex_);
    return shareSheet_;
}

void HostActivity::SetPicturesFolder(std::string folder) {
    std::lock_guard lock(mutex_);
    picturesFolder_ = std::move(folder);
}

std::string HostActivity::PicturesFolder() const {
    {
        std::lock_guard lock(mutex_);
        // An empty setting means the default folder, so setting "" restores it.
        if (!picturesFolder_.empty()) return picturesFolder_;
    }
    return Files::Join(Application::persistentDataPath(), "Pictures");
}

Status HostActivity::SaveImage(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Directories and missing paths both fail here, before any folder is created.
    if (!fs::is_regular_file(path, ec)) return Error{"no picture at that path"};
    std::string folder = PicturesFolder();
    if (Status made = Files::MakeDirectories(folder); !made) return made;
    fs::path target = fs::path(folder) / fs::path(path).filename();
    // The file name is kept, so saving a/x.png and then b/x.png leaves only the second picture.
    fs::copy_file(path, target, fs::copy_options::overwrite_existing, ec);
    if (ec) return Error{"cannot copy the picture: " + ec.message()};
    return {};
}

void HostActivity::SetUrlLauncher(std::function<Status(const std::string&)> launcher) {
    std::lock_guard lock(mutex_);
    urlLauncher_ = std::move(launcher);
}

Status HostActivity::OpenUrl(const std::string& url) {
    Status outcome;
    // Checked before the launcher is chosen, so a custom launcher never receives another kind of
    // link.
    if (!IsWebLink(url)) {
        outcome = Error{"refused: not an http or https link"};
    } else {
        std::function<Status(const std::string&)> launcher;
        {
            std::lock_guard lock(mutex_);
            // Copied under the lock and called after its release, so a launcher may call back into
            // this activity without deadlock.
            launcher = urlLauncher_;
        }
        outcome = launcher ? launcher(url) : LaunchBrowser(url);
    }
    // Refused and failed links are journalled too, under the name OpenURL and with the error text.
    HostCall call{{}, "OpenURL", {url}, outcome ? std::string() : outcome.error()};
    std::lock_guard lock(mutex_);
    journal_.push_back(std::move(call));
    return outcome;
}

void HostActivity::InstallAsUrlOpener() {
    Application::SetOpenUrlHandler([](const std::string& url) {
        // Fetched for each link rather than captured, so a later SetCurrent takes effect without
        // installing the handler again.
        auto activity = Current();
        if (!activity) {
            Log::Warning("no host activity; the link is not opened");
            return;
        }
        if (Status opened = activity->OpenUrl(url); !opened) Log::Warning("link not opened: " + opened.error());
    });
}

}  // namespace mj
