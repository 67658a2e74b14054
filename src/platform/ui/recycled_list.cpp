/*
 * Keeps only as many row objects as the view needs and moves them from entry to entry as the
 * content scrolls. Layout is the centre of it: it turns the content's offset into a range of
 * entries, frees the slots outside that range, binds freed or new rows to the entries that lack
 * one, then places them all. Show, Refresh and ScrollTo change the count, the bindings or the
 * position and end in Layout. The scroll position itself is held by the ScrollRect, which the
 * thumb both reads and drives. A slot whose entry is npos is a spare, and every lookup relies on
 * that mark.
 */
#include "platform/ui/recycled_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/data/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"

namespace mj {

namespace {
constexpr float kThumbWidth = 12;
constexpr float kThumbHeight = 64;
}  // namespace

ScrollRect* RecycledList::Scroll() const {
    GameObject* v = view.get();
    return v ? v->GetComponent<ScrollRect>() : nullptr;
}

// Never less than the view's height, so the rows of a short list start at the view's top. With
// padding 8 and a pitch of 100, ten entries need 16 + 1000 = 1016.
float RecycledList::ContentHeight() const {
    GameObject* v = view.get();
    const float need = 2 * padding + static_cast<float>(count_) * Pitch();
    return std::max(v ? v->size().y : 0.0f, need);
}

void RecycledList::Resize() {
    GameObject* content = gameObject();
    const Vec2 size{content->size().x, ContentHeight()};
    // Also ends a recursion: ResizeContent can fire onValueChanged, whose listener runs Layout and
    // so comes back here, by then with the size already set.
    if (content->size() == size) return;
    if (ScrollRect* scroll = Scroll()) {
        scroll->ResizeContent(size);
    } else {
        content->SetSize(size);
    }
}

void RecycledList::DestroyRows() {
    for (Slot& s : slots_) {
        if (GameObject* row = s.row.get()) Destroy(row);
    }
    slots_.clear();
}

void RecycledList::Show(GameObject* rowTemplate, std::size_t count, Bind bind) {
    // Compared before template_ is overwritten, since the new bind function expects rows made from
    // the new template.
    if (template_.get() != rowTemplate) DestroyRows();
    template_ = Handle<GameObject>(rowTemplate);
    bind_ = std::move(bind);
    // Without a template no row can be made, so the list counts as empty.
    count_ = rowTemplate ? count : 0;
    for (Slot& s : slots_) s.entry = npos;  // every row is bound anew
    Resize();
    // Done after Resize, because a normalized position depends on the content's height. This may
    // already run Layout through the listener; the call below covers the case where the position
    // did not change and no event came.
    if (ScrollRect* scroll = Scroll()) scroll->SetVerticalNormalizedPosition(1);
    Layout();
}

void RecycledList::Clear() {
    DestroyRows();
    count_ = 0;
    bind_ = nullptr;
    SetNotice("");
    Resize();
    PlaceThumb();
}

void RecycledList::Refresh(std::size_t count) {
    // The position survives because ResizeContent keeps the content's top edge in place; a list
    // that became shorter is clamped to its new end.
    count_ = template_.get() ? count : 0;
    for (Slot& s : slots_) s.entry = npos;
    Resize();
    Layout();
}

std::size_t RecycledList::rowsBuilt() const {
    std::size_t n = 0;
    for (const Slot& s : slots_) n += s.row.get() ? 1 : 0;
    return n;
}

std::size_t RecycledList::EntryOf(const GameObject* row) const {
    for (const Slot& s : slots_) {
        // The null test keeps a null `row` from matching a slot whose row object is gone.
        if (row && s.row.get() == row) return s.entry;
    }
    return npos;
}

GameObject* RecycledList::RowOf(std::size_t entry) const {
    for (const Slot& s : slots_) {
        // Spare slots all hold npos, so asking for npos must not return one of them.
        if (s.entry == entry && entry != npos) return s.row.get();
    }
    return nullptr;
}

std::vector<GameObject*> RecycledList::ShownRows() const {
    std::vector<const Slot*> shown;
    for (const Slot& s : slots_) {
        if (s.entry != npos && s.row.get()) shown.push_back(&s);
    }
    // Slots are reused in any order, so their order in the vector says nothing about the entries'.
    std::sort(shown.begin(), shown.end(), [](const Slot* a, const Slot* b) { return a->entry < b->entry; });
    std::vector<GameObject*> out;
    for (const Slot* s : shown) out.push_back(s->row.get());
    return out;
}

void RecycledList::ScrollTo(std::size_t entry) {
    ScrollRect* scroll = Scroll();
    GameObject* v = view.get();
    if (!scroll || !v) return;
    // The distance the content can travel. With 20 entries at a pitch of 100, padding 8 and a view
    // of 516, it is 2016 - 516 = 1500; entry 3 lies 300 down, which gives position 1 - 0.2 = 0.8.
    // Entry 19 would need 1900 and is clamped to the bottom, 0.
    const float hidden = ContentHeight() - v->size().y;
    if (hidden <= 0) return;
    const float offset = static_cast<float>(entry) * Pitch();
    scroll->SetVerticalNormalizedPosition(1 - std::clamp(offset / hidden, 0.0f, 1.0f));
    Layout();
}

void RecycledList::SetNotice(const std::string& text) {
    Text* t = notice_.get();
    if (!t && text.empty()) return;
    GameObject* v = view.get();
    // Built at the first text to show, as a child of the view and not of the content, so it stays
    // put while the rows scroll.
    if (!t && v) {
        t = ui::Label("listNotice", v, {0, 0}, {v->size().x - 40, 80}, "", ui::TypeScale::kBody,
                      Color{0.9f, 0.92f, 0.94f, 1});
        t->SetSupportRichText(false);
        notice_ = Handle<Text>(t);
    }
    if (!t) return;
    t->SetText(text);
    t->gameObject()->SetActive(!text.empty());
    t->gameObject()->SetAsLastSibling();  // over the rows
}

std::string RecycledList::notice() const {
    const Text* t = notice_.get();
    return t && t->gameObject()->activeSelf() ? t->text() : std::string();
}

// Catches what raises no scroll event, such as a view that changed size or a row destroyed
// elsewhere.
void RecycledList::LateUpdate() { Layout(); }

void RecycledList::Layout() {
    GameObject* content = gameObject();
    GameObject* v = view.get();
    if (!content || !v) return;
    // Connected here and not at creation, because the view and its ScrollRect are set after this
    // component is added. The callback holds a handle, so it does nothing once the list is gone.
    if (!listening_) {
        if (ScrollRect* scroll = Scroll()) {
            listening_ = true;
            Handle<RecycledList> self(this);
            scroll->onValueChanged.AddListener([self](Vec2) {
                if (RecycledList* l = self.get()) l->Layout();
            });
        }
    }
    // Comes before any position is read: it can move the content, and its event may run a nested
    // Layout to the end first.
    Resize();
    const float height = content->size().y;
    const float viewHeight = v->size().y;
    // How far the content's top is above the view's top.
    const float offset = content->localPosition().y + height / 2 - viewHeight / 2;
    const float pitch = Pitch();
    std::size_t first = 0, end = 0;
    // With pitch 100, padding 8, a view of 516 and an offset of 250, the top is 242 and the bottom
    // 758, so first is 2 and end is 8: entries 2 to 7. Negative values are raised to 0 before the
    // cast to an unsigned type.
    if (count_ > 0 && pitch > 0) {
        const float top = std::max(0.0f, offset - padding);
        first = std::min(count_ - 1, static_cast<std::size_t>(std::floor(top / pitch)));
        const float bottom = std::max(0.0f, offset + viewHeight - padding);
        end = std::min(count_, static_cast<std::size_t>(std::floor(bottom / pitch)) + 1);
        end = std::max(end, first + 1);
    }
    // Rows that keep their entry stay; the others are free for the entries coming into view.
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.row.get(); }),
                 slots_.end());
    // These point into slots_, so they hold only until the vector grows or shrinks.
    std::vector<Slot*> free;
    for (Slot& s : slots_) {
        if (s.entry == npos || s.entry < first || s.entry >= end) {
            s.entry = npos;
            free.push_back(&s);
        }
    }
    // Collected after the slots out of range were freed, so a row that keeps its entry is not
    // bound again.
    std::vector<std::size_t> missing;
    for (std::size_t e = first; e < end; ++e) {
        if (!RowOf(e)) missing.push_back(e);
    }
    std::size_t nextFree = 0;
    GameObject* prefab = template_.get();
    for (std::size_t e : missing) {
        GameObject* row = nullptr;
        if (nextFree < free.size()) {
            Slot* s = free[nextFree++];
            s->entry = e;
            row = s->row.get();
        } else if (prefab) {
            // Reached only when no spare is left, so the number of row objects stops growing at
            // the most entries in view at once.
            row = Instantiate(prefab, content);
            row->SetLocalScale(1.0f);
            slots_.push_back(Slot{Handle<GameObject>(row), e});
            // The vector may have moved: the free slots are found again below.
            free.clear();
            nextFree = 0;
            for (Slot& s : slots_) {
                if (s.entry == npos) free.push_back(&s);
            }
        }
        if (!row) continue;
        row->SetActive(true);
        // Runs while pointers into slots_ are held, so the bind function must not call Show,
        // Refresh, Clear or Layout.
        if (bind_) bind_(row, e);
    }
    // Place the shown rows, in entry order among the children; spares are hidden after them.
    std::vector<Slot*> order;
    for (Slot& s : slots_) order.push_back(&s);
    // npos is the largest value of its type, so spares sort to the end.
    std::stable_sort(order.begin(), order.end(), [](const Slot* a, const Slot* b) { return a->entry < b->entry; });
    int index = 0;
    for (Slot* s : order) {
        GameObject* row = s->row.get();
        if (s->entry == npos) {
            if (row->activeSelf()) row->SetActive(false);
        } else {
            // The row's centre, measured from the content's centre. With height 1016, padding 8,
            // cell height 92 and pitch 100, entry 2 gets 508 - 8 - 46 - 200 = 254.
            const float y = height / 2 - padding - cell.y / 2 - static_cast<float>(s->entry) * pitch;
            row->SetLocalPosition({0, y, row->localPosition().z});
            if (!(row->size() == cell)) row->SetSize(cell);
        }
        if (row->GetSiblingIndex() != index) row->SetSiblingIndex(index);
        ++index;
    }
    PlaceThumb();
}

