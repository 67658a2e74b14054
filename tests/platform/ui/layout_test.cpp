// Grid layout and scroll rect: placement by sibling order, when the layout reruns, scrolling and clamping.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "support/harness.h"

namespace mj {
namespace {

using test::Harness;

// A 200x200 grid of 50x60 cells, 10x5 apart, two columns.
GridLayoutGroup* MakeGrid(GameObject*& root, int children) {
    // The grid object goes back through the reference and the component through the return value:
    // tests read positions from the first and change settings on the second.
    root = GameObject::Create("grid");
    root->SetSize({200, 200});
    auto* grid = root->AddComponent<GridLayoutGroup>();
    grid->cellSize = {50, 60};
    grid->spacing = {10, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    // Names are creation indexes, so a name still identifies the same child after a reorder.
    for (int i = 0; i < children; ++i) {
        GameObject* c = GameObject::Create(std::to_string(i), root);
        // The nonzero z lets a test tell a layout that keeps depth from one that resets it.
        c->SetLocalPosition({0, 0, 3});
    }
    return grid;
}

// Drops z so a placement can be compared as a 2D point. The name must belong to a child of root,
// because the result of the lookup is dereferenced at once.
Vec2 At(GameObject* root, const char* name) {
    Vec3 p = root->Find(name)->localPosition();
    return {p.x, p.y};
}

// Cell centres measured from the grid's centre. The first is half a cell in from the top left
// corner: x = -100 + 25 = -75, y = 100 - 30 = 70. One column on adds 50 + 10 to x, giving -15; one
// row down takes 60 + 5 from y, giving 5.
const Vec2 kTopLeft{-75, 70}, kTopRight{-15, 70}, kBottomLeft{-75, 5}, kBottomRight{-15, 5};

TEST(GridLayoutTest, ActiveChildrenTakeTheCellsInSiblingOrder) {
    Harness h;
    GameObject* root;
    MakeGrid(root, 5);
    // With one of five children off, the other four fill the 2x2 block exactly, so a cell reserved
    // for the inactive child would shift "3" and "4".
    root->Find("2")->SetActive(false);
    h.Frames(1);
    EXPECT_EQ(At(root, "0"), kTopLeft);
    EXPECT_EQ(At(root, "1"), kTopRight);
    EXPECT_EQ(At(root, "3"), kBottomLeft);
    EXPECT_EQ(At(root, "4"), kBottomRight);
    EXPECT_EQ(At(root, "2"), (Vec2{0, 0})) << "the inactive child is left alone";
    EXPECT_EQ(root->Find("0")->size(), (Vec2{50, 60}));
    EXPECT_EQ(root->Find("0")->localPosition().z, 3) << "z is kept";
}

// Four cells form a 110x125 block in the 200x200 grid, leaving 90 by 75 free. The corner and axis
// only permute the cells inside that block, while the alignment moves the block: MiddleCenter
// shifts it by half the free space, so -75 + 45 = -30 and 70 - 37.5 = 32.5, and LowerRight by all
// of it, so -75 + 90 = 15 and 70 - 75 = -5.
TEST(GridLayoutTest, StartCornerAxisAndAlignmentPlaceTheCells) {
    struct Case {
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        TextAnchor alignment;
        // Expected centres indexed by child, not by position in the grid.
        std::vector<Vec2> cells;
    };
    using C = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    const Case cases[] = {
        {C::UpperLeft, A::Horizontal, TextAnchor::UpperLeft, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
        {C::UpperRight, A::Horizontal, TextAnchor::UpperLeft, {kTopRight, kTopLeft, kBottomRight, kBottomLeft}},
        {C::LowerLeft, A::Horizontal, TextAnchor::UpperLeft, {kBottomLeft, kBottomRight, kTopLeft, kTopRight}},
        {C::UpperLeft, A::Vertical, TextAnchor::UpperLeft, {kTopLeft, kBottomLeft, kTopRight, kBottomRight}},
        {C::LowerRight, A::Vertical, TextAnchor::UpperLeft, {kBottomRight, kTopRight, kBottomLeft, kTopLeft}},
        {C::UpperLeft, A::Horizontal, TextAnchor::MiddleCenter, {{-30, 32.5f}, {30, 32.5f}, {-30, -32.5f}, {30, -32.5f}}},
        {C::UpperLeft, A::Horizontal, TextAnchor::LowerRight, {{15, -5}, {75, -5}, {15, -70}, {75, -70}}},
    };
    for (const Case& c : cases) {
        // Packs the three enum values into one number so that a failure names its table row.
        SCOPED_TRACE(static_cast<int>(c.corner) * 100 + static_cast<int>(c.axis) * 10 + static_cast<int>(c.alignment));
        Harness h;
        GameObject* root;
        GridLayoutGroup* grid = MakeGrid(root, 4);
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->childAlignment = c.alignment;
        // Runs the layout directly, so the expected cells don't depend on a frame being stepped.
        grid->LayoutNow();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(At(root, std::to_string(i).c_str()), c.cells[i]) << "child " << i;
    }
}

TEST(GridLayoutTest, FlexibleGridFitsAsManyColumnsAsTheWidthAllows) {
    Harness h;
    GameObject* root;
    GridLayoutGroup* grid = MakeGrid(root, 5);
    grid->constraint = GridLayoutGroup::Constraint::Flexible;  // (200 + 10) / 60 = 3 columns
    grid->LayoutNow();
    // The third column starts two steps along: -75 + 2 * 60 = 45. The fourth child then wraps to
    // the second row.
    EXPECT_EQ(At(root, "2"), (Vec2{45, 70}));
    EXPECT_EQ(At(root, "3"), kBottomLeft);
}

TEST(GridLayoutTest, LayoutRerunsOnlyWhenChildrenOrSettingsChange) {
    Harness h;
    GameObject* root;
    GridLayoutGroup* grid = MakeGrid(root, 3);
    h.Frames(1);
    // A raised child keeps its place while nothing else changes.
    GameObject* raised = root->Find("1");
    // This is 20 above the cell at y = 70, so any layout run in the next three frames would pull
    // the child back and show up in the check.
    raised->SetLocalPosition({-15, 90, 0});
    h.Frames(3);
    EXPECT_EQ(At(root, "1"), (Vec2{-15, 90}));

    // A reorder lays everything out again.
    root->Find("2")->SetAsFirstSibling();
    // The order is now 2, 0, 1, and the raised child loses its offset because the run places every
    // active child, not just the moved one.
    h.Frames(1);
    EXPECT_EQ(At(root, "2"), kTopLeft);
    EXPECT_EQ(At(root, "0"), kTopRight);
    EXPECT_EQ(At(root, "1"), kBottomLeft);

    // Disabled, it leaves new children where they are; enabled again, it places them.
    grid->SetEnabled(false);
    // The position lies well outside the grid, so it can't be confused with a cell.
    GameObject* extra = GameObject::Create("3", root);
    extra->SetLocalPosition({300, 300, 0});
    h.Frames(1);
    EXPECT_EQ(At(root, "3"), (Vec2{300, 300}));
    grid->SetEnabled(true);
    h.Frames(1);
    EXPECT_EQ(At(root, "3"), kBottomRight);

    // Removing a child and changing a setting both count.
    DestroyImmediate(root->Find("2"));
    // With "2" gone the order is 0, 1, 3 and each remaining child moves up one cell.
    h.Frames(1);
    EXPECT_EQ(At(root, "0"), kTopLeft);
    grid->spacing = {20, 5};
    h.Frames(1);
    // The wider gap makes the column step 50 + 20 = 70, so the second column sits at -75 + 70 =
    // -5.
    EXPECT_EQ(At(root, "1"), (Vec2{-5, 70}));
}

// The child count returns to two and the pointer may match as well, so a check that compares only
// those would see no change and leave the new child at (500, 500).
TEST(GridLayoutTest, AChildFreedAndReplacedAtTheSameAddressStillTriggersTheLayout) {
    Harness h;
    GameObject* root;
    MakeGrid(root, 2);
    h.Frames(1);
    Destroy(root->Find("1"));
    h.Frames(1);  // freed at the end of this frame
    GameObject* c = GameObject::Create("new", root);  // likely at the freed child's address
    c->SetLocalPosition({500, 500, 0});
    h.Frames(1);
    EXPECT_EQ(At(root, "new"), kTopRight);
}

// Lays out, then reverses the sibling order and switches itself off, as a
// row whose earlier tiles must be drawn over later ones does.
class ReversingGrid : public GridLayoutGroup {
public:
    int runs = 0;
    // The base step must run first, as the cells follow the sibling order it finds. Sending each
    // child to the front in turn then reverses them: 0,1,2 becomes 1,0,2 and then 2,1,0.
    void SetLayoutVertical() override {
        ++runs;
        GridLayoutGroup::SetLayoutVertical();
        auto kids = gameObject()->Children();
        for (size_t i = 0; i < kids.size(); ++i) kids[i]->SetSiblingIndex(0);
        // The reversal is itself a change of children, which would cause another layout and undo
        // the drawing order on the next run.
        SetEnabled(false);
    }
};

TEST(GridLayoutTest, SubclassesCanReplaceTheVerticalStep) {
    Harness h;
    GameObject* root = GameObject::Create("row");
    root->SetSize({200, 200});
    auto* grid = root->AddComponent<ReversingGrid>();
    grid->cellSize = {50, 60};
    grid->spacing = {10, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    for (int i = 0; i < 3; ++i) GameObject::Create(std::to_string(i), root);
    // Several frames are stepped so that a second run, if the component stayed active, would be
    // counted.
    h.Frames(3);
    EXPECT_EQ(grid->runs, 1);
    EXPECT_FALSE(grid->enabled());
    EXPECT_EQ(root->GetChild(0)->name(), "2");
    EXPECT_EQ(At(root, "0"), kTopLeft) << "cells follow the order before the reversal";
    EXPECT_EQ(At(root, "2"), kBottomLeft);
}

// ---- scroll rect ----

struct ScrollRig {
    GameObject* view;
    GameObject* content;
    ScrollRect* scroll;
    std::vector<Vec2> changes;
};

// The listener holds a reference to the rig, so the rig must outlive the scroll rect. The tests
// declare it before the harness for that reason, since locals are destroyed in reverse order.
void BuildScroll(ScrollRig& rig, Vec2 contentSize) {
    rig.view = GameObject::Create("view");
    // An offset view shows that content positions are relative to the view and not to the screen.
    rig.view->SetLocalPosition({400, 300, 0});
    rig.view->SetSize({200, 200});
    rig.view->AddComponent<Image>();
    rig.scroll = rig.view->AddComponent<ScrollRect>();
    rig.content = GameObject::Create("content", rig.view);
    rig.content->SetSize(contentSize);
    rig.scroll->content = rig.content;
    rig.scroll->onValueChanged.AddListener([&rig](Vec2 p) { rig.changes.push_back(p); });
}

// Content of 400x600 in a 200x200 view can move 100 sideways and 200 vertically from the centre. A
// normalized x of 0 lines up the left edges, -200 + 100 = -100, and a y of 1 lines up the top
// edges, 300 - 200 = 100. No frame is stepped, so the setter has to move the content itself.
TEST(ScrollRectTest, NormalizedPositionMovesTheContentWithinItsEdges) {
    struct Case {
        Vec2 set;
        Vec2 center;  // content centre in the view afterwards
    };
    const Case cases[] = {
        {{0, 1}, {100, -200}},  // left and top edges shown
        {{1, 0}, {-100, 200}},  // right and bottom edges shown
        {{0.5f, 0.5f}, {0, 0}},
        {{2, -1}, {-100, 200}},  // clamped
    };
    for (const Case& c : cases) {
        ScrollRig rig;
        Harness h;
        BuildScroll(rig, {400, 600});
        rig.scroll->SetNormalizedPosition(c.set);
        Vec3 p = rig.content->localPosition();
        EXPECT_NEAR(p.x, c.center.x, 1e-3);
        EXPECT_NEAR(p.y, c.center.y, 1e-3);
    }
}

TEST(ScrollRectTest, ClampedContentIsPulledBackAndSmallContentRestsTopLeft) {
    ScrollRig rig;
    Harness h;
    BuildScroll(rig, {100, 50});
    rig.content->SetLocalPosition({30, -60, 0});
    h.Frames(1);
    // Content smaller than the view has nothing to scroll, so it is pinned by its corner: x = -100
    // + 25 + 25 = -50 and y = 100 - 25 = 75.
    EXPECT_EQ(rig.content->localPosition(), (Vec3{-50, 75, 0}));
    EXPECT_EQ(rig.scroll->normalizedPosition(), (Vec2{0, 1}));
    rig.content->SetSize({200, 800});
    h.Frames(1);
    // The top edge stays at the view's top: 400 - 300 = 100. Resizing around the old centre alone
    // would have pushed it far above.
    EXPECT_NEAR(rig.content->localPosition().y, -300, 1e-3) << "a taller list keeps its top in view";
    EXPECT_FALSE(rig.changes.empty());
    EXPECT_NEAR(rig.changes.back().y, 1, 1e-5);
}

TEST(ScrollRectTest, UnrestrictedContentStaysWhereItIsPut) {
    ScrollRig rig;
    Harness h;
    BuildScroll(rig, {100, 50});
    rig.scroll->movementType = ScrollRect::MovementType::Unrestricted;
    // The same start as in the clamped test, where one frame is enough to pull the content to the
    // corner.
    rig.content->SetLocalPosition({30, -60, 0});
    h.Frames(2);
    EXPECT_EQ(rig.content->localPosition(), (Vec3{30, -60, 0}));
}

}  // namespace
}  // namespace mj
