// LineFramer: cuts the bytes received on one connection into message lines.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace mj {

// Lines end with "\r\n". A NUL byte also ends a piece (the server's
// cross-domain policy answer is NUL-terminated), and a policy document in
// front of a line is cut off, so the JSON line beside it still comes through.
// Empty pieces are dropped. Bytes are kept as they arrive: a UTF-8 character
// split over two reads is whole in its line.
class LineFramer {
public:
    // Pending bytes without a line end beyond this are a broken stream.
    static constexpr std::size_t kMaxPending = std::size_t{1} << 20;

    struct FeedResult {
        std::size_t lines = 0;     // lines handed out by this call
        std::size_t policies = 0;  // policy documents cut off
        bool overflow = false;     // more than kMaxPending bytes without a line end; the buffer was emptied
    };

    // Appends `bytes` and calls `onLine(std::string_view)` for every complete
    // line, in order. The view is valid only during the call.
    template <class OnLine>
    FeedResult Feed(std::string_view bytes, OnLine&& onLine);

    // Bytes received after the last line end.
    std::size_t pending() const { return buffer_.size(); }
    void Clear() {
        buffer_.clear();
        scanFrom_ = 0;
    }

    // Cuts a policy document off the front of `piece`; true when one was found.
    static bool StripPolicy(std::string_view& piece);

private:
    // Hands out every piece of `text` that ends before its last separator;
    // returns the offset just past that separator.
    template <class OnLine>
    std::size_t Cut(std::string_view text, std::size_t scanFrom, FeedResult& result, OnLine& onLine);

    template <class OnLine>
    static void Emit(std::string_view piece, FeedResult& result, OnLine& onLine);

    std::string buffer_;
    std::size_t scanFrom_ = 0;  // where the search for the next separator resumes
};

// ---- templates ----

template <class OnLine>
void LineFramer::Emit(std::string_view piece, FeedResult& result, OnLine& onLine) {
    if (StripPolicy(piece)) ++result.policies;
    if (piece.empty()) return;
    ++result.lines;
    onLine(piece);
}

template <class OnLine>
std::size_t LineFramer::Cut(std::string_view text, std::size_t scanFrom, FeedResult& result, OnLine& onLine) {
    std::size_t start = 0;
    std::size_t i = scanFrom;
    const std::size_t n = text.size();
    while (i < n) {
        const char* hit = static_cast<const char*>(std::memchr(text.data() + i, '\r', n - i));
        const char* nul = static_cast<const char*>(std::memchr(text.data() + i, '\0', (hit ? hit - text.data() : n) - i));
        if (nul) {
            std::size_t at = static_cast<std::size_t>(nul - text.data());
            Emit(text.substr(start, at - start), result, onLine);
            start = i = at + 1;
            continue;
        }
        if (!hit) break;
        std::size_t at = static_cast<std::size_t>(hit - text.data());
        if (at + 1 >= n) break;  // "\r" at the end: wait for what follows
        if (text[at + 1] == '\n') {
            Emit(text.substr(start, at - start), result, onLine);
            start = i = at + 2;
        } else {
            i = at + 1;
        }
    }
    return start;
}

template <class OnLine>
LineFramer::FeedResult LineFramer::Feed(std::string_view bytes, OnLine&& onLine) {
    FeedResult result;
    std::size_t consumed = 0;
    if (buffer_.empty()) {
        // Common case: whole lines in one read, cut straight from the read.
        consumed = Cut(bytes, 0, result, onLine);
        buffer_.assign(bytes.substr(consumed));
    } else {
        buffer_.append(bytes);
        consumed = Cut(buffer_, scanFrom_, result, onLine);
        buffer_.erase(0, consumed);
    }
    // A trailing "\r" may still be the start of a line end.
    scanFrom_ = buffer_.empty() ? 0 : buffer_.size() - 1;
    if (buffer_.size() > kMaxPending) {
        Clear();
        result.overflow = true;
    }
    return result;
}

}  // namespace mj
