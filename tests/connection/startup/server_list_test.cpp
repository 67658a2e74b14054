// Server list and server choice over loopback: the probing picker, its rows and pick, the older lists, and the address check.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "connection/socket/hooks.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/startup/server_list.h"
#include "connection/startup/virsion_controller.h"
#include "platform/core/game_object.h"
#include "platform/data/preferences.h"
#include "platform/data/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shared/const_info.h"
#include "support/harness.h"
#include "support/http_server.h"

namespace mj::test {
namespace {

// Both the probing picker and the older lists fetch this path, so a test shapes a whole run by the
// text it serves here.
constexpr const char* kListPath = "/lanshimj/serverlist.txt";
// A probe is a request for this path on a listed address. Counting requests to it therefore tells
// which servers were asked, and how often.
constexpr const char* kVersionPath = "/gameLzMahjong/SetCorpinfo";

// A second game server: the version servlet on another loopback address, same port.
class OtherHost {
public:
    // The servlet port is one setting shared by all servers, so a second server can differ from
    // the cloud only in its loopback address and has to take the cloud's port.
    OtherHost(const std::string& address, int port) {
        // This handler runs on a thread of the server while the test thread reads the counter.
        server_.Get(kVersionPath, [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("110=110", "text/plain");
        });
        // One request per connection: no idle kept-alive connection can hold a server thread and
        // delay stop().
        server_.set_keep_alive_max_count(1);
        // When the bind fails, bound stays false, no thread is started and the wait below is
        // skipped. Tests assert bound before they rely on the server.
        bound = server_.bind_to_port(address, port);
        // The constructor returns only once the server is running. A stop() that came earlier
        // would have no effect, and the join in the destructor would then wait for ever.
        if (bound) thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (bound && !server_.is_running()) std::this_thread::yield();
    }
    ~OtherHost() {
        // stop() makes listen_after_bind() return, which lets the thread be joined. The join has
        // to finish before server_ is destroyed, because the thread is still inside it. After a
        // failed bind there is no thread to join.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::atomic<int> hits{0};
    bool bound = false;

private:
    httplib::Server server_;
    std::thread thread_;
};

// Tests compare marks by pointer, so two sprites are told apart even where their contents are
// alike. The name helps when reading a failure.
std::shared_ptr<Sprite> Named(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

// A row template: { mark holder { mark (image, button) }, label (text) }.
GameObject* RowTemplate(GameObject* parent) {
    GameObject* item = GameObject::Create("item", parent);
    // The template itself must not show up as a row.
    item->SetActive(false);
    GameObject* holder = GameObject::Create("markHolder", item);
    GameObject* mark = GameObject::Create("mark", holder);
    mark->AddComponent<Image>();
    mark->AddComponent<Button>();
    GameObject::Create("label", item)->AddComponent<Text>();
    return item;
}

class ServerListTest : public ::testing::Test {
protected:
    ServerListTest() {
        Settings::ResetToDefaults();
        Settings::Set("cloud.endpoint", cloud.Url("/"));
        Settings::Set("server.servletPort", cloud.port());
        ConstInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        VirsionController::ResetForTests();
        // The pick and the older list are static and outlive a test. A leftover pick would make
        // SignOut() switch servers in a test that clicked nothing.
        ServerClick::ip.clear();
        ServerList::serverIP.clear();
        MenuUIManager::isShow = false;
        // Counts the sign-ins the code under test asks for; nothing is sent.
        ConnectionHooks::autoLogin.Set([this] { ++autoLogins; });
        cloud.ServeText(kVersionPath, "110=110");
    }

    // The picker, inactive until Open().
    ServerChooseNew* MakePicker(bool autoConnect = false) {
        pickerObject = GameObject::Create("ServerChooseNew");
        // Inactive first, so that the children, sprites and flags below are in place before the
        // component is enabled and its run starts.
        pickerObject->SetActive(false);
        GameObject::Create("img", pickerObject)->AddComponent<Image>();
        GameObject::Create("text", pickerObject)->AddComponent<Text>();
        content = GameObject::Create("content", pickerObject);
        // The template hangs beside content, not in it, so RowNames() and Row() do not see it.
        GameObject* item = RowTemplate(pickerObject);
        auto* click = item->AddComponent<ServerClick>();
        click->on = on;
        click->off = off;
        auto* picker = pickerObject->AddComponent<ServerChooseNew>();
        // Set while the picker is inactive, so the run that Open() starts already knows it.
        picker->needAutoConnect = autoConnect;
        return picker;
    }
    // Enables the picker and steps until its probe run ended.
    void Open(ServerChooseNew* picker) {
        pickerObject->SetActive(true);
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(h.Await([&] { return !picker->running(); }));
        h.Frames(1);
    }
    // Rows of an earlier run stay below content as inactive children, so only active ones count.
    // The names come in child order, which lets tests check the order of the list too.
    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        for (GameObject* row : content->Children()) {
            if (row->activeSelf()) names.push_back(row->name());
        }
        return names;
    }
    // After a second run old and new rows share their names, so tests look rows up after the first
    // run.
    GameObject* Row(const std::string& name) const { return content->Find(name); }
    bool Loading() const { return pickerObject->Find("img")->activeSelf(); }

    // Members are destroyed in reverse order: the harness goes first, while the server it talks to
    // still exists.
    TestHttpServer cloud;
    Harness h;
    // Plain pointers into the scene; the fixture does not own or delete these objects.
    GameObject* pickerObject = nullptr;
    GameObject* content = nullptr;
    std::shared_ptr<Sprite> on = Named("on");
    std::shared_ptr<Sprite> off = Named("off");
    int autoLogins = 0;
};

TEST_F(ServerListTest, ProbeListsTheServersThatAnswerAndMarksTheCurrentOne) {
    OtherHost third("127.0.0.3", cloud.port());
    ASSERT_TRUE(third.bound);
    cloud.ServeText(kListPath, "127.0.0.1\n127.0.0.2\n 127.0.0.3 \n");
    // The current server is set before the picker opens, since the run marks the row whose address
    // equals it.
    ConstInfo::ip = std::string("127.0.0.3");
    ServerChooseNew* picker = MakePicker();
    Open(picker);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"127.0.0.1", "127.0.0.3"}));
    ASSERT_EQ(VirsionController::serverIpList.size(), 2u);
    EXPECT_EQ(VirsionController::serverIpList[1].ip, "127.0.0.3");
    EXPECT_TRUE(VirsionController::serverIpList[1].status);
    // The label carries the number 127, not the full address.
    EXPECT_EQ(ServerClick::LabelOf(Row("127.0.0.1"))->text(), "服务器127");
    EXPECT_EQ(ServerClick::MarkOf(Row("127.0.0.3"))->sprite(), on);
    // Only "not on" is checked here. The off sprite is expected after a click, when the marks are
    // set again.
    EXPECT_NE(ServerClick::MarkOf(Row("127.0.0.1"))->sprite(), on);
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(h.log().Contains("127.0.0.1is ok"));
    EXPECT_EQ(third.hits.load(), 1);

