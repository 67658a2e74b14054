/*
 * The GET starts at once, but its bytes are decoded only when an accessor first asks after the
 * request is done. ok(), error(), clip() and tooLong() go through Decode(), which caches one
 * outcome in the mutable members, so their answers agree.
 */
#include "platform/audio/audio_download.h"

namespace mj {

namespace {
// The query goes first so that a slash or dot in it cannot mislead the search:
// "a/hit.v2.mp3?x=1.0/2" gives "hit.v2". A name whose only dot comes first is kept whole.
std::string NameFromUrl(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    auto slash = path.find_last_of('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = last.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? last : last.substr(0, dot);
}
}  // namespace

std::shared_ptr<AudioDownload> AudioDownload::Start(const std::string& url, AudioFormat format,
                                                    const HttpOptions& options, double maxSeconds) {
    std::shared_ptr<AudioDownload> d(new AudioDownload());
    d->format_ = format;
    d->maxSeconds_ = maxSeconds;
    d->name_ = NameFromUrl(url);
    d->request_ = HttpClient::GetAsync(url, options);
    return d;
}

void AudioDownload::Decode() const {
    if (decoded_ || !request_->done()) return;
    // Set before the outcome is known, so a failed transfer or decode is not tried again.
    decoded_ = true;
    if (!request_->ok()) return;
    auto clip = AudioClip::Decode(request_->bytes(), format_, name_, maxSeconds_);
    if (clip) {
        clip_ = std::move(clip).value();
    } else {
        tooLong_ = AudioClip::IsTooLong(clip.error());
        decodeError_ = "cannot decode " + request_->url() + ": " + clip.error();
    }
}

bool AudioDownload::tooLong() const {
    Decode();
    return tooLong_;
}

bool AudioDownload::ok() const {
    Decode();
    return request_->ok() && clip_ != nullptr;
}

std::string AudioDownload::error() const {
    Decode();
    if (!request_->done()) return {};
    if (!request_->ok()) return request_->error();
    return decodeError_;
}

std::shared_ptr<AudioClip> AudioDownload::clip() const {
    Decode();
    return clip_;
}

}  // namespace mj
