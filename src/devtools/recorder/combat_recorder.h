// CombatRecorder: writes every table line the table controller accepts, each behind a time line, into "CombatRecorder.txt".
//
// Each entry is appended and flushed as it arrives, so a run that ends
// without SaveFile still leaves its recording. A recording already there is
// kept as "CombatRecorder.prev.txt". Personal members (token, phone, legal
// name, ID number, address) are written as empty texts.
#pragma once

#include <deque>
#include <fstream>
#include <string>

#include "platform/core/component.h"

namespace mj {

// The time line before each recorded table line: {"time":12.5,"method":"RecordTime"}.
struct RecordTime {
    double time = 0;
    std::string method = "RecordTime";
    std::string Line() const;
};

class CombatRecorder : public Component {
public:
    static constexpr const char* kFileName = "CombatRecorder.txt";
    static constexpr const char* kPreviousName = "CombatRecorder.prev.txt";
    inline static CombatRecorder* _instance = nullptr;

    std::deque<std::string> combatStep;  // entries not yet written

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The table controller's line handler: queues a time line and the line, then writes both.
    void AddCommond(const std::string& cmd);
    // Writes what is queued and closes the file.
    void SaveFile();

    // The line with every personal member (at any depth) emptied; a line that is no JSON stays as it is.
    static std::string Blank(const std::string& line);
    static std::string Path();

private:
    void Subscribe();
    void Flush();
    std::ofstream sw;
    bool subscribed_ = false;
    int listener_ = 0;
};

}  // namespace mj