    // Enabled again: the old rows are deactivated, the new run lists them anew.
    pickerObject->SetActive(false);
    Open(picker);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"127.0.0.1", "127.0.0.3"}));
    // Two inactive rows of the first run and two active ones of the second make 4 children.
    EXPECT_EQ(content->childCount(), 4);
}

TEST_F(ServerListTest, LinesThatAreNoIPv4AddressAreNeitherProbedNorListed) {
    // Seven lines, counting the empty one after the last line break. A name, a port, a scheme, an
    // empty line and a part with leading zeros are each refused, which leaves 127.0.0.1.
    cloud.ServeText(kListPath, "localhost\n127.0.0.1\n127.0.0.1:80\nhttp://127.0.0.1/\n\n127.000.0.1\n");
    ServerChooseNew* picker = MakePicker();
    Open(picker);
    EXPECT_EQ(RowNames(), std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(cloud.RequestsTo(kVersionPath).size(), 1u) << "\"localhost\" would have reached this server";
    // 7 lines less the one good address gives 6 log entries.
    EXPECT_EQ(h.log().Count("server list: not a numeric IPv4 address"), 6);
}

TEST_F(ServerListTest, AutoConnectTakesTheFirstServerThatAnswersAndCloses) {
    OtherHost third("127.0.0.3", cloud.port());
    ASSERT_TRUE(third.bound);
    cloud.ServeText(kListPath, "127.0.0.2\n127.0.0.3\n127.0.0.1");
    ConstInfo::ip = std::string("127.0.0.1");
    ServerChooseNew* picker = MakePicker(true);
    Open(picker);
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.3");
    EXPECT_EQ(autoLogins, 1);
    EXPECT_FALSE(pickerObject->activeSelf());
    // In this mode the answer is used at once: neither a row nor an entry in serverIpList is made.
    EXPECT_TRUE(RowNames().empty());
    EXPECT_TRUE(VirsionController::serverIpList.empty());
    EXPECT_TRUE(cloud.RequestsTo(kVersionPath).empty()) << "the run ended at the first answer";
}

TEST_F(ServerListTest, UnreachableListKeepsTheLoadingIndicator) {
    // The run has to end on an error status too, or Open() would time out.
    cloud.ServeText(kListPath, "", 404);
    ServerChooseNew* picker = MakePicker();
    Open(picker);
    EXPECT_TRUE(Loading());
    EXPECT_TRUE(RowNames().empty());
}

TEST_F(ServerListTest, ClickedRowBecomesTheServerOnSignOutAndReConnect) {
    OtherHost third("127.0.0.3", cloud.port());
    ASSERT_TRUE(third.bound);
    cloud.ServeText(kListPath, "127.0.0.1\n127.0.0.3");
    ConstInfo::ip = std::string("127.0.0.1");
    ServerChooseNew* picker = MakePicker();
    Open(picker);

    // Without a click, signing out keeps the address.
    picker->SignOut();
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.1");
    EXPECT_TRUE(MenuUIManager::isShow);
    EXPECT_FALSE(PlayerPrefs::HasKey("ServerIP"));

    // A press stores the address in ServerClick::ip and in selip and moves the mark. ConstInfo::ip
    // follows only at SignOut() or ReConnect().
    ServerClick::MarkOf(Row("127.0.0.3"))->GetComponent<Button>()->Press();
    EXPECT_EQ(ServerClick::ip, "127.0.0.3");
    EXPECT_EQ(ConstInfo::selip.get(), "127.0.0.3");
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.1") << "a pick alone changes nothing";
    EXPECT_EQ(ServerClick::MarkOf(Row("127.0.0.3"))->sprite(), on);
    EXPECT_EQ(ServerClick::MarkOf(Row("127.0.0.1"))->sprite(), off);

    // Cleared so that the second SignOut() has to set it again.
    MenuUIManager::isShow = false;
    picker->SignOut();
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.3");
    // This key starts with a capital S; the older lists save under "serverIP", a different key.
    EXPECT_EQ(PlayerPrefs::GetString("ServerIP"), "127.0.0.3");
    EXPECT_TRUE(MenuUIManager::isShow);

    // Put back by hand, so the change seen next can only come from ReConnect().
    ConstInfo::ip = std::string("127.0.0.1");
    picker->ReConnect();
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.3");
    // One sign-in in total: ReConnect() asked for it, the two SignOut() calls did not.
    EXPECT_EQ(autoLogins, 1);
}

TEST_F(ServerListTest, RowNamedByNoAddressIsNotPicked) {
    GameObject* list = GameObject::Create("list");
    // A row's name is the address a click would take, so a host name here has to be refused by the
    // click itself.
    GameObject* row = GameObject::Create("evil.example", list);
    row->AddComponent<ServerClick>();
    h.Frames(1);
    row->GetComponent<ServerClick>()->Click();
    EXPECT_EQ(ServerClick::ip, "");
    EXPECT_EQ(ConstInfo::selip.get(), "");
}

// The older list: rows named by each line's first word, fixed labels, the saved choice marked.
class OlderListTest : public ServerListTest {
protected:
    ServerList* MakeList() {
        listObject = GameObject::Create("ServerList");
        listObject->SetActive(false);
        // Reuses the base fixture's member, so RowNames() and Row() work for this list as well.
        content = GameObject::Create("content", listObject);
        RowTemplate(listObject);
        auto* list = listObject->AddComponent<ServerList>();
        // Here the list holds the sprites and its template has no ServerClick, unlike the
        // picker's.
        list->on = on;
        list->off = off;
        return list;
    }
    // Enables the list and steps until it has read the server list.
    void Open() {
        // A filled serverIP is the sign that the list was read. Entries left over would end the
        // wait below at once.
        ServerList::serverIP.clear();
        listObject->SetActive(true);
        ASSERT_TRUE(h.Await([&] { return !ServerList::serverIP.empty(); }));
        h.Frames(1);
    }
    GameObject* listObject = nullptr;
};

TEST_F(OlderListTest, RowsCarryTheAddressAndTheFixedLabel) {
    cloud.ServeText(kListPath, "127.0.0.1 main\n 127.0.0.3  backup two \nevil.example\n");
    ServerList* list = MakeList();
    PlayerPrefs::SetString("serverIP", "127.0.0.3");
    Open();
    // serverIP keeps the first word of every line, even "evil.example" and the empty last line.
    // Rows are made for the two addresses alone.
    EXPECT_EQ(ServerList::serverIP, (std::vector<std::string>{"127.0.0.1", "127.0.0.3", "evil.example", ""}));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"127.0.0.1", "127.0.0.3"}));
    // The words after the address, "main" and "backup two", do not reach the labels.
    EXPECT_EQ(ServerClick::LabelOf(Row("127.0.0.1"))->text(), "高防服务器");
    EXPECT_EQ(ServerClick::LabelOf(Row("127.0.0.3"))->text(), "备用服务器");
    EXPECT_EQ(ServerClick::MarkOf(Row("127.0.0.3"))->sprite(), on);
    EXPECT_EQ(ServerClick::MarkOf(Row("127.0.0.1"))->sprite(), off);

    // Unlike in the picker, a press here changes ConstInfo::ip straight away.
    ServerClick::MarkOf(Row("127.0.0.1"))->GetComponent<Button>()->Press();
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.1");
    EXPECT_EQ(ServerClick::MarkOf(Row("127.0.0.1"))->sprite(), on);
    EXPECT_EQ(ServerClick::MarkOf(Row("127.0.0.3"))->sprite(), off);
    list->OnButtonClick(7);  // no such row: nothing changes
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.1");
}

