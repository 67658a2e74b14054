/*
 * Strips a leading policy document from a piece just before LineFramer::Emit counts it and hands
 * it out.
 */
#include "connection/socket/line_framer.h"

namespace mj {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void TrimFront(std::string_view& s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
}

}  // namespace

bool LineFramer::StripPolicy(std::string_view& piece) {
    // Work on a copy, so that `piece` stays untouched, leading blanks included, whenever the
    // result is false. For example, "<cross-domain-policy/> {}" becomes "{}" and gives true.
    std::string_view rest = piece;
    TrimFront(rest);
    if (rest.empty() || rest.front() != '<') return false;
    if (rest.find("cross-domain-policy") == std::string_view::npos) return false;
    static constexpr std::string_view kEnds[] = {"</cross-domain-policy>", "<cross-domain-policy/>"};
    for (std::string_view end : kEnds) {
        std::size_t at = rest.find(end);
        if (at == std::string_view::npos) continue;
        rest.remove_prefix(at + end.size());
        TrimFront(rest);
        piece = rest;
        return true;
    }
    return false;  // an unfinished policy document: left to the JSON check
}

}  // namespace mj
