// TestLocation: asks the host activity's native location service for a fix and sends its answer to the server.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace mj {

class TestLocation : public Component {
public:
    static constexpr const char* kObjectName = "TestLocation";  // the object the activity answers to

    void Awake() override;

    // Starts the native location service; its answer comes through sendLocationMessage.
    void GetLocationFuc();

    // "address+points": sends "responseLocation" with both; fewer than two
    // non-empty pieces are ignored.
    void sendLocationMessage(const std::string& msg);
    // A pay result; nothing follows.
    void SendPayEndMessage(const std::string& msg);
};

}  // namespace mj
