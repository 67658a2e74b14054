/*
 * Records from a capture device into an AudioClip that the caller already holds. Start() opens a
 * CaptureStream on the current backend, and Pump() moves what the stream has gathered into the
 * clip, so the clip fills only when Update(), End(), IsRecording() or GetPosition() runs. SDL
 * delivers samples on its own thread into a locked ring; the rest is unlocked and belongs to one
 * thread. The fake backend computes a tone from game time instead. Read() also reports how many
 * samples were lost, which keeps positions in step with time.
 */
#include "platform/audio/microphone.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace mj {

namespace {

// With both limits the frame count is at most 3600 × 192000 = 691200000, which fits an int; check
// that again before raising either.
constexpr int kMostSeconds = 3600;
constexpr int kMostFrequency = 192000;

double GameTime() { return Engine::Current() ? Engine::Current()->time() : 0.0; }

// ---- fake ----

class FakeStream : public CaptureStream {
public:
    FakeStream(FakeMicrophoneOptions options, int frequency, std::size_t capacity) :
        options_(std::move(options)), frequency_(frequency), capacity_(static_cast<long>(capacity)), start_(GameTime()) {}

    std::size_t Read(std::vector<float>& out) override {
        // The small addend absorbs rounding: 0.29 s at 100 Hz computes as 28.999999999999996,
        // which would otherwise floor to 28 instead of 29.
        long target = static_cast<long>(std::floor((GameTime() - start_) * frequency_ + 1e-3));
        if (target <= produced_) return 0;
        // Only the newest `capacity_` samples are produced: with 0 produced, 1500 due and a
        // capacity of 1000, 500 count as dropped and 500..1499 are returned.
        long first = std::max(produced_, target - capacity_);
        // Numbering samples from the stream's start keeps the tone unbroken across reads.
        for (long i = first; i < target; ++i) out.push_back(FakeMicrophone::Sample(options_, i, frequency_));
        auto dropped = static_cast<std::size_t>(first - produced_);
        produced_ = target;
        return dropped;
    }

private:
    FakeMicrophoneOptions options_;
    int frequency_;
    long capacity_;
    double start_;
    long produced_ = 0;
};

// ---- SDL capture ----

// Filled by SDL's capture thread, drained by the main thread.
struct CaptureRing {
    // At least one slot, because the callback and Read() take indexes modulo the size.
    explicit CaptureRing(std::size_t capacity) : buf(std::max<std::size_t>(capacity, 1)) {}
    std::mutex mutex;
    std::vector<float> buf;
    std::size_t start = 0;  // oldest sample
    std::size_t count = 0;
    std::size_t dropped = 0;  // overwritten before they were read
};

// Open() asks for mono floats, so 4096 bytes are 1024 samples. The lock covers the whole copy,
// since Read() resets the same counters on the main thread.
void CaptureCallback(void* user, Uint8* stream, int len) {
    auto* ring = static_cast<CaptureRing*>(user);
    const auto* samples = reinterpret_cast<const float*>(stream);
    std::size_t n = static_cast<std::size_t>(std::max(len, 0)) / sizeof(float);
    std::lock_guard lock(ring->mutex);
    std::size_t cap = ring->buf.size();
    for (std::size_t i = 0; i < n; ++i) {
        // When the ring is full this slot is the oldest one: with 4 slots, start 1 and count 4 it
        // is (1 + 4) % 4 = 1, and start then moves to 2.
        ring->buf[(ring->start + ring->count) % cap] = samples[i];
        if (ring->count < cap) {
            ++ring->count;
        } else {
            ring->start = (ring->start + 1) % cap;  // full: drop the oldest
            ++ring->dropped;
        }
    }
}

class SdlCaptureStream : public CaptureStream {
public:
    explicit SdlCaptureStream(std::size_t capacity) : ring_(std::make_unique<CaptureRing>(capacity)) {}
    // The body runs before ring_ is destroyed, so the callback has ended by the time its ring is
    // freed.
    ~SdlCaptureStream() override {
        if (device_) SDL_CloseAudioDevice(device_);  // joins the capture thread
    }

    Status Open(const std::string& name, int frequency) {
        SDL_AudioSpec want{};
        want.freq = frequency;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = CaptureCallback;
        want.userdata = ring_.get();
        SDL_AudioSpec have{};
        // The 1 asks for a capture device and a null name for the default one. The final 0 allows
        // no changes, so SDL converts and the callback can rely on mono floats at `frequency`.
        device_ = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 1, &want, &have, 0);
        if (device_ == 0) return Error{std::string("cannot open the microphone: ") + SDL_GetError()};
        // SDL opens a device paused; the callback gets samples only from here on.
        SDL_PauseAudioDevice(device_, 0);
        return {};
    }

