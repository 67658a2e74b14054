// share: the share-text test: shows the platform version and shares a fixed text to a WeChat friend through the activity.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace mj {

class share : public Component {
public:
    Handle<Text> text;

    void Start() override;
    void click();
    // "Version: " and the Android version cut from a system description ("... OS 9 / API-28 ...").
    static std::string VersionText(const std::string& systemDescription);
};

}  // namespace mj
