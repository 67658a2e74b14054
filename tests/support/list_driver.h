// Scrolling a recycled list as a player would: finger drags on its view and drags of its thumb, through the event system.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/recycled_list.h"
#include "support/harness.h"

namespace mj::test {

// The list on a list's content object (null when it has none).
RecycledList* ListOn(GameObject* content);
// The shown rows of a list's content, in sibling order (spare and destroyed row objects left out).
std::vector<GameObject*> ShownRowsOf(GameObject* content);
// A finger drag from the view's centre by `dy` screen pixels (up, positive, brings later rows);
// press, a move past the drag threshold, the move, release, a frame after each.
void DragList(Harness& h, RecycledList* list, float dy);
// Drags the list's thumb to `top` (1 the top, 0 the bottom), a frame after each event.
void DragThumb(Harness& h, RecycledList* list, float top);
// Scrolls with the thumb and then finger drags until `entry` is wholly in view; its row object, or null.
GameObject* ScrollToEntry(Harness& h, RecycledList* list, std::size_t entry);
// Whether the object's rectangle lies inside the list's view.
bool InsideView(const RecycledList* list, const GameObject* object);

}  // namespace mj::test
