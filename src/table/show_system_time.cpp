/*
 * Keeps a text field in step with the local clock by polling it.
 */
#include "table/show_system_time.h"

#include <ctime>

namespace mj {

std::string ShowSystemTime::ShortTime() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%H:%M", &tm);
    return buffer;
}

void ShowSystemTime::Update() {
    if (Text* text = timeText.get()) {
        std::string now = ShortTime();
        // Comparing first means the text is set only when the minute shown changes, not on each
        // frame.
        if (text->text() != now) text->SetText(std::move(now));
    }
}

}  // namespace mj
