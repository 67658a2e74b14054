#include "table/hud/show_system_time.h"

namespace mj {

std::string ShowSystemTime::ShortTime() { return ShortTime(std::time(nullptr)); }

std::string ShowSystemTime::ShortTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%H:%M", &tm);
    return buffer;
}

void ShowSystemTime::Update() {
    Text* text = timeText.get();
    if (!text) return;
    const std::time_t now = clock();
    if (now != shownAt_) {
        shownAt_ = now;
        shown_ = ShortTime(now);
    }
    if (text->text() != shown_) text->SetText(shown_);
}

}  // namespace mj
