// The head picture of a sign-in: downloaded and decoded once, and refused when it claims a size no head picture has.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "connection/startup/head_picture.h"
#include "connection/socket/hooks.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/signin/socket_message_login.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/data/settings.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "support/http_server.h"
#include "support/offline_lobby.h"

namespace mj::test {
namespace {

void BuildLobby() {
    GameObject* canvas = GameObject::Create("LobbyCanvas");
    for (const char* name : {"loginPanel", "weChatLoginPanel", "maskPanel", "RegPanel", "GuidPanel"}) {
        GameObject::Create(name, canvas)->SetActive(false);
    }
    GameObject::Create("mainPanel_active", canvas);
    GameObject::Create("playerHead", canvas)->AddComponent<RawImage>();
    // Created last, so that the panels and the head picture exist before the controller looks for
    // them.
    GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
}

std::string Png(int w, int h) {
    Texture t(w, h);
    t.Fill(0x3366CCFF);
    auto png = t.EncodeToPNG();
    EXPECT_TRUE(png) << png.error();
    return png ? std::string(png.value().begin(), png.value().end()) : std::string();
}

class HeadPicture : public ::testing::Test {
protected:
    HeadPicture() {
        ResetForOfflineLobby();
        h.engine().scenes().Register("roomMenu", BuildLobby);
        // The lobby is loaded before the sign-in component is added, so there is an image to
        // receive the picture.
        h.engine().scenes().LoadSceneNow("roomMenu");
        GameObject* root = GameObject::Create("NetworkRoot");
        login = root->AddComponent<SocketMessageLogin>();
        h.Frames(1);
    }

    // Looks the image up anew at each call and gives null when the object or its RawImage is
    // absent.
    RawImage* Head() {
        GameObject* o = GameObject::FindInScene("playerHead");
        return o ? o->GetComponent<RawImage>() : nullptr;
    }
    void SignIn(const std::string& path) {
        // The address is set before the message is queued, because handling "onLogin" is what
        // starts the download. The queued line takes the place of the game server's answer.
        OnlineGameInfo::head = cloud.Url(path);
        login->messageQueue->Push(R"({"method":"onLogin","directTo":"main","uid":7})");
    }

    TestHttpServer cloud;
    Harness h;
    SocketMessageLogin* login = nullptr;
};

TEST_F(HeadPicture, IsDownloadedOnceASignIn) {
    cloud.ServeBytes("/head.png", Png(96, 96), "image/png");
    ASSERT_NE(Head(), nullptr);
    SignIn("/head.png");
    ASSERT_TRUE(h.Await([&] { return Head()->texture() != nullptr; })) << h.log().Joined();
    h.Frames(3);
    // Waits 0.3 s for a second request that must not come; false means that the time ran out
    // without one.
    EXPECT_FALSE(cloud.WaitForRequests(2, 0.3));
    EXPECT_EQ(cloud.RequestsTo("/head.png").size(), 1u);
    EXPECT_EQ(Head()->texture()->width(), 96);
}

TEST_F(HeadPicture, OversizedAnswersAndPicturesAreNotShown) {
    // A valid picture followed by padding: the answer is cut off before it is decoded,
    // also when it passes the head-picture cap by a byte, sent with or without a length.
    cloud.ServeBytes("/padded.png", Png(96, 96) + std::string(std::size_t{9} << 20, '\0'), "image/png");
    std::string small = Png(96, 96);
    // 2 << 20 is 2097152, so the padded file has 2097153 bytes. The picture at its start is
    // complete and decoders stop at its end mark, so only the size can be the reason to refuse it.
    std::string justOver = small + std::string((std::size_t{2} << 20) + 1 - small.size(), '\0');
    ASSERT_GT(justOver.size(), kHeadPictureMaxBytes);
    cloud.ServeBytes("/just-over.png", justOver, "image/png");
    cloud.Serve("/chunked.png", HttpRoute{200, justOver, "image/png", 0, true});
    // A small file with a valid picture, but 1500 pixels wide: it passes the cap on bytes and is
    // refused for its dimensions.
    cloud.ServeBytes("/big.png", Png(1500, 8), "image/png");
    HttpClient::ResetCounters();
    for (const char* path : {"/padded.png", "/just-over.png", "/chunked.png", "/big.png"}) {
        SCOPED_TRACE(path);
        // Cleared for each path, or the failure logged for the one before would end the wait at
        // once.
        h.log().Clear();
        SignIn(path);
        ASSERT_TRUE(h.Await([&] { return h.log().Contains("头像问题：fail to download head image"); }))
            << h.log().Joined();
        EXPECT_EQ(Head()->texture(), nullptr);
    }
    // Three of the four answers are too large in bytes. big.png is not among them, since it is
    // turned down only after its download.
    EXPECT_EQ(HttpClient::Counters().refusedTooLarge, 3);
    // Even the answer of more than 9 MiB may never occupy more memory than the cap allows.
    EXPECT_LE(HttpClient::Counters().largestBodyHeld, kHeadPictureMaxBytes);
}

}  // namespace
}  // namespace mj::test
