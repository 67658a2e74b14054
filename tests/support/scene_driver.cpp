/*
 * Resolves scene paths to objects and acts on them through the event system, stepping frames so
 * the scene can respond.
 */
#include "support/scene_driver.h"

#include <gtest/gtest.h>

#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace mj::test {

GameObject* FindPath(const std::string& path) { return GameObject::FindInScene(path); }

bool Shown(const std::string& path) {
    GameObject* o = FindPath(path);
    return o && o->activeInHierarchy();
}

void TapPath(Harness& h, const std::string& path) {
    GameObject* o = FindPath(path);
    // ASSERT macros return from the function on failure, so a missing object is never tapped.
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(EventSystem::Get().TapObject(o)) << path << " is covered";
    h.Frames(2);
}

void TypeInto(Harness& h, const std::string& path, const std::string& text) {
    TapPath(h, path);
    EventSystem::Get().TypeText(text);
    h.Frames(1);
}

void DragTileTo(Harness& h, GameObject* tile, float toY) {
    // The tile must have a child: its centre is the press point, and x stays there throughout.
    const Vec2 from = WorldBounds(tile->GetChild(0)).center();
    EventSystem::Get().PointerDown(from);
    h.Frames(1);
    EventSystem::Get().PointerMove({from.x, from.y + 30});
    h.Frames(1);
    EventSystem::Get().PointerMove({from.x, toY});
    h.Frames(1);
    EventSystem::Get().PointerUp({from.x, toY});
    h.Frames(1);
}

}  // namespace mj::test
