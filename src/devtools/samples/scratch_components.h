// The small scratch components kept beside the game: an audio check, a queue check, a log counter, an empty test.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"

namespace mj {

class GameObject;

// Logs the length of its clip when it starts.
class TestAudio : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    void Start() override;
};

// Logs three queued texts in order, then each line of `aaa`.
class TestScript : public Component {
public:
    std::deque<std::string> q;
    std::string aaa = "sds\nsd";
    void Start() override;
};

// A counter label kept across scenes; HandleLog counts the deal acknowledgements it is shown.
class MobileLog : public Component {
public:
    static constexpr std::size_t kKept = 20;
    inline static int count = 0;
    std::string log;
    Handle<Text> label;
    std::vector<std::string> str;
    Handle<GameObject> parent;

    void Start() override;
    void Update() override;
    static void AddCount() { ++count; }
    void HandleLog(const std::string& logString, const std::string& stackTrace, LogLevel type);

private:
    int shownCount_ = 0;  // the count `shown_` was made for
    std::string shown_;
};

class TestTest : public Component {};

}  // namespace mj
