// RoomPanelTest: the socket client against the scripted server, plus a Canvas at 1280x720 to build the lobby's room panels on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/loom_fixture.h"
#include "platform/core/application.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace mj::test {

class RoomPanelTest : public LoomTest {
protected:
    static constexpr int kUid = 1001;

    RoomPanelTest() {
        Screen::SetSize(1280, 720);
        OnlineGameInfo::uid = kUid;
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        h.Frames(1);
    }

    // The object named `name` under `root`; fails the test when it is missing.
    static GameObject* Named(GameObject* root, const std::string& name) {
        GameObject* o = root ? root->FindDeep(name) : nullptr;
        EXPECT_NE(o, nullptr) << "no object " << name;
        return o;
    }

    // A tap on the object's centre, applied in the next frame; false when
    // something else covers that point.
    bool Tap(GameObject* o) {
        if (!o) return false;
        bool hit = EventSystem::Get().TapObject(o);
        h.Frames(1);
        return hit;
    }

    // Every line the client wrote so far, markers left out: a marker line is
    // sent last, and the lines are read once it has arrived.
    std::vector<std::string> LinesAfterMarker() {
        std::string marker = R"({"method":"marker","n":)" + std::to_string(++markers_) + "}";
        loom->SocketSendMessage(marker + "\r\n");
        EXPECT_TRUE(server.WaitForLineContaining(marker));
        std::vector<std::string> out;
        for (const std::string& line : server.Lines()) {
            if (line == marker) break;
            if (line.rfind(R"({"method":"marker")", 0) != 0) out.push_back(line);
        }
        return out;
    }

    GameObject* canvas = nullptr;

private:
    int markers_ = 0;
};

}  // namespace mj::test