void RecycledList::PlaceThumb() {
    GameObject* v = view.get();
    if (!v) return;
    const float viewHeight = v->size().y;
    // The thumb shows only when the content is more than two views high: for a view of 516, above
    // 1032.
    const bool needed = ContentHeight() > 2 * viewHeight;
    GameObject* thumb = thumb_.get();
    if (!thumb && !needed) return;
    if (!thumb) {
        Image* img = ui::Picture("listThumb", v, {0, 0}, {kThumbWidth, kThumbHeight}, Resources::LoadSprite("ui/white"),
                                 Image::Type::Simple, true);
        img->SetColor(Color{1, 1, 1, 0.45f});
        img->gameObject()->AddComponent<ListThumb>()->list = Handle<RecycledList>(this);
        thumb = img->gameObject();
        thumb_ = Handle<GameObject>(thumb);
    }
    if (thumb->activeSelf() != needed) thumb->SetActive(needed);
    if (!needed) return;
    ScrollRect* scroll = Scroll();
    const float y = scroll ? scroll->verticalNormalizedPosition() : 1;
    // The range of the thumb's centre, short of the view by the thumb's own height so that it
    // stays inside. A view of 500 gives 436: centre 218 at the top, -218 at the bottom.
    const float travel = viewHeight - kThumbHeight;
    thumb->SetLocalPosition({v->size().x / 2 - kThumbWidth, -travel / 2 + y * travel, 0});
}

