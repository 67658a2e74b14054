// AudioDownload: a WAV or MP3 clip fetched from a URL by a request stepped per frame.
//
//   auto download = AudioDownload::Start(url, AudioFormat::Mp3);
//   co_await download->Wait();
//   if (!download->ok()) Log::Error(download->error());
//   else source->SetClip(download->clip());
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/net/http_client.h"

namespace mj {

class AudioDownload {
public:
    // A plain GET on the current engine's frames (main thread only). The clip is
    // named after the last part of the URL's path. With `maxSeconds` > 0 a clip
    // that plays longer is not decoded past it and is no clip (tooLong()).
    static std::shared_ptr<AudioDownload> Start(const std::string& url, AudioFormat format,
                                                const HttpOptions& options = {}, double maxSeconds = 0.0);

    bool done() const { return request_->done(); }
    // Done, downloaded and decoded.
    bool ok() const;
    // The transfer's or the decoder's error; empty while running or when ok.
    std::string error() const;
    // The decoded clip once ok, else null. Decoded on first use after the download.
    std::shared_ptr<AudioClip> clip() const;
    // Downloaded, and refused by the decoder as longer than `maxSeconds`.
    bool tooLong() const;
    const std::string& url() const { return request_->url(); }
    const HttpRequest& request() const { return *request_; }

    void Cancel() { request_->Cancel(); }
    // co_await download->Wait(): resumes in the first frame in which it is done.
    detail::WaitAwaiter Wait() { return request_->Wait(); }

private:
    AudioDownload() = default;
    void Decode() const;

    std::shared_ptr<HttpRequest> request_;
    AudioFormat format_ = AudioFormat::Auto;
    double maxSeconds_ = 0.0;
    std::string name_;
    mutable bool decoded_ = false;
    mutable std::shared_ptr<AudioClip> clip_;
    mutable std::string decodeError_;
    mutable bool tooLong_ = false;
};

}  // namespace mj
