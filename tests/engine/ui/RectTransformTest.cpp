/*
 * Checks how a RectTransform turns anchors, pivot, size delta and anchored position into a
 * rectangle in canvas units, and how that rectangle follows its parent. Each test adds elements
 * under the canvas made by the fixture, sets their layout values and reads back canvasRect, the
 * anchored position or the world position. Canvas units start at the bottom-left corner, world
 * units at the canvas centre.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rect_transform_test {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;

class RectTransformTest : public ::testing::Test {
public:
    RectTransform* Element(GameObject* parent, const char* name) {
        return GameObject::Create(name, parent)->AddComponent<RectTransform>();
    }

    engine::Scene scene_;
    // Declared after scene_ because members are initialised in order and the scene has to exist
    // before an object is created in it. The fixture sets no screen size, so the expected numbers
    // hold only while the current screen gives a 1080 x 1920 canvas.
    GameObject* canvas_ = [] {
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<engine::Canvas>();
        return c;
    }();
};

TEST_F(RectTransformTest, LaysOutInsideTheParentRectangle) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected;
    };
    // Size is the anchor span plus the size delta, and the pivot lands on the anchor point plus
    // the anchored position. For "centred" that is (540, 960) + (10, -20) = (550, 940), less half
    // of 200 x 100, giving (450, 890). For "stretched with a margin" the width is 1080 - 40 =
    // 1040.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {10, -20}, {450, 890, 200, 100}},
        {"pinned to the top-right corner by its own corner", {1, 1}, {1, 1}, {1, 1}, {300, 120}, {-40, -60},
         {740, 1740, 300, 120}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {0, 0}, {20, 50, 1040, 1820}},
        {"stretched across the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 250}, {0, 30}, {0, 30, 1080, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Element(canvas_, c.name);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        Rect r = rt->canvasRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsPlaceAndScale) {
    RectTransform* panel = Element(canvas_, "panel");
    panel->SetAnchors({0, 0}, {0, 0});
    panel->SetPivot({0, 0});
    panel->SetSizeDelta({400, 200});
    panel->SetAnchoredPosition({100, 100});
    panel->transform().SetLocalScale({2, 2, 1});  // a pressed button grows or shrinks this way

    RectTransform* child = Element(&panel->gameObject(), "child");
    child->SetAnchors({1, 1}, {1, 1});
    child->SetPivot({1, 1});
    child->SetSizeDelta({50, 20});
    child->SetAnchoredPosition({0, 0});

    // The scale also applies to the child, so 50 x 20 becomes 100 x 40. Its top-right corner sits
    // at (900, 500), which puts its origin at (800, 460).
    Rect r = child->canvasRect();  // top-right of a panel spanning 100..900 x 100..500
    EXPECT_NEAR(r.x, 800, 1e-3f);
    EXPECT_NEAR(r.y, 460, 1e-3f);
    EXPECT_NEAR(r.width, 100, 1e-3f);
    EXPECT_NEAR(r.height, 40, 1e-3f);
}

TEST_F(RectTransformTest, ATransformMovedDirectlyIsReadBackAsTheAnchoredPosition) {
    RectTransform* coin = Element(canvas_, "coin");
    coin->SetAnchors({0, 1}, {0, 1});
    coin->SetAnchoredPosition({70, -80});
    glm::vec3 world = coin->transform().position();
    EXPECT_NEAR(world.x, -540 + 70, 1e-3f) << "world units are layout units around the canvas centre";
    EXPECT_NEAR(world.y, 960 - 80, 1e-3f);

    coin->transform().SetPosition({0, 0, 0});  // what a position tween does
    // The world origin is (540, 960) on the canvas. Measured from the top-left anchor at (0,
    // 1920), that reads as (540, -960).
    EXPECT_NEAR(coin->anchoredPosition().x, 540, 1e-3f);
    EXPECT_NEAR(coin->anchoredPosition().y, -960, 1e-3f);
    EXPECT_NEAR(coin->canvasRect().center().x, 540, 1e-3f);
    EXPECT_NEAR(coin->canvasRect().center().y, 960, 1e-3f);
}

TEST_F(RectTransformTest, ChangingTheAnchorsKeepsTheAnchoredPosition) {
    RectTransform* rt = Element(canvas_, "label");
    rt->SetAnchoredPosition({15, 25});
    // The offset is kept and the element moves: its centre is now 15 and 25 units from the
    // canvas's bottom-left corner.
    rt->SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(15, 25));
    EXPECT_NEAR(rt->canvasRect().center().x, 15, 1e-3f);
    EXPECT_NEAR(rt->canvasRect().center().y, 25, 1e-3f);
}

TEST_F(RectTransformTest, TheRootCanvasAlwaysSpansTheReferenceCanvas) {
    RectTransform& root = canvas_->GetComponent<engine::Canvas>()->rectTransform();
    // Neither the size nor the position set on a root canvas has any effect on its rectangle.
    root.SetSizeDelta({5, 5});
    canvas_->transform().SetLocalPosition({300, 300, 0});
    EXPECT_EQ(root.canvasRect(), (Rect{0, 0, 1080, 1920}));
}

}  // namespace
}  // namespace rect_transform_test
