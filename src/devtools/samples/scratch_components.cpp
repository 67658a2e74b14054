/*
 * Writes small checks to the log from Start, while HandleLog feeds a static count that Update
 * turns into label text.
 */
#include "devtools/samples/scratch_components.h"

#include "platform/core/game_object.h"

namespace mj {

void TestAudio::Start() { Log::Info(std::to_string(clip ? clip->length() : 0.0f)); }

void TestScript::Start() {
    for (const char* s : {"hhh", "hj", "hjj"}) q.push_back(s);
    for (const auto& s : q) Log::Info(s);
    std::size_t start = 0;
    // With "sds\nsd" (6 characters) the lines are cut at 0-3 and 4-6, then start becomes 7 and the
    // loop ends. The <= means a trailing newline yields one last empty line.
    while (start <= aaa.size()) {
        std::size_t end = aaa.find('\n', start);
        if (end == std::string::npos) end = aaa.size();
        Log::Info(aaa.substr(start, end - start));
        start = end + 1;
    }
}

void MobileLog::Start() {
    if (GameObject* p = parent.get()) p->DontDestroyOnLoad();
}

void MobileLog::Update() {
    Text* t = label.get();
    if (!t) return;
    // The empty test makes the first text, "0", when count still equals shownCount_.
    if (count != shownCount_ || shown_.empty()) {
        shownCount_ = count;
        shown_ = std::to_string(count);
    }
    if (t->text() != shown_) t->SetText(shown_);
}

void MobileLog::HandleLog(const std::string& logString, const std::string&, LogLevel) {
    log = logString;
    if (logString != "发牌结束向服务器发送消息finishSendPokers") return;
    ++count;
    str.push_back(logString);
    if (str.size() > kKept) str.erase(str.begin());
    std::string all;
    for (const auto& s : str) all += s + "\r\n";
    if (Text* t = label.get()) t->SetText(all);
}

}  // namespace mj
