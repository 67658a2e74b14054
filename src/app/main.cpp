// mahjong-client: the executable (the window and scenes arrive with the UI layer).
#include "platform/engine.h"
#include "platform/log.h"

int main(int, char**) {
    mj::Log::SetEcho(true);
    mj::Engine engine;
    engine.StepFrames(1);
    return 0;
}