    // Empties the ring, so each sample is handed out once. The dropped ones are older than those
    // returned, so the caller must account for them first.
    std::size_t Read(std::vector<float>& out) override {
        std::lock_guard lock(ring_->mutex);
        std::size_t cap = ring_->buf.size();
        for (std::size_t i = 0; i < ring_->count; ++i) out.push_back(ring_->buf[(ring_->start + i) % cap]);
        std::size_t dropped = ring_->dropped;
        ring_->start = 0;
        ring_->count = 0;
        ring_->dropped = 0;
        return dropped;
    }

private:
    std::unique_ptr<CaptureRing> ring_;
    SDL_AudioDeviceID device_ = 0;
};

class SdlMicrophone : public MicrophoneBackend {
public:
    ~SdlMicrophone() override {
        // SDL counts starts per subsystem, so this gives back only the one made by Init() and
        // leaves audio running for other users.
        if (inited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return "sdl"; }

    std::vector<std::string> Devices() override {
        std::vector<std::string> out;
        if (!Init()) return out;
        // SDL may give -1 when it cannot list devices; the loop then does nothing.
        int n = SDL_GetNumAudioDevices(1);
        for (int i = 0; i < n; ++i) {
            if (const char* d = SDL_GetAudioDeviceName(i, 1)) out.emplace_back(d);
        }
        return out;
    }

    Result<std::unique_ptr<CaptureStream>> Open(const std::string& device, int frequency,
                                                std::size_t capacity) override {
        if (!Init()) return Error{"no audio capture: " + initError_};
        auto stream = std::make_unique<SdlCaptureStream>(capacity);
        Status opened = stream->Open(device, frequency);
        if (!opened) return Error{opened.error()};
        return std::unique_ptr<CaptureStream>(std::move(stream));
    }

private:
    bool Init() {
        if (inited_) return true;
        // A failure leaves inited_ false, so the next call tries again.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            initError_ = SDL_GetError();
            return false;
        }
        inited_ = true;
        return true;
    }
    bool inited_ = false;
    std::string initError_;
};

// ---- recordings ----

struct Recording {
    std::string device;  // as resolved
    std::shared_ptr<AudioClip> clip;
    std::unique_ptr<CaptureStream> stream;  // null once the clip is full
    bool loop = false;
    int position = 0;
};

// Members are destroyed in reverse order, so the recordings close their streams before the backend
// can shut SDL audio down; keep `backend` declared first.
struct MicState {
    std::unique_ptr<MicrophoneBackend> backend = std::make_unique<FakeMicrophone>();
    std::vector<Recording> recordings;
    std::vector<float> scratch;
};

MicState& State() {
    static MicState s;
    return s;
}

std::string Resolve(const std::string& name) {
    if (!name.empty()) return name;
    auto devices = State().backend->Devices();
    return devices.empty() ? std::string() : devices.front();
}

// The pointer goes bad as soon as a recording is added or erased.
Recording* FindRecording(const std::string& name) {
    std::string device = Resolve(name);
    for (auto& r : State().recordings) {
        if (r.device == device) return &r;
    }
    return nullptr;
}

void Pump(Recording& r) {
    if (!r.stream) return;
    std::vector<float>& buf = State().scratch;
    buf.clear();
    std::size_t dropped = r.stream->Read(buf);
    int frames = r.clip->samples();
    if (frames <= 0 || (buf.empty() && dropped == 0)) return;
    if (r.loop) {
        // Samples that were dropped, or that the wrap overwrites anyway, only move the head.
        std::size_t at = 0;
        std::size_t skip = dropped;
        // Only the last `frames` samples can survive. With 10 frames, position 4, 3 dropped and 12
        // read, the first 2 are passed over, skip is 5 and writing starts at 9.
        if (buf.size() > static_cast<std::size_t>(frames)) {
            at = buf.size() - frames;
            skip += at;
        }
        r.position = static_cast<int>((r.position + skip) % frames);
        // Writes up to the clip's end, then on from 0: 5 samples at position 8 of 10 fill 8..9 and
        // 0..2.
        while (at < buf.size()) {
            std::size_t n = std::min(buf.size() - at, static_cast<std::size_t>(frames - r.position));
            r.clip->SetData(buf.data() + at, n, r.position);
            at += n;
            r.position = static_cast<int>((r.position + n) % frames);
        }
        return;
    }
    // Lost samples leave a gap of their own length, so later sound keeps its place in time. With
    // 10 frames, position 6, 2 lost and 5 read, the head moves to 8, 2 samples are written and the
    // other 3 are discarded.
    r.position = static_cast<int>(std::min<std::size_t>(r.position + dropped, frames));
    std::size_t n = std::min(buf.size(), static_cast<std::size_t>(frames - r.position));
    r.clip->SetData(buf.data(), n, r.position);
    r.position += static_cast<int>(n);
    if (r.position >= frames) r.stream.reset();  // full: the recording ends
}

}  // namespace

