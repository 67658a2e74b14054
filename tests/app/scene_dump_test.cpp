// Scene dumps: the tree, widget states and the objects kept across loads.
#include "app/scene_dump.h"

#include <gtest/gtest.h>

#include "platform/data/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "support/harness.h"

namespace mj {
namespace {

// Builds a small scene by hand, dumps it as JSON and checks the fields of each kind of widget,
// then writes the same dump to a file and parses it back. The scene's own root lands under
// "objects", while a root marked to survive loads lands under "kept".
TEST(SceneDumpTest, ObjectsCarryTheirWidgetStatesAndKeptRootsAreApart) {
    test::Harness h;
    h.engine().scenes().Register("lobby", [] {
        GameObject* root = GameObject::Create("Canvas");
        GameObject* label = GameObject::Create("label", root);
        label->SetLocalPosition({10, 20, 0});
        label->SetSize({100, 30});
        label->AddComponent<Text>()->SetText("你好");
        GameObject* tile = GameObject::Create("11", root);
        tile->AddComponent<Image>()->SetSprite(Resources::LoadSprite("11"));
        GameObject* hidden = GameObject::Create("hidden", root);
        // An inactive object is still dumped, with "active" false and its toggle state intact.
        hidden->SetActive(false);
        hidden->AddComponent<Toggle>()->SetIsOnWithoutNotify(true);
        root->AddComponent<InputField>()->SetTextWithoutNotify("bob");
    });
    h.engine().scenes().LoadSceneNow("lobby");
    // Created after the load, so it belongs to no scene builder; without the next call it would
    // count as a second entry in "objects".
    GameObject* network = GameObject::Create("network");
    network->DontDestroyOnLoad();
    h.Frames(2);

    nlohmann::json j = DumpScene();
    EXPECT_EQ(j["scene"], "lobby");
    ASSERT_EQ(j["objects"].size(), 1u);
    ASSERT_EQ(j["kept"].size(), 1u);
    EXPECT_EQ(j["kept"][0]["name"], "network");
    const auto& canvas = j["objects"][0];
    EXPECT_EQ(canvas["inputText"], "bob");
    // Children are dumped in the order they were created: 0 is the label, 1 the tile, 2 the hidden
    // object.
    const auto& label = canvas["children"][0];
    EXPECT_EQ(label["path"], "Canvas/label");
    EXPECT_EQ(label["text"], "你好");
    EXPECT_EQ(label["size"], nlohmann::json::array({100.0, 30.0}));
    EXPECT_EQ(label["localPosition"][1], 20.0);
    EXPECT_EQ(canvas["children"][1]["sprite"], "11");
    const auto& hidden = canvas["children"][2];
    EXPECT_EQ(hidden["active"], false);
    EXPECT_EQ(hidden["isOn"], true);
    EXPECT_NE(std::find(hidden["components"].begin(), hidden["components"].end(), "Toggle"), hidden["components"].end());

    auto path = h.dataDir().File("d/dump.json");
    // The test does not create the folder "d" itself, so the write must succeed without it.
    ASSERT_TRUE(WriteSceneDump(path));
    EXPECT_EQ(nlohmann::json::parse(Files::ReadText(path).value())["scene"], "lobby");
}

}  // namespace
}  // namespace mj