TEST_F(OlderListTest, WithoutASavedChoiceTheFirstRowIsMarked) {
    cloud.ServeText(kListPath, "127.0.0.1\n127.0.0.3");
    MakeList();
    Open();
    EXPECT_EQ(ServerClick::MarkOf(Row("127.0.0.1"))->sprite(), on);
    EXPECT_EQ(ServerClick::MarkOf(Row("127.0.0.3"))->sprite(), off);
}

TEST_F(OlderListTest, TwoToggleChoiceTakesTheSavedAndTheChosenAddress) {
    cloud.ServeText(kListPath, "127.0.0.1 a\n127.0.0.3 b\n");
    PlayerPrefs::SetString("serverIP", "127.0.0.3");
    listObject = GameObject::Create("ServerChoose");
    listObject->SetActive(false);
    // ServerChoose is not handed the toggles, so it has to find them below its own object.
    Toggle* first = GameObject::Create("server", listObject)->AddComponent<Toggle>();
    Toggle* second = GameObject::Create("server1", listObject)->AddComponent<Toggle>();
    ServerChoose* choose = listObject->AddComponent<ServerChoose>();
    Open();
    EXPECT_FALSE(first->isOn());
    EXPECT_TRUE(second->isOn());
    EXPECT_TRUE(h.log().Contains("server1"));

    choose->Choose();
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.3");
    EXPECT_EQ(autoLogins, 1);
    // Switching the first toggle on is enough for Choose() to take the first line.
    first->SetIsOn(true);
    choose->Choose();
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.1");
    EXPECT_EQ(PlayerPrefs::GetString("serverIP"), "127.0.0.1");
    EXPECT_EQ(autoLogins, 2);

    // A list whose chosen line is no address: refused, nothing else happens.
    ServerList::serverIP = {"evil.example", "127.0.0.3"};
    choose->Choose();
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.1");
    EXPECT_EQ(PlayerPrefs::GetString("serverIP"), "127.0.0.1");
    EXPECT_EQ(autoLogins, 2);

    int deleted = 0;
    ConnectionHooks::deleteSavedLogin.Set([&] { ++deleted; });
    // Test() calls both hooks: the saved login is deleted once and a third sign-in is asked for.
    choose->Test();
    EXPECT_EQ(ConstInfo::ip.get(), "123");
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(autoLogins, 3);
}

