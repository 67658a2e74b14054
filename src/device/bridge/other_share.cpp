/*
 * Registers the pay callback by name in Awake, so a call by that name logs its code.
 */
#include "device/bridge/other_share.h"

#include "platform/core/log.h"

namespace mj {

void OtherShare::Awake() {
    RegisterMethod("WXPayCallback", [this](const std::string& code) { WXPayCallback(code); });
}

void OtherShare::WXPayCallback(const std::string& code) { Log::Info("OtherShare" + code); }

}  // namespace mj
