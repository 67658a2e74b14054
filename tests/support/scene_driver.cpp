/*
 * Finds scene objects by path and sends them touches and text through EventSystem, then steps
 * harness frames so the client can react.
 */
#include "support/scene_driver.h"

#include <gtest/gtest.h>

#include "platform/ui/event_system.h"

namespace mj::test {

GameObject* FindPath(const std::string& path) { return GameObject::FindInScene(path); }

bool Shown(const std::string& path) {
    GameObject* o = FindPath(path);
    return o && o->activeInHierarchy();
}

void TapPath(Harness& h, const std::string& path) {
    // A missing or covered object fails the test and returns before a frame is stepped.
    GameObject* o = FindPath(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(EventSystem::Get().TapObject(o)) << path << " is covered";
    h.Frames(2);
}

void TypeInto(Harness& h, const std::string& path, const std::string& text) {
    TapPath(h, path);
    EventSystem::Get().TypeText(text);
    h.Frames(1);
}

}  // namespace mj::test
