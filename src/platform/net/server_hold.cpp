/*
 * Keeps a process-wide, mutex-guarded list of reasons, to which a hold adds its text for its
 * lifetime; the oldest one left is reported.
 */
#include "platform/net/server_hold.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace mj {
namespace {

struct Holds {
    std::mutex mutex;
    std::vector<std::string> reasons;  // oldest first
};

Holds& H() {
    static Holds* h = new Holds();
    return *h;
}

}  // namespace

ServerHold::ServerHold(std::string why) : why_(std::move(why)) {
    std::lock_guard lock(H().mutex);
    H().reasons.push_back(why_);
}

ServerHold::~ServerHold() {
    std::lock_guard lock(H().mutex);
    auto& r = H().reasons;
    // Erases one match only: of two holds with equal text, the other's entry stays.
    if (auto it = std::find(r.begin(), r.end(), why_); it != r.end()) r.erase(it);
}

std::string ServerHold::Reason() {
    std::lock_guard lock(H().mutex);
    return H().reasons.empty() ? std::string() : H().reasons.front();
}

std::string ServerHold::Refusal() { return "no server while " + Reason(); }

}  // namespace mj
