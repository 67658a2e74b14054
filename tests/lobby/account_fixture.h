// AccountTest: a headless engine with a Canvas at 1280x720, the loopback HTTP server as the game server's servlets, and a signed-in player.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "connection/socket/hooks.h"
#include "connection/startup/menu_ui_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/data/settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "support/http_server.h"

namespace mj::test {

class AccountTest : public ::testing::Test {
protected:
    static constexpr int kUid = 10086;
    static constexpr const char* kToken = "tok/en+9&x";

    AccountTest() {
        Settings::ResetToDefaults();
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        ConstInfo::ip = std::string("127.0.0.1");
        ConstInfo::servletPort = http.port();
        OnlineGameInfo::uid = kUid;
        OnlineGameInfo::token = std::string(kToken);
        Screen::SetSize(1280, 720);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        h.Frames(1);
    }
    ~AccountTest() override {
        OnlineGameInfo::ResetForTests();
        ConstInfo::ResetForTests();
    }

    // Waits with the clock held until a log line holds `text` `n` times (a task got its answer).
    ::testing::AssertionResult AwaitLog(const std::string& text, int n = 1) {
        if (h.Await([&] { return h.log().Count(text) >= n; })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no log line " << text << "\n" << h.log().Joined();
    }
    // Waits with the clock held until `done` holds.
    ::testing::AssertionResult AwaitThat(const std::function<bool()>& done) {
        if (h.Await(done)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "timed out\n" << h.log().Joined();
    }

    static std::string TextAt(GameObject* root, const std::string& name) {
        GameObject* o = root ? root->FindDeep(name) : nullptr;
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<missing " + name + ">";
    }

    // The texts of the toasts shown under `root`, oldest first.
    static std::vector<std::string> Toasts(GameObject* root) {
        std::vector<std::string> out;
        for (GameObject* c : root->Children()) {
            if (!c->activeSelf() || c->IsDestroyed()) continue;
            if (Text* t = c->GetComponentInChildren<Text>()) out.push_back(t->text());
        }
        return out;
    }

    TestHttpServer http;
    Harness h;
    GameObject* canvas = nullptr;
};

}  // namespace mj::test
