#include "devtools/recorder/combat_recorder.h"

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "table/controller/ui_manager.h"

namespace mj {
namespace {

bool IsPersonal(const std::string& key) {
    for (const char* k : {"token", "phone", "truename", "idcard", "address", "realname", "name_card"}) {
        if (key == k) return true;
    }
    return false;
}

}  // namespace

std::string RecordTime::Line() const {
    nlohmann::ordered_json j;
    j["time"] = time;
    j["method"] = method;
    return j.dump();
}

std::string CombatRecorder::Path() { return Files::DataPath(kFileName); }

std::string CombatRecorder::Blank(const std::string& line) {
    auto tree = nlohmann::ordered_json::parse(line, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) return line;
    bool personal = false;
    std::function<void(nlohmann::ordered_json&)> walk = [&](nlohmann::ordered_json& node) {
        if (node.is_object()) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (IsPersonal(it.key()) && (it->is_string() || it->is_number())) {
                    *it = "";
                    personal = true;
                } else {
                    walk(*it);
                }
            }
        } else if (node.is_array()) {
            for (auto& item : node) walk(item);
        }
    };
    walk(tree);
    // Lines without personal members keep their exact text.
    return personal ? tree.dump() : line;
}

void CombatRecorder::Awake() {
    if (!_instance) _instance = this;
}

void CombatRecorder::Start() {
    const std::string path = Path();
    Log::Info(path);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::rename(path, Files::DataPath(kPreviousName), ec);
        if (ec) Log::Warning("the previous recording could not be kept: " + ec.message());
    }
    sw.open(path, std::ios::out | std::ios::app);
    if (!sw) Log::Error("recorder file not opened: " + path);
    Subscribe();
}

void CombatRecorder::Update() {
    // The controller may wake after the recorder: keep trying until it is there.
    if (!subscribed_) Subscribe();
}

void CombatRecorder::Subscribe() {
    UIManager* table = UIManager::_instance;
    if (!table) return;
    Handle<CombatRecorder> self(this);
    listener_ = table->OnExecuteEvent.AddListener([self](std::string line) {
        if (CombatRecorder* r = self.get()) r->AddCommond(line);
    });
    subscribed_ = true;
}

void CombatRecorder::OnDestroy() {
    if (UIManager* table = UIManager::_instance; table && subscribed_) table->OnExecuteEvent.RemoveListener(listener_);
    Flush();
    if (sw.is_open()) sw.close();
    if (_instance == this) _instance = nullptr;
}

void CombatRecorder::AddCommond(const std::string& cmd) {
    RecordTime stamp;
    stamp.time = static_cast<double>(static_cast<float>(Time::time()));
    combatStep.push_back(stamp.Line());
    combatStep.push_back(Blank(cmd));
    Flush();
}

void CombatRecorder::Flush() {
    if (!sw.is_open()) return;
    while (!combatStep.empty()) {
        sw << combatStep.front() << '\n';
        combatStep.pop_front();
    }
    sw.flush();
}

void CombatRecorder::SaveFile() {
    Flush();
    if (sw.is_open()) sw.close();
}

}  // namespace mj