// ---- ListThumb ----

void ListThumb::OnBeginDrag(PointerEventData& e) { OnDrag(e); }

void ListThumb::OnDrag(PointerEventData& e) {
    RecycledList* l = list.get();
    GameObject* v = l ? l->view.get() : nullptr;
    ScrollRect* scroll = v ? v->GetComponent<ScrollRect>() : nullptr;
    if (!scroll) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(v, e.position, local)) return;
    const float travel = v->size().y - kThumbHeight;
    if (travel <= 0) return;
    // The inverse of the placement in PlaceThumb, from the pointer's absolute place: with a travel
    // of 436, a local y of 109 gives 327 / 436 = 0.75. The thumb's centre therefore jumps to the
    // pointer when a drag begins.
    scroll->SetVerticalNormalizedPosition(std::clamp((local.y + travel / 2) / travel, 0.0f, 1.0f));
    l->Layout();
}

// ---- builder ----

RecycledList* ui::MakeRecycledList(const std::string& name, const std::string& contentName, GameObject* parent,
                                   Vec2 at, Vec2 size, Vec2 cell, float spacing, float padding) {
    Image* back = Picture(name, parent, at, size, Resources::LoadSprite("ui/white"), Image::Type::Simple, true);
    back->SetColor(Color{0, 0, 0, 0.18f});
    GameObject* v = back->gameObject();
    v->AddComponent<RectMask>();
    GameObject* content = Make(contentName, v, {0, 0}, size);
    auto* list = content->AddComponent<RecycledList>();
    list->view = Handle<GameObject>(v);
    list->cell = cell;
    list->spacing = spacing;
    list->padding = padding;
    auto* scroll = v->AddComponent<ScrollRect>();
    // The ScrollRect's viewport stays unset, so it uses its own object, which is this view.
    scroll->content = Handle<GameObject>(content);
    scroll->horizontal = false;
    return list;
}

}  // namespace mj
