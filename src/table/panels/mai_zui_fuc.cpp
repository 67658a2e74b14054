/*
 * Turns the toggle groups into one text and sends it when "MaiZui" is invoked by name. The line is
 * built and logged before the client is looked up, so the choice reaches the log even when nothing
 * is sent.
 */
#include "table/panels/mai_zui_fuc.h"

#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/log.h"
#include "platform/ui/selectable.h"
#include "platform/data/wire.h"

namespace mj {

void MaiZuiFuc::Awake() { RegisterMethod("MaiZui", std::function<void()>([this] { MaiZui(); })); }

std::string MaiZuiFuc::ChoiceText() const {
    std::string text;
    for (int k = 0; k < kItems; ++k) {
        // Starts at 0 for each item, so a group with no toggle on still adds its entry, such as
        // "3=0".
        int value = 0;
        for (const ToggleSelect& s : values[k]) {
            if (Toggle* t = s.toggle.get(); t && t->isOn()) value = s.value;
        }
        if (k) text += ";";
        text += std::to_string(k) + "=" + std::to_string(value);
    }
    return text;
}

void MaiZuiFuc::MaiZui() {
    responseBuyMouth request;
    request.mouths = ChoiceText();
    std::string line = wire::Line(request);
    Log::Info(line.substr(0, line.size() - 2));
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Warning("no socket client; responseBuyMouth not sent");
        return;
    }
    loom->SocketSendMessage(line);
}

}  // namespace mj
