/*
 * Turns the typed text into a user id and passes it to the live home panel, which sends the
 * request. The field is emptied only after that hand-over, so on every early return the text
 * stays.
 */
#include "lobby/home/bind_panel.h"

#include <charconv>

#include "lobby/home/home_message.h"
#include "platform/core/log.h"

namespace mj {

void BindPanel::Awake() {
    RegisterMethod("Bind", [this] { Bind(); });
    RegisterMethod("Unbind", [this] { Unbind(); });
}

std::optional<int> BindPanel::ReadUserId(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (start == std::string::npos) return std::nullopt;
    std::string_view s(text.data() + start, end - start + 1);
    // from_chars takes a minus sign but no plus, so one leading plus is removed: " +42 " reads as
    // 42.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [at, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Parsing must use up the whole text: "12a" stops at the a and is refused, and 2147483648
    // fails as out of range.
    if (ec != std::errc{} || at != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

void BindPanel::Bind() { Send(1); }
void BindPanel::Unbind() { Send(2); }

void BindPanel::Send(int way) {
    InputField* field = inputFile.get();
    if (!field || field->text().empty()) return;
    auto id = ReadUserId(field->text());
    if (!id) {
        Log::Warning("bind: not a user id");
        return;
    }
    HomeMessage* home = HomeMessage::_instance;
    if (!home) {
        Log::Warning("bind: no home panel");
        return;
    }
    home->BindUser(*id, way);
    field->SetText("");
}

}  // namespace mj