TEST(ServerAddress, OnlyNumericIPv4AddressesAreTaken) {
    struct Row {
        const char* text;
        bool taken;
    };
    // Four parts from 0 to 255 without leading zeros are taken. White space around the address is
    // cut off, but white space inside it, as between two addresses, is refused.
    const Row rows[] = {
        {"127.0.0.1", true},      {" 10.0.0.1\r\n", true}, {"0.0.0.0", true},       {"255.255.255.255", true},
        {"256.1.1.1", false},     {"1.2.3", false},        {"1.2.3.4.5", false},    {"01.2.3.4", false},
        {"1.2.3.4:80", false},    {"a.b.c.d", false},      {"localhost", false},    {"", false},
        {"1..2.3", false},        {"1.2.3.4/", false},     {"-1.2.3.4", false},     {"1.2.3.4 5.6.7.8", false},
        {"::1", false},           {"1.2.3.1234", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Set anew for each row, so a refused text must leave exactly this value and an address
        // taken earlier cannot hide a change.
        ConstInfo::ip = std::string("192.0.2.7");
        EXPECT_EQ(AcceptServerAddress(r.text, "test"), r.taken);
        EXPECT_EQ(ConstInfo::ip.get(), r.taken ? TrimText(r.text) : "192.0.2.7");
    }
}

TEST(ServerListText, LinesAndFirstWords) {
    // Three line breaks give four entries; empty lines are kept, also the one after the last
    // break.
    EXPECT_EQ(SplitServerLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(FirstWord("  1.2.3.4 \t comment here"), "1.2.3.4");
    // Splitting at "\n" leaves the "\r" of a Windows line end on the line, so it has to count as
    // white space here.
    EXPECT_EQ(FirstWord("1.2.3.4\r"), "1.2.3.4");
    EXPECT_EQ(FirstWord("   "), "");
}

}  // namespace
}  // namespace mj::test
