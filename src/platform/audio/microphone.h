// Microphone: records a capture device into an AudioClip (SDL capture, or a fake tone for tests).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/result.h"

namespace mj {

// Samples captured on one opened device.
class CaptureStream {
public:
    virtual ~CaptureStream() = default;
    // Appends the mono samples (-1..1) captured since the last call and returns
    // how many samples before them were dropped for lack of room. Main thread.
    virtual std::size_t Read(std::vector<float>& out) = 0;
};

// A kind of capture device.
class MicrophoneBackend {
public:
    virtual ~MicrophoneBackend() = default;
    virtual const char* name() const = 0;
    virtual std::vector<std::string> Devices() = 0;
    // Starts capturing `device` ("" = the default one) at `frequency` Hz; at
    // most `capacity` samples are kept between two reads (older ones dropped).
    virtual Result<std::unique_ptr<CaptureStream>> Open(const std::string& device, int frequency,
                                                        std::size_t capacity) = 0;
};

struct FakeMicrophoneOptions {
    std::vector<std::string> devices{"Fake Microphone"};  // empty: no device
    double toneHz = 440.0;
    float amplitude = 0.5f;
};

// Hears a sine tone in step with game time: after t seconds of frames since
// the start, t × frequency samples have arrived.
class FakeMicrophone : public MicrophoneBackend {
public:
    explicit FakeMicrophone(FakeMicrophoneOptions options = {}) : options_(std::move(options)) {}
    const char* name() const override { return "fake"; }
    std::vector<std::string> Devices() override { return options_.devices; }
    Result<std::unique_ptr<CaptureStream>> Open(const std::string& device, int frequency,
                                                std::size_t capacity) override;
    // The value of sample `index` of a recording at `frequency` Hz.
    static float Sample(const FakeMicrophoneOptions& options, long index, int frequency);

private:
    FakeMicrophoneOptions options_;
};

// SDL2 audio capture: a capture callback thread fills a locked ring that the
// main thread drains.
std::unique_ptr<MicrophoneBackend> MakeSdlMicrophone();

// Recording into clips, one per device. Main thread only. Captured samples are
// copied into the clip whenever one of these calls runs (Update does only that).
class Microphone {
public:
    static std::vector<std::string> devices();
    // A mono clip of lengthSec × frequency samples that fills as the device
    // records; without looping the recording ends when the clip is full. The
    // first samples come with later frames (fake) or from the capture thread, so
    // wait for GetPosition() > 0 in a task or with a wall-clock limit.
    static Result<std::shared_ptr<AudioClip>> Start(const std::string& deviceName, bool loop, int lengthSec,
                                                    int frequency);
    static void End(const std::string& deviceName);
    static bool IsRecording(const std::string& deviceName);
    // The next sample index to be written; 0 when not recording.
    static int GetPosition(const std::string& deviceName);
    static void Update();

    // The backend in use (the fake one until Audio::Init or UseSdl); changing
    // it ends every recording.
    static void UseBackend(std::unique_ptr<MicrophoneBackend> backend);
    static void UseFake(FakeMicrophoneOptions options = {});
    static void UseSdl();
    static MicrophoneBackend& backend();
};

}  // namespace mj
