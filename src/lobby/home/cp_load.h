// CPload: two texts that its routine fills from the server's "cp.txt"; nothing starts the routine.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/ui/text.h"

namespace mj {

class CPload : public Component {
public:
    Handle<Text> m_cp_1, m_cp_2;

    void Awake() override;  // registers "DownLoadInfo"
    // GETs ConstInfo::cpUrl and puts the whole body into both texts.
    Task DownLoadInfo();
};

}  // namespace mj
