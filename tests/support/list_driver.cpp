/*
 * Turns scrolling into pointer events, with a frame after each so the list can react before the
 * next. ScrollToEntry ties the helpers together: DragThumb jumps near the entry, DragList closes
 * the remaining distance, and InsideView decides when to stop. Heights grow upwards, in screen
 * pixels for the pointer and in the content's own units for the layout sums.
 */
#include "support/list_driver.h"

#include <algorithm>

#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace mj::test {

RecycledList* ListOn(GameObject* content) { return content ? content->GetComponent<RecycledList>() : nullptr; }

std::vector<GameObject*> ShownRowsOf(GameObject* content) {
    std::vector<GameObject*> out;
    if (!content) return out;
    for (GameObject* r : content->Children()) {
        if (!r->IsDestroyed() && r->activeSelf()) out.push_back(r);
    }
    return out;
}

void DragList(Harness& h, RecycledList* list, float dy) {
    if (!list || !list->view.get()) return;
    const Vec2 from = WorldBounds(list->view.get()).center();
    const float step = dy >= 0 ? 20.0f : -20.0f;  // past the drag threshold first; the drag counts from there
    EventSystem& es = EventSystem::Get();
    // With the centre at 300 and dy 100, the press is at 230, the first move goes to 250 and the
    // second to 350, so the last 100 pixels are the drag proper.
    es.PointerDown({from.x, from.y - dy / 2 - step});
    h.Frames(1);
    es.PointerMove({from.x, from.y - dy / 2});
    h.Frames(1);
    es.PointerMove({from.x, from.y + dy / 2});
    h.Frames(1);
    es.PointerUp({from.x, from.y + dy / 2});
    h.Frames(1);
}

void DragThumb(Harness& h, RecycledList* list, float top) {
    GameObject* v = list ? list->view.get() : nullptr;
    GameObject* thumb = v ? v->Find("listThumb") : nullptr;
    if (!thumb || !thumb->activeInHierarchy()) return;
    const Rect view = WorldBounds(v);
    const Rect knob = WorldBounds(thumb);
    const float travel = view.height - knob.height;
    // The thumb's centre for `top`: in a view from 0 to 400 with a thumb of 100, 1 gives 350 and 0
    // gives 50.
    const float y = view.y + knob.height / 2 + top * travel;
    EventSystem& es = EventSystem::Get();
    const Vec2 at = knob.center();
    es.PointerDown(at);
    h.Frames(1);
    es.PointerMove({at.x, at.y + (y > at.y ? 20.0f : -20.0f)});
    h.Frames(1);
    es.PointerMove({at.x, y});
    h.Frames(1);
    es.PointerUp({at.x, y});
    h.Frames(1);
}

bool InsideView(const RecycledList* list, const GameObject* object) {
    const GameObject* v = list ? list->view.get() : nullptr;
    if (!v || !object) return false;
    const Rect view = WorldBounds(v);
    const Rect o = WorldBounds(object);
    // Half a pixel of slack, so rounding doesn't reject a row flush with the edge.
    const float e = 0.5f;
    return o.x >= view.x - e && o.xMax() <= view.xMax() + e && o.y >= view.y - e && o.yMax() <= view.yMax() + e;
}

GameObject* ScrollToEntry(Harness& h, RecycledList* list, std::size_t entry) {
    GameObject* v = list ? list->view.get() : nullptr;
    GameObject* content = list ? list->gameObject() : nullptr;
    if (!v || !content) return nullptr;
    const float pitch = list->cell.y + list->spacing;
    // The height that doesn't fit in the view; at zero or below there is nothing to scroll.
    const float hidden = content->size().y - v->size().y;
    if (hidden > 0 && v->Find("listThumb")) {
        // The scroll that centres the entry. With padding 10, cell 80, spacing 20, a view of 400
        // and entry 10 it is 10 + 1000 - 200 + 40 = 850; if 1700 is hidden, the thumb goes to 0.5.
        // The clamp serves entries near either end.
        const float offset = list->padding + static_cast<float>(entry) * pitch - v->size().y / 2 + list->cell.y / 2;
        DragThumb(h, list, 1 - std::clamp(offset / hidden, 0.0f, 1.0f));
    }
    // Scale from the view's local units to screen pixels.
    const float scale = WorldBounds(v).height / v->size().y;
    // The bound makes an entry that never comes into view end in null instead of an endless loop.
    // The distance comes from the layout, so no row object is needed yet.
    for (int tries = 0; tries < 200; ++tries) {
        GameObject* row = list->RowOf(entry);
        if (row && InsideView(list, row)) return row;
        // How far the entry's centre is below the view's centre, in the content's units.
        const float contentTop = content->localPosition().y + content->size().y / 2;
        const float entryCentre = contentTop - list->padding - list->cell.y / 2 - static_cast<float>(entry) * pitch;
        float dy = -entryCentre * scale;  // positive: the content moves up
        // At 60% of the height, the press lands 30% plus 20 pixels from the centre, within any
        // view over 100 pixels tall. A longer way takes several rounds.
        const float most = WorldBounds(v).height * 0.6f;
        dy = std::clamp(dy, -most, most);
        if (std::abs(dy) < 1) dy = dy < 0 ? -1.0f : 1.0f;
        DragList(h, list, dy);
    }
    return nullptr;
}

}  // namespace mj::test