Result<std::unique_ptr<CaptureStream>> FakeMicrophone::Open(const std::string& device, int frequency,
                                                            std::size_t capacity) {
    if (options_.devices.empty()) return Error{"no microphone"};
    if (!device.empty() && std::find(options_.devices.begin(), options_.devices.end(), device) == options_.devices.end())
        return Error{"unknown microphone: " + device};
    // The stream gets its own copy of the options, so it does not depend on this backend's
    // lifetime.
    return std::unique_ptr<CaptureStream>(std::make_unique<FakeStream>(options_, frequency, capacity));
}

float FakeMicrophone::Sample(const FakeMicrophoneOptions& options, long index, int frequency) {
    // Only the fraction of a cycle goes into the sine, which keeps its argument small at high
    // indexes. A 100 Hz tone at 400 samples per second has phase 0.25 at index 1, so that sample
    // is the full amplitude.
    double phase = std::fmod(options.toneHz * static_cast<double>(index) / frequency, 1.0);
    return static_cast<float>(options.amplitude * std::sin(2.0 * std::numbers::pi * phase));
}

std::unique_ptr<MicrophoneBackend> MakeSdlMicrophone() { return std::make_unique<SdlMicrophone>(); }

std::vector<std::string> Microphone::devices() { return State().backend->Devices(); }

Result<std::shared_ptr<AudioClip>> Microphone::Start(const std::string& deviceName, bool loop, int lengthSec,
                                                     int frequency) {
    if (lengthSec <= 0 || lengthSec > kMostSeconds) return Error{"recording length out of range: " + std::to_string(lengthSec)};
    if (frequency <= 0 || frequency > kMostFrequency) return Error{"sample rate out of range: " + std::to_string(frequency)};
    MicState& s = State();
    std::vector<std::string> listed = s.backend->Devices();
    if (!deviceName.empty() && std::find(listed.begin(), listed.end(), deviceName) == listed.end())
        return Error{"unknown microphone: " + deviceName};
    // Comes after the checks, so a request they refuse leaves a running recording alone, and
    // before the open, so the earlier stream on this device has closed by then.
    End(deviceName);

    int frames = lengthSec * frequency;
    // The stream can hold the whole clip, so updates may be as much as `lengthSec` apart before
    // samples are lost.
    auto stream = s.backend->Open(deviceName, frequency, static_cast<std::size_t>(frames));
    if (!stream) return Error{stream.error()};
    Recording r;
    r.device = Resolve(deviceName);
    r.clip = AudioClip::Create("Microphone", frames, 1, frequency);
    r.stream = std::move(stream).value();
    r.loop = loop;
    s.recordings.push_back(std::move(r));
    // The caller shares this clip with the recording and sees it fill up as Pump() writes.
    return s.recordings.back().clip;
}

void Microphone::End(const std::string& deviceName) {
    Recording* r = FindRecording(deviceName);
    if (!r) return;
    // Takes in what was captured since the last update before the stream closes.
    Pump(*r);
    // A copy, because the erase moves and destroys recordings, including the one `r` points to.
    std::string device = r->device;
    std::erase_if(State().recordings, [&](const Recording& x) { return x.device == device; });
}

bool Microphone::IsRecording(const std::string& deviceName) {
    // Brought up to date first, so a clip that has just filled counts as ended.
    Update();
    Recording* r = FindRecording(deviceName);
    return r && r->stream;
}

// A result of 0 can mean a recording at its start, a loop that has just wrapped, or no recording;
// IsRecording() tells the last apart.
int Microphone::GetPosition(const std::string& deviceName) {
    Update();
    Recording* r = FindRecording(deviceName);
    return r && r->stream ? r->position : 0;
}

void Microphone::Update() {
    MicState& s = State();
    for (auto& r : s.recordings) Pump(r);
    // Done after the loop because Pump() only marks a full clip by dropping its stream, and
    // erasing there would upset the iteration.
    std::erase_if(s.recordings, [](const Recording& r) { return !r.stream; });
}

// Running recordings end without a last Pump(), so samples not yet read are lost; their clips live
// on with whoever holds them. A null backend selects a new fake one.
void Microphone::UseBackend(std::unique_ptr<MicrophoneBackend> backend) {
    MicState& s = State();
    s.recordings.clear();  // closes the streams before their backend goes
    s.backend = backend ? std::move(backend) : std::make_unique<FakeMicrophone>();
}

void Microphone::UseFake(FakeMicrophoneOptions options) { UseBackend(std::make_unique<FakeMicrophone>(std::move(options))); }

void Microphone::UseSdl() { UseBackend(MakeSdlMicrophone()); }

MicrophoneBackend& Microphone::backend() { return *State().backend; }

}  // namespace mj
