// Arbitrary byte streams through line framing, parsing and the message dispatch (no socket).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "connection/signin/heart_beat.h"
#include "connection/socket/line_framer.h"
#include "connection/popups/popup_message.h"
#include "connection/socket/queue_holders.h"
#include "connection/signin/socket_message_login.h"
#include "connection/socket/test_loom.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/main_thread.h"

namespace {

using namespace mj;

struct Root {
    Root() {
        Log::SetEnabled(false);
        for (const char* scene : {"roomMenu", "game", "game_ipad"}) engine.scenes().Register(scene, [] {});
        engine.scenes().LoadSceneNow("roomMenu");
        GameObject* root = GameObject::Create("NetworkRoot");
        loom = root->AddComponent<TestLoom>();
        queues = {root->AddComponent<SocketMessageUI>()->messageQueue.get(),
                  root->AddComponent<SocketMessageLogin>()->messageQueue.get(),
                  root->AddComponent<SocketMessageChat>()->messageQueue.get(),
                  root->AddComponent<SocketAudioChatQueue>()->messageQueue.get(),
                  root->AddComponent<HeartBeat>()->messageQueue.get()};
        GameObject* popup = GameObject::Create("Popup");
        popup->AddComponent<PopupMessage>();
        popup->DontDestroyOnLoad();
        root->DontDestroyOnLoad();
    }
    Engine engine;
    TestLoom* loom = nullptr;
    std::vector<MessageQueue*> queues;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Root* root = new Root();
    if (size == 0) return 0;
    // The first byte picks the read size, so lines are cut at every kind of boundary.
    std::size_t chunk = 1 + data[0] % 64;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    LineFramer framer;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        framer.Feed(bytes.substr(at, chunk), [](std::string_view line) { root->loom->SwitchFunc(line); });
    }
    // The main thread's side: posted actions, then the consumers' share of the queues.
    MainThread::Drain();
    root->engine.Step(0.0f);
    for (MessageQueue* q : root->queues) q->Clear();
    return 0;
}
