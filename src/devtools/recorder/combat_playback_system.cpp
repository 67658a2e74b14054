#include "devtools/recorder/combat_playback_system.h"

#include <algorithm>

#include "connection/records/table_messages.h"
#include "devtools/recorder/combat_recorder.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/net/server_hold.h"
#include "platform/data/settings.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"
#include "table/controller/ui_manager.h"
#include "table/seats/player_node.h"
#include "table/seats/player_result.h"
#include "table/seats/table_timer.h"

namespace mj {
namespace {

// The lines the local replay leaves out: they need the server or show its panels.
bool Skipped(const std::string& method) {
    for (const char* m : {"onGetRoomLocation", "onContinueGame", "onContinueGameError", "onRoomCircleEnd",
                          "onStartRoomAtOnce", "doubtTheGame", "selfError", "ForceOutTheGame", "ReadyForceOutTheGame"}) {
        if (method == m) return true;
    }
    return false;
}

}  // namespace

Result<std::string> CombatPlaybackSystem::ReadRecording(const std::string& path) {
    return Files::ReadRegularText(path, kMaxRecordingBytes);
}

void CombatPlaybackSystem::Queue() {
    std::size_t start = 0;
    while (start < txt.size()) {
        std::size_t end = txt.find('\n', start);
        if (end == std::string::npos) end = txt.size();
        std::string line = txt.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) stepQueue.push_back(std::move(line));
        start = end + 1;
    }
}

CombatPlaybackSystem::CombatPlaybackSystem() : recordingUid(Settings::GetInt("devtools.combatPlaybackUid")) {}

CombatPlaybackSystem::~CombatPlaybackSystem() = default;

void CombatPlaybackSystem::Start() { ReStart(); }

void CombatPlaybackSystem::OnDisable() {
    waits_ = 0;
    GiveUidBack();
}

void CombatPlaybackSystem::OnDestroy() { OnDisable(); }

void CombatPlaybackSystem::BorrowUid() {
    if (recordingUid <= 0 || uidTaken_) return;
    uidBefore_ = OnlineGameInfo::uid.load();
    uidTaken_ = true;
    OnlineGameInfo::uid = recordingUid;
    hold_ = std::make_unique<ServerHold>("a recording plays as user " + std::to_string(recordingUid));
}

void CombatPlaybackSystem::GiveUidBack() {
    if (!uidTaken_ || waits_ > 0) return;
    if (OnlineGameInfo::uid.load() == recordingUid) OnlineGameInfo::uid = uidBefore_;
    uidTaken_ = false;
    hold_.reset();
}

void CombatPlaybackSystem::ReStart() {
    Queue();
    if (!stepQueue.empty()) BorrowUid();
    Execute();
}

void CombatPlaybackSystem::SetSpeed(int speed) {
    if (speed <= 0) {
        Log::Warning("replay speed must be positive; kept at " + std::to_string(timeSpeed));
        return;
    }
    timeSpeed = static_cast<float>(speed);
}

Task CombatPlaybackSystem::DelayExecute(float delayTime) {
    co_await WaitForSeconds(std::max(delayTime / std::max(timeSpeed, 1e-3f), 0.0f));
    --waits_;
    Execute();
}

void CombatPlaybackSystem::Execute() {
    while (!stepQueue.empty()) {
        const std::string line = stepQueue.front();
        auto tree = wire::ParseTree(line);
        if (!tree || !tree.value().is_object() || !tree.value().contains("method") ||
            !tree.value()["method"].is_string()) {
            Log::Error("recorded line not read: " + line.substr(0, 80));
            GiveUidBack();
            return;  // the chain stops; the line stays for a later ReStart
        }
        stepQueue.pop_front();
        const std::string method = tree.value()["method"].get<std::string>();
        if (method == "RecordTime") {
            auto stamp = tree.value().find("time");
            float t = stamp != tree.value().end() && stamp->is_number() ? stamp->get<float>() : 0.0f;
            if (startTime == 0) {
                startTime = t;
                continue;
            }
            float d = t - startTime;
            Log::Info("延迟执行下一条：" + std::to_string(d));
            startTime = t;
            ++waits_;
            StartCoroutine(DelayExecute(d));
            return;
        }
        if (!Apply(method, line)) {
            stepQueue.push_front(line);
            GiveUidBack();
            return;
        }
    }
    GiveUidBack();  // the recording is over
}

bool CombatPlaybackSystem::Apply(const std::string& method, const std::string& line) {
    if (Skipped(method)) return true;
    UIManager* table = UIManager::_instance;
    if (!table) {
        Log::Error("local replay: no table controller");
        return false;
    }
    if (method == "onGameEnd") {
        // The hands are shown, without result panel, sound or log upload. A
        // recorder beside the table still hears the line, as the table's own.
        table->OnExecuteEvent.Invoke(line);
        auto end = wire::Parse<OnGameEnd>(line);
        if (!end) {
            Log::Error(end.error());
            return false;
        }
        for (PlayerNode* seat : table->Seats()) {
            PlayerResult* result = seat->result.get();
            if (!result || !end.value().result) continue;
            for (const ResultItem& item : *end.value().result) {
                if (item.pos == seat->pos) result->result = item;
            }
        }
        for (PlayerNode* seat : table->Seats()) {
            if (PlayerResult* result = seat->result.get()) result->ShowResult();
        }
        if (TableTimer::_instance) TableTimer::_instance->ResetTimer();
        table->DelayShowReadyBtn();
        table->HideFetchBtn();
        table->HideGrabOper();
        ++applied;
        return true;
    }
    // Everything else is the live table's own handling of the line.
    table->HandleLine(line);
    ++applied;
    return true;
}

}  // namespace mj
