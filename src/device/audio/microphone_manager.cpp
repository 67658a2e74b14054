/*
 * Keeps one recorder for the default microphone and turns its clip into bytes. StartRecord opens a
 * clip and leaves AwaitFirstSample to decide whether the device really delivers, StopRecord ends
 * the capture, and GetBS encodes the clip. started_ links them: it turns true only once a sample
 * has come, and GetBS gives nothing before that. StopRecord keeps the clip, so encoding can follow
 * it.
 */
#include "device/audio/microphone_manager.h"

#include <ctime>

#include "device/audio/from_audio_clip_length.h"
#include "platform/audio/microphone.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace mj {
namespace {

std::string NowText() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}

}  // namespace

MicrophoneManager* MicrophoneManager::GetInstance() {
    if (m_instance) return m_instance;
    // The device list is read when the instance is made; StartRecord and StopRecord test this list
    // and do not ask the device again.
    micArray = Microphone::devices();
    if (micArray.empty()) Log::Error("no mic device");
    for (const auto& name : micArray) Log::Info("device name = " + name);
    GameObject* object = GameObject::Create("MicManager");
    object->DontDestroyOnLoad();
    m_instance = object->AddComponent<MicrophoneManager>();
    return m_instance;
}

void MicrophoneManager::OnDestroy() {
    if (m_instance == this) m_instance = nullptr;
    if (Microphone::IsRecording("")) Microphone::End("");
}

void MicrophoneManager::StartRecord() {
    if (micArray.empty()) {
        Log::Info("No Record Device!");
        return;
    }
    // An older wait has to go first: its deadline would otherwise fall into the new recording and
    // could end it.
    if (wait_) StopCoroutine(wait_);
    Microphone::End("");
    started_ = false;
    beginTime = NowText();
    auto clip = Microphone::Start("", false, RECORD_TIME, RECORD_RATE);
    if (!clip) {
        Log::Info("No Record Device!");
        audioClip.reset();
        return;
    }
    audioClip = clip.value();
    wait_ = StartCoroutine(AwaitFirstSample());
}

Task MicrophoneManager::AwaitFirstSample() {
    const double deadline = Time::time() + kFirstSampleSeconds;
    co_await WaitUntil([deadline] { return Microphone::GetPosition("") > 0 || Time::time() >= deadline; });
    wait_ = {};
    // The wait ends on a sample or on the deadline, so the position is read again to tell which
    // one it was.
    if (Microphone::GetPosition("") > 0) {
        started_ = true;
        Log::Info("StartRecord");
        co_return;
    }
    Microphone::End("");
    audioClip.reset();
    Log::Info("No Record Device!");
}

void MicrophoneManager::StopRecord() {
    if (micArray.empty()) {
        Log::Info("No Record Device!");
        return;
    }
    // A wait left running would meet its deadline after the stop and could drop the clip that
    // GetBS still needs.
    if (wait_) {
        StopCoroutine(wait_);
        wait_ = {};
    }
    if (Microphone::IsRecording("")) {
        Microphone::End("");
        Log::Info("StopRecord");
    }
}

bool MicrophoneManager::isRecording() const { return audioClip && Microphone::IsRecording(""); }

Bytes MicrophoneManager::GetBS(float share) const {
    if (!audioClip || !started_) return {};
    return FromAudioClipLength(audioClip, share);
}

}  // namespace mj
