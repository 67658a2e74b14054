// SaveCookie: a marker component that logs when it is destroyed, and the time text of the login hash.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace mj {

class SaveCookie : public Component {
public:
    void OnDestroy() override;

    // The same time text as MenuUIManager::TimeStamp().
    static std::string TimeStamp();
};

}  // namespace mj
