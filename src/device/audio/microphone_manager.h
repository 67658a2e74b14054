// MicrophoneManager: records the default microphone into a 10 s clip for voice messages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/files.h"
#include "platform/core/task.h"

namespace mj {

class MicrophoneManager : public Component {
public:
    static constexpr int HEADER_SIZE = 44;
    static constexpr int RECORD_TIME = 10;
    static constexpr int RECORD_RATE = 44100;
    // A device that delivers no sample within this much game time counts as none.
    static constexpr float kFirstSampleSeconds = 1.0f;

    static inline MicrophoneManager* m_instance = nullptr;
    static inline std::vector<std::string> micArray;

    std::shared_ptr<AudioClip> audioClip;  // the current recording
    std::string beginTime;                 // date and time of the last start
    float sensitivity = 100;
    float loudness = 0;

    // The recorder; created on first use on the kept object "MicManager".
    static MicrophoneManager* GetInstance();

    // Starts a 10 s recording of the default device. The first sample is
    // awaited in a task (the frame goes on); none within kFirstSampleSeconds
    // ends the recording and logs "No Record Device!".
    void StartRecord();
    void StopRecord();
    // True from StartRecord until the recording ends or fails.
    bool isRecording() const;
    // True once the device has delivered its first sample.
    bool hasSamples() const { return started_; }
    // WAV bytes of the first `share` (0..1) of the clip; empty without a clip.
    Bytes GetBS(float share) const;

    void OnDestroy() override;

private:
    Task AwaitFirstSample();

    bool started_ = false;
    TaskId wait_;
};

}  // namespace mj
