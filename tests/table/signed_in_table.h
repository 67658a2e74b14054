// SignedInTable: the client's whole table scene (HUD, chat, voice, replay overlay) over a signed-in connection
// that the test can cut; the client then signs in again from the saved login.
#pragma once

#include "app/table_scene.h"
#include "connection/signin/cookie_helper.h"
#include "platform/net/network.h"
#include "table/result_fixture.h"

namespace mj::test {

class SignedInTable : public QuietTable {
protected:
    SignedInTable() {
        h.engine().scenes().Register("game", [] { BuildTableScene(false); });
        h.engine().scenes().LoadSceneNow("game");
        h.Frames(3);
        m = UIManager::_instance;
    }
    ~SignedInTable() override {
        Network::SetReachabilityOverride(std::nullopt);
        CookieHelper::DeleteCookie();
    }

    // A saved login and a reachable network, as after a sign-in.
    void SignedIn() {
        Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        OnlineGameInfo::finalstr = "HASH1001";
        OnlineGameInfo::timestamp = "1700000100";
        CookieHelper::SaveCookie("xiaolin");
        OnlineGameInfo::isConnectServe = true;
    }

    // Cuts the connection and lets quiet game time pass until the client has signed in again on a new one.
    void DropUntilSignedInAgain() {
        server.Drop();
        ASSERT_TRUE(server.WaitForClosed(0));
        const double droppedAt = h.engine().time();
        while (server.CountContaining("\"method\":\"login\"") == 0 && h.engine().time() < droppedAt + 12.0) {
            h.engine().Step(Harness::kFrame);
            if (h.log().Contains("no answer within 3 s")) {
                Await([&] { return server.CountContaining("\"method\":\"login\"") > 0; });
            }
        }
        ASSERT_EQ(server.CountContaining("\"method\":\"login\""), 1) << h.log().Joined();
        ASSERT_EQ(server.connectionCount(), 2);
    }

    // Sends the server's answer to the new login and waits until the table has taken it.
    void AnswerSignIn(const std::string& relogin) {
        ASSERT_TRUE(server.SendLine(relogin));
        ASSERT_TRUE(Await([&] { return UIManager::_instance && UIManager::_instance->oldInfo == relogin; }));
        m = UIManager::_instance;
    }
};

}  // namespace mj::test
