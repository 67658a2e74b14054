// ServerHold: while one lives the client reaches no server: HTTP requests, socket connects and socket sends fail at once.
#pragma once

#include <string>

namespace mj {

// Any thread. Holds stack: the request is refused while any one lives.
class ServerHold {
public:
    // `why` ends every refusal's error text, e.g. "a recording plays".
    explicit ServerHold(std::string why);
    ~ServerHold();
    ServerHold(const ServerHold&) = delete;
    ServerHold& operator=(const ServerHold&) = delete;

    // Why requests are refused now; empty when no hold lives.
    static std::string Reason();
    // The error of a refused request: "no server while " + the reason.
    static std::string Refusal();

private:
    std::string why_;
};

}  // namespace mj
