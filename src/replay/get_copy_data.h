// GetCopyData: the clipboard launcher: reads the clipboard through the host bridge and replays a game number found there.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace mj {

class GetCopyData : public Component {
public:
    inline static GetCopyData* _instance = nullptr;

    // Installs the bridge's replay hook while it lives.
    void Awake() override;
    void OnDestroy() override;

    // Asks the bridge to read the clipboard (signed in, object active).
    void GetData();
    // Replays game `code`, a number cut from the clipboard (digits only).
    void PlayBackVideo(const std::string& code);
};

}  // namespace mj
