// Client logs: LogFileHelper (a bounded capture of the engine log, saved to a file and uploaded), SaveLogFile, GetWriteLogInfo (the server's log switch) and AndroidGetInfo (connection readout).
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/files.h"
#include "platform/core/handle.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/ui/text.h"

namespace mj {

// The captured lines: a ring of at most kMaxLines lines of at most kMaxLineBytes each; any thread.
class LogRing {
public:
    static constexpr std::size_t kMaxLines = 2000;
    static constexpr std::size_t kMaxLineBytes = 2048;

    void Push(std::string line);
    std::vector<std::string> Drain();  // every line, oldest first; the ring is empty afterwards
    std::size_t size() const;
    std::size_t dropped() const;  // lines pushed out since the last drain

private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    std::size_t dropped_ = 0;
};

// The line with the signed-in player's token, login hash, phone, ID number, real name and nickname starred out.
std::string RedactPersonal(std::string line);

class LogFileHelper : public Component {
public:
    static LogFileHelper* _instance;
    static constexpr std::size_t kMaxUploadBytes = 512 * 1024;  // the newest lines are kept
    static constexpr std::size_t kKeptFiles = 5;                // log files left after an upload
    static constexpr const char* kFileSuffix = "logo.txt";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The engine's log listener (any thread): errors two lines, ordinary logs one, warnings none.
    void HandleLog(LogLevel level, std::string_view message);
    // Writes the queued lines to a new file and uploads them.
    void SaveFile();
    void Upload(const Bytes& bs);
    static HttpForm Form(const Bytes& bs);

    // The log file folder's files made by SaveFile, oldest first.
    static std::vector<std::string> LogFiles();
    std::size_t queued() const { return ring_->size(); }
    std::string lastFile;  // path of the last file written

private:
    Task UploadTask(HttpForm form);
    static void RotateFiles();
    std::shared_ptr<LogRing> ring_ = std::make_shared<LogRing>();
    int listener_ = 0;
};

class SaveLogFile : public Component {
public:
    void Awake() override;
    void Save();
};

// Reads the server's log switch file once when it starts.
class GetWriteLogInfo : public Component {
public:
    void Start() override;
    // What an answer does: the switch is on for exactly "1".
    static void Apply(const std::string& answer);

private:
    Task Fetch();
};

class AndroidGetInfo : public Component {
public:
    Handle<Text> txt;
    void Awake() override;
    void NetInfo();
};

}  // namespace mj
