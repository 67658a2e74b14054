// OtherShare: receives the host activity's pay result code and logs it.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace mj {

class OtherShare : public Component {
public:
    static constexpr const char* kObjectName = "OtherShare";  // the object the activity answers to

    void Awake() override;

    // Logs "OtherShare" + code; nothing else.
    void WXPayCallback(const std::string& code);
};

}  // namespace mj
