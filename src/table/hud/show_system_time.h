// ShowSystemTime: the local time in the short "HH:MM" form on the table, set when it changes.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace mj {

class ShowSystemTime : public Component {
public:
    Handle<Text> timeText;
    // The wall clock; a test gives its own.
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    void Update() override;
    static std::string ShortTime();
    static std::string ShortTime(std::time_t t);

private:
    std::optional<std::time_t> shownAt_;  // the second `shown_` was made for
    std::string shown_;
};

}  // namespace mj
