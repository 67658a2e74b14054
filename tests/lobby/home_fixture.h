// HomeTest: the club home panel in the lobby canvas, the socket client against the scripted server, and the lobby servlets on a loopback HTTP server.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "lobby/home/agent_home_view.h"
#include "lobby/home/home_message.h"
#include "lobby/room_panel_fixture.h"
#include "platform/ui/text.h"
#include "support/http_server.h"
#include "support/list_driver.h"

namespace mj::test {

class HomeTest : public RoomPanelTest {
protected:
    static constexpr const char* kBase = "/gameLzMahjong/";

    HomeTest() {
        ConstInfo::servletPort = http.port();
        MessagesList::DelectMessage();
        ConnectNow();
    }
    ~HomeTest() override { MessagesList::DelectMessage(); }

    static std::string Path(const std::string& servlet) { return std::string(kBase) + servlet; }
    void Serve(const std::string& servlet, const std::string& body, int status = 200, int delayMs = 0) {
        http.Serve(Path(servlet), HttpRoute{status, body, "application/json", delayMs});
    }
    std::vector<RecordedRequest> To(const std::string& servlet) const { return http.RequestsTo(Path(servlet)); }

    // Waits until `n` answers of `servlet` were read by the client (the log
    // line of each answer, or of a dropped one, has come).
    bool AwaitLog(const std::string& text, int n = 1) {
        return h.Await([&] { return h.log().Count(text) >= n; });
    }

    // Shows the home panel (its tab 0 list starts).
    void Open() {
        if (!panel) panel = BuildAgentHomePanel(canvas, &home);
        panel->SetActive(true);
        h.Frames(1);
    }

    GameObject* Get(const std::string& name) { return Named(panel, name); }
    // The shown rows of a list, in sibling order (spare and destroyed row objects left out).
    std::vector<GameObject*> Rows(const std::string& container) { return ShownRowsOf(Get(container)); }
    RecycledList* List(const std::string& container) { return ListOn(Get(container)); }
    // Row objects a list may build: a screenful, a row cut at each edge, and a spare.
    static std::size_t Screenful(const RecycledList* list) {
        const float pitch = list->cell.y + list->spacing;
        return static_cast<std::size_t>(std::ceil(list->view->size().y / pitch)) + 2;
    }
    // The shown text of the row's child `name`.
    static std::string TextIn(GameObject* row, const std::string& name) {
        GameObject* o = row ? row->FindDeep(name) : nullptr;
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->DisplayedText() : "<none>";
    }
    // Taps bottom tab `i`.
    void TapTab(int i) { EXPECT_TRUE(Tap(Get("tab" + std::to_string(i)))); }

    TestHttpServer http;
    GameObject* panel = nullptr;
    HomeMessage* home = nullptr;
};

}  // namespace mj::test
