/*
 * Turns the text of a recorded game into a queue of JSON lines and plays them back on the replay
 * table. SaveLaunch stores the board answer and hands the detail answer to SaveActions, which
 * refills messageQueue and sets the rule set in OnlineGameInfo::roomway. Execute later pops lines
 * until one succeeds, and DoAction dispatches each on its "method" field to the matching seat or
 * table text. Both ends share the one _instance, so the steps must be saved before Execute has
 * anything to apply.
 */
#include "replay/socket_history_queue.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "replay/play_back_node.h"
#include "replay/playback_manager.h"
#include "replay/replay_records.h"
#include "shared/online_game_info.h"
#include "table/seats/player_node.h"

namespace mj {
namespace {

// Recorded lines may carry escaped quotes, which would not parse as JSON: {\"pos\":1} becomes
// {"pos":1} here.
std::string WithoutBackslashes(std::string line) {
    std::erase(line, '\\');
    return line;
}

// "roomway" of the first recorded line: an integer, or a text holding one.
std::optional<int> RoomWay(const std::string& firstLine) {
    auto tree = wire::ParseTree(firstLine);
    if (!tree || !tree.value().is_object()) return std::nullopt;
    auto it = tree.value().find("roomway");
    if (it == tree.value().end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int>();
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        try {
            std::size_t used = 0;
            // stoi stops at the first character that is no digit, so the used count must match the
            // whole text: "12" gives 12, while "12ab" stops after two of four characters and gives
            // no value. Text without a number, or one too large for int, throws and ends in the
            // same nullopt.
            int v = std::stoi(s, &used);
            if (used == s.size()) return v;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

template <class R>
Result<R> ReadStep(const std::string& line) {
    return wire::ParseLenient<R>(line);
}

}  // namespace

SocketHistoryQueue* SocketHistoryQueue::Get() {
    if (_instance) return _instance;
    GameObject* object = GameObject::Create("SocketHistoryQueue");
    object->DontDestroyOnLoad();
    auto* queue = object->AddComponent<SocketHistoryQueue>();
    // Awake also sets _instance. This line covers the case where it has not run by the time
    // AddComponent returns, so Get never returns null after creating the object.
    if (!_instance) _instance = queue;
    return _instance;
}

void SocketHistoryQueue::Awake() {
    if (!_instance) _instance = this;
}

void SocketHistoryQueue::Start() { Test(); }

void SocketHistoryQueue::OnDestroy() {
    // A second copy going away must not clear the pointer to the live one.
    if (_instance == this) _instance = nullptr;
}

void SocketHistoryQueue::Test() {
    // With both sample texts empty nothing is touched, so a head and steps stored by a launcher
    // before Start survive it.
    if (testHead.empty() && testActions.empty()) return;
    headInfo = testHead;
    if (!testActions.empty()) {
        if (auto saved = SaveActions(testActions); !saved) Log::Warning(saved.error());
    }
}

std::vector<std::string> SocketHistoryQueue::StepLines(const std::string& process) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < process.size()) {
        // Cutting at either character makes "\r\n" yield one empty piece between the two, which
        // the end > start test drops: "a\r\n\r\nb" gives just "a" and "b".
        std::size_t end = process.find_first_of("\r\n", start);
        if (end == std::string::npos) end = process.size();
        if (end > start) {
            std::string line = WithoutBackslashes(process.substr(start, end - start));
            // Tested again for emptiness because a line made of backslashes alone is empty once
            // they are removed.
            if (!line.empty() && line.find("onReLogin") == std::string::npos) lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

Status SocketHistoryQueue::SaveActions(const std::string& actions) {
    // Cleared before anything is parsed, so a failure further down cannot leave steps of the
    // previous game to be played under the new one.
    messageQueue->Clear();
    skippedSteps = 0;
    Log::Info(actions);
    // The word "process" anywhere in the text marks a detail answer. Without it the text is taken
    // as bare step lines, and gameno and roomway keep their earlier values.
    if (actions.find("process") == std::string::npos) {
        for (auto& line : StepLines(actions)) messageQueue->Push(std::move(line));
        return {};
    }
    auto detail = wire::ParseLenient<PlayerDetail>(actions);
    if (!detail) return Error{"recorded game not read: " + detail.error()};
    gameno = detail.value().gameno.value_or("");
    std::vector<std::string> lines = StepLines(detail.value().process.value_or(""));
    // The rule set comes from the first recorded line, before lines are dropped.
    std::string first;
    {
        const std::string& process = detail.value().process.value_or("");
        std::size_t b = process.find_first_not_of("\r\n");
        if (b != std::string::npos) first = WithoutBackslashes(process.substr(b, process.find_first_of("\r\n", b) - b));
    }
    // The rule set is settled before any line is pushed, so an error here returns with an empty
    // queue. The first line is read separately from StepLines because a first line holding
    // "onReLogin" is dropped there but may still name the "roomway".
    auto way = RoomWay(first);
    if (!way) return Error{"recorded game not read: its first line has no rule set"};
    OnlineGameInfo::roomway = *way;
    for (auto& line : lines) messageQueue->Push(std::move(line));
    return {};
}

Status SocketHistoryQueue::SaveLaunch(int ticket, std::string head, const std::string& detail) {
    // Downloads can finish out of order. If tickets 1 and 2 were taken, launch_ is 2, and a late
    // answer for ticket 1 is turned away here before the head or the queue is changed.
    if (!IsCurrent(ticket)) return Error{"a newer replay was launched; this one is dropped"};
    // SaveActions may fail after the new head is in place, so the old one is kept aside and put
    // back on error.
    std::string previous = std::move(headInfo);
    headInfo = std::move(head);
    Status saved = SaveActions(detail);
    if (!saved) headInfo = std::move(previous);
    return saved;
}

void SocketHistoryQueue::Execute() {
    // Steps are stored on the shared instance, so a call on another copy is redirected to it.
    SocketHistoryQueue* self = _instance ? _instance : this;
    PlaybackManager* manager = PlaybackManager::_instance;
    auto lock = self->messageQueue->Acquire();
    while (auto line = self->messageQueue->Pop()) {
        // The replay table must exist before this is called: with no manager each line counts as
        // failed, and the loop runs the queue empty in one call.
        Status done = manager ? self->DoAction(*line, *manager) : Status(Error{"no replay table"});
        // One applied step ends the call, which keeps the replay at one step per call. A line with
        // a method DoAction does not handle also counts as applied and uses up the call.
        if (done) {
            Log::Info("<color=green>解析json:</color>" + *line);
            return;
        }
        ++self->skippedSteps;
        Log::Warning(done.error());
        Log::Warning("<color=red>无法解析json:</color>" + *line);
    }
}

Status SocketHistoryQueue::DoAction(const std::string& line, PlaybackManager& manager) {
    auto tree = wire::ParseTree(line);
    if (!tree) return Error{tree.error()};
    if (!tree.value().is_object()) return Error{"a step is not a JSON object"};
    Log::Info(line);
    auto m = tree.value().find("method");
    if (m == tree.value().end() || !m->is_string()) return Error{"a step without its method"};
    const std::string method = m->get<std::string>();

    // Recorded positions are the game's own, while the seat nodes hold display positions, so
    // DisplaySeat translates first. A negative result matches no seat and the action is silently
    // left out.
    auto onSeats = [&](int pos, const auto& action) {
        int display = manager.DisplaySeat(pos);
        for (PlayBackNode* seat : manager.Seats()) {
            if (seat && display >= 0 && seat->node() && seat->node()->pos == display) action(*seat);
        }
    };
    if (method == "onShowBones") {
        auto r = ReadStep<onShowBones>(line);
        if (!r) return Error{r.error()};
        // Counts the hands dealt since the last "zj" line, which resets playerNum to 0.
        ++manager.playerNum;
        onSeats(r.value().pos, [&](PlayBackNode& s) { s.InitHandCard(r.value().bones.value_or("")); });
    } else if (method == "responseOutBone") {
        auto r = ReadStep<responseOutBone>(line);
        if (!r) return Error{r.error()};
        onSeats(r.value().pos, [&](PlayBackNode& s) { s.OutBone(std::to_string(r.value().boneval)); });
    } else if (method == "sendFetchBone") {
        auto r = ReadStep<sendFetchBone>(line);
        if (!r) return Error{r.error()};
        Log::Info("抓牌");
        manager.SetText(manager.leftNumText, std::to_string(r.value().left));
        onSeats(r.value().pos, [&](PlayBackNode& s) { s.FetchBone(std::to_string(r.value().boneval)); });
    } else if (method == "responseGrab" || method == "responseSelf") {
        auto r = ReadStep<responseGrab>(line);
        if (!r) return Error{r.error()};
        int display = manager.DisplaySeat(r.value().pos);
        onSeats(r.value().pos, [&](PlayBackNode& s) {
            s.PG(display, r.value().way, std::to_string(r.value().boneval));
        });
    } else if (method == "showWinUser") {
        auto r = ReadStep<showWinUser>(line);
        if (!r) return Error{r.error()};
        onSeats(r.value().pos, [&](PlayBackNode& s) { s.Win(r.value().huway); });
    } else if (method == "zj") {
        auto r = ReadStep<RoomInit>(line);
        if (!r) return Error{r.error()};
        manager.SetText(manager.roomCodeText, r.value().roomname.value_or(""));
        manager.SetText(manager.boardNumText, std::to_string(r.value().circle));
        manager.SetText(manager.gameCodeText, gameno + "（点击局号刷新）");
        manager.playerNum = 0;
        onSeats(r.value().pos, [&](PlayBackNode& s) {
            if (PlayerNode* n = s.node()) n->ShowZhuangIcon();
        });
    }
    return {};
}

}  // namespace mj
