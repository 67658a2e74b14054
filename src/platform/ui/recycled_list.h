// RecycledList: a vertical scroll list that builds row objects only for the entries in view and reuses them.
//
// The list keeps a count of entries, not rows: the owner keeps the entries
// and a bind function fills a row object for an entry when it comes into
// view. A row object that scrolls out is bound to the entry that scrolls in,
// so everything a row shows or acts on must be set by the bind function.
// Rows stand in entry order among the content's children (spare row objects
// are hidden). A thumb on the view's right edge drags through long lists.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/pointer.h"
#include "platform/ui/text.h"
#include "platform/core/vec.h"

namespace mj {

class ScrollRect;

class RecycledList : public Component {
public:
    using Bind = std::function<void(GameObject* row, std::size_t entry)>;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    Handle<GameObject> view;  // the clipped viewport holding the ScrollRect and this content
    Vec2 cell;                // a row's size
    float spacing = 8;        // between rows
    float padding = 8;        // above the first and below the last row

    // Shows `count` entries as copies of `rowTemplate`, scrolled to the top.
    // Row objects of another template are destroyed; those of the same one are reused.
    void Show(GameObject* rowTemplate, std::size_t count, Bind bind);
    // No entries: every row object is destroyed, the notice hidden.
    void Clear();
    // The entries changed in place (`count` of them now): the rows in view are bound again, the scroll kept.
    void Refresh(std::size_t count);

    std::size_t count() const { return count_; }
    std::size_t rowsBuilt() const;                        // row objects alive (shown or spare)
    std::size_t EntryOf(const GameObject* row) const;     // the entry a shown row object holds, or npos
    GameObject* RowOf(std::size_t entry) const;           // the row object showing `entry`, or null
    std::vector<GameObject*> ShownRows() const;           // in entry order

    // Scrolls so `entry` is the first row in view, as far as the content goes.
    void ScrollTo(std::size_t entry);

    // A line over the view (an answer that cannot be shown); empty hides it.
    void SetNotice(const std::string& text);
    std::string notice() const;

    void LateUpdate() override;

    // Places and binds the rows for the content's current position.
    void Layout();

private:
    struct Slot {
        Handle<GameObject> row;
        std::size_t entry = npos;
    };
    float Pitch() const { return cell.y + spacing; }
    float ContentHeight() const;
    ScrollRect* Scroll() const;
    void Resize();
    void DestroyRows();
    void PlaceThumb();

    Handle<GameObject> template_;
    Bind bind_;
    std::size_t count_ = 0;
    std::vector<Slot> slots_;
    Handle<Text> notice_;
    Handle<GameObject> thumb_;
    bool listening_ = false;
};

// The drag handle of a RecycledList: dragging it along the view's height
// moves the list in proportion, top to bottom.
class ListThumb : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Handle<RecycledList> list;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}
};

namespace ui {

// A vertical recycled list: a clipped, scrolled view at `at` of `size`
// holding a content of one column of `cell`-sized rows, `spacing` apart and
// `padding` below the top and above the bottom. Returns the content's list.
RecycledList* MakeRecycledList(const std::string& name, const std::string& contentName, GameObject* parent, Vec2 at,
                               Vec2 size, Vec2 cell, float spacing = 8, float padding = 8);

}  // namespace ui

}  // namespace mj
