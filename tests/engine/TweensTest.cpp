/*
 * Runs tweens through real scene frames and checks the values they write, when they complete and
 * when they end. A test starts tweens on a transform, a UI component or a plain setter, advances
 * the scene with Step or RunFor, then reads the target back. Tweens and the time scale are reached
 * through static calls and so are shared between tests, which is why the fixture resets both on
 * each side of a test. Further tests cover easing curves, stale handles, destroyed targets, scenes
 * that end and the reuse of pooled records.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tweens_test {
namespace {

using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Tweens;

// The members are public because the case table's lambdas call UiObject through a TweensTest
// reference; from inside a derived test class, protected access would not compile.
class TweensTest : public ::testing::Test {
public:
    void SetUp() override {
        Tweens::KillAll();
        engine::Time::SetTimeScale(1.0f);
    }
    // Restores the clock as well, since a test that stops early could leave the time scale at zero
    // for whichever runs next.
    void TearDown() override {
        Tweens::KillAll();
        engine::Time::SetTimeScale(1.0f);
    }

    // Makes an object with an Image under one canvas shared by the whole test. The canvas is
    // created on the first call and gets its Canvas component just once. Callers fetch the
    // RectTransform from the result without adding one themselves.
    GameObject* UiObject(const char* name) {
        if (!canvas_) canvas_ = GameObject::Create("Canvas");
        if (!canvas_->GetComponent<engine::Canvas>()) canvas_->AddComponent<engine::Canvas>();
        GameObject* o = GameObject::Create(name, canvas_);
        o->AddComponent<engine::Image>();
        return o;
    }

    engine::Scene scene_;
    GameObject* canvas_ = nullptr;
};

// Each kind of tween, run past its end, must land exactly on the value asked
// for, whatever rounding the frames and the curve produced on the way.
TEST_F(TweensTest, EveryKindEndsExactlyOnItsValue) {
    // start launches the tween and fills in a reader for the tweened value. The reader runs long
    // after start has returned, so it captures pointers by value and no locals by reference.
    struct Case {
        const char* name;
        std::function<void(TweensTest&, std::function<std::vector<float>()>&)> start;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"world position",
         [](TweensTest&, auto& read) {
             // The parent's offset makes world and local differ: world x 1.1 is local -1.9. The
             // exact comparison thus also covers the conversion between the two.
             GameObject* parent = GameObject::Create("parent");
             parent->transform().SetLocalPosition({3, 0, 0});
             GameObject* o = GameObject::Create("o", parent);
             Tweens::Move(o->transform(), {1.1f, -2.3f, 7.7f}, 0.37f).SetEase(Ease::OutBack);
             read = [o] { glm::vec3 p = o->transform().position(); return std::vector<float>{p.x, p.y, p.z}; };
         },
         {1.1f, -2.3f, 7.7f}},
        {"local scale",
         [](TweensTest&, auto& read) {
             GameObject* o = GameObject::Create("o");
             Tweens::Scale(o->transform(), 1.3f, 0.25f).SetEase(Ease::InOutQuad);
             read = [o] { glm::vec3 s = o->transform().localScale(); return std::vector<float>{s.x, s.y, s.z}; };
         },
         {1.3f, 1.3f, 1.3f}},
        {"anchored position",
         [](TweensTest& t, auto& read) {
             auto* rt = t.UiObject("knob")->GetComponent<engine::RectTransform>();
             Tweens::AnchorPos(*rt, {-61.3f, 12.9f}, 0.2f).SetEase(Ease::OutElastic);
             read = [rt] { glm::vec2 p = rt->anchoredPosition(); return std::vector<float>{p.x, p.y}; };
         },
         {-61.3f, 12.9f}},
        {"size",
         [](TweensTest& t, auto& read) {
             auto* rt = t.UiObject("panel")->GetComponent<engine::RectTransform>();
             Tweens::SizeDelta(*rt, {333.3f, 77.7f}, 0.3f).SetEase(Ease::InBack);
             read = [rt] { glm::vec2 s = rt->sizeDelta(); return std::vector<float>{s.x, s.y}; };
         },
         {333.3f, 77.7f}},
        {"colour",
         [](TweensTest& t, auto& read) {
             auto* img = t.UiObject("bg")->GetComponent<engine::Image>();
             img->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
             Tweens::Color(*img, {0.9f, 0.7f, 0.3f, 0.8f}, 0.5f).SetEase(Ease::InOutSine);
             read = [img] { glm::vec4 c = img->color(); return std::vector<float>{c.r, c.g, c.b, c.a}; };
         },
         {0.9f, 0.7f, 0.3f, 0.8f}},
        {"alpha only keeps red, green and blue",
         [](TweensTest& t, auto& read) {
             auto* img = t.UiObject("msg")->GetComponent<engine::Image>();
             img->SetColor({0.25f, 0.5f, 0.75f, 1.0f});
             Tweens::Fade(*img, 0.0f, 0.5f);
             read = [img] { glm::vec4 c = img->color(); return std::vector<float>{c.r, c.g, c.b, c.a}; };
         },
         {0.25f, 0.5f, 0.75f, 0.0f}},
        {"float",
         [](TweensTest& t, auto& read) {
             // Static because both the setter and the reader use it after this lambda has
             // returned. It is reset by hand, as a static keeps its value between runs.
             static float value;
             value = 0;
             Tweens::Float(&t, 2.0f, -0.7f, 0.45f, [](float v) { value = v; }).SetEase(Ease::OutCubic);
             read = [] { return std::vector<float>{value}; };
         },
         {-0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::function<std::vector<float>()> read;
        c.start(*this, read);
        // Shorter than the shortest duration in the table, 0.2, so no case can have finished here.
        // The extra second below outlasts the longest, 0.5.
        scene_.RunFor(0.1);
        EXPECT_NE(read(), c.expected) << "it should still be on its way";
        scene_.RunFor(1.0);
        // Compared with == on purpose: a tween must finish by writing the requested value, not the
        // last result of its curve.
        EXPECT_EQ(read(), c.expected);
        EXPECT_EQ(Tweens::ActiveCount(), 0u);
    }
}

TEST_F(TweensTest, FollowsItsEasingCurveOverTime) {
    GameObject* o = GameObject::Create("o");
    o->transform().SetLocalPosition({0, 0, 0});
    // 0.5 s at 60 frames a second: halfway after 15 frames.
    Tweens::LocalMove(o->transform(), {100, 0, 0}, 0.5f).SetEase(Ease::InQuad);
    scene_.Step(1.0 / 60.0);  // the frame it was made in does not count: made before it
    for (int i = 1; i < 15; ++i) scene_.Step(1.0 / 60.0);
    // The steps add up to 15 frames, or 0.25 s of 0.5, so the curve is read at 0.5. Squared, that
    // is 0.25, a quarter of the way to 100.
    EXPECT_NEAR(o->transform().localPosition().x, 25.0f, 0.01f);
}

TEST_F(TweensTest, EaseCurvesPinTheirEndsAndKeepTheirShapes) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Worked from the formulas: InOutQuad in its first half is 2t², so 0.25 gives 0.125; OutCubic
    // is 1 - (1 - t)³, so 0.5 gives 0.875; InOutSine at 0.25 is (1 - cos 45°) / 2, about 0.1464.
    const Case shapes[] = {
        {Ease::Linear, 0.5f, 0.5f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
    };
    for (const Case& c : shapes) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
    // Walks the enumerators by number, so they must run without gaps from 0 to OutBounce; a curve
    // placed after OutBounce is covered once this bound moves. Inputs outside 0 to 1 must clamp,
    // and the ends must be exact even for curves that overshoot in between.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(engine::EaseValue(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(engine::EaseValue(static_cast<Ease>(e), 1.0f), 1.0f);
        EXPECT_EQ(engine::EaseValue(static_cast<Ease>(e), 2.0f), 1.0f);
        EXPECT_EQ(engine::EaseValue(static_cast<Ease>(e), -1.0f), 0.0f);
    }
    EXPECT_GT(engine::EaseValue(Ease::OutBack, 0.7f), 1.0f) << "out-back overshoots before settling";
    EXPECT_LT(engine::EaseValue(Ease::InBack, 0.2f), 0.0f) << "in-back pulls back first";
}

TEST_F(TweensTest, DelayHoldsTheValueAndTheStartIsReadWhenTheDelayEnds) {
    GameObject* o = GameObject::Create("pulse");
    Tweens::Scale(o->transform(), 0.5f, 0.5f).SetEase(Ease::Linear);
    Tweens::Scale(o->transform(), 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);

    // Halfway through the first tween the scale has gone from 1 to 0.75. Had the waiting tween
    // already been writing, it would have held the scale at its own value.
    scene_.RunFor(0.25);
    EXPECT_NEAR(o->transform().localScale().x, 0.75f, 0.02f) << "only the first tween moves during the delay";
    scene_.RunFor(0.5);
    // The second tween took over from 0.5 (where the first left it), not from
    // the 1.0 the scale had when it was made.
    EXPECT_NEAR(o->transform().localScale().x, 0.75f, 0.02f);
    // This brings the total to 1.25 s, past the second tween's end at 1.0 s, so the target must be
    // met exactly.
    scene_.RunFor(0.5);
    EXPECT_EQ(o->transform().localScale().x, 1.0f);
}

TEST_F(TweensTest, UnscaledTweensIgnoreAStoppedClock) {
    struct Case {
        bool unscaled;
        float expected;
    };
    for (Case c : {Case{true, 80.0f}, Case{false, 0.0f}}) {
        SCOPED_TRACE(c.unscaled ? "unscaled" : "game time");
        GameObject* knob = GameObject::Create("knob");
        Tweens::LocalMove(knob->transform(), {80, 0, 0}, 0.2f).SetEase(Ease::Linear).SetUnscaledTime(c.unscaled);
        // Stopped after the tween is made, so the clock is consulted while it runs, not when it is
        // created. Frames still go by in RunFor, which lets the unscaled tween finish its 0.2 s.
        engine::Time::SetTimeScale(0.0f);
        scene_.RunFor(0.5);
        EXPECT_EQ(knob->transform().localPosition().x, c.expected);
        engine::Time::SetTimeScale(1.0f);
        // The game-time tween has not moved and is still active, so it is cleared before the next
        // round.
        Tweens::KillAll();
    }
}

TEST_F(TweensTest, KillStopsEveryTweenOfItsTargetOnly) {
    GameObject* message = UiObject("message");
    GameObject* backdrop = UiObject("backdrop");
    auto* text = message->GetComponent<engine::Image>();
    auto* bg = backdrop->GetComponent<engine::Image>();
    int completions = 0;
    auto count = [&completions] { ++completions; };
    // Two tweens belong to the message's Image, one of them still waiting out its delay. The scale
    // belongs to the message's transform and the last fade to another Image, so killing by Image
    // must reach the first two and leave the others.
    Tweens::Fade(*text, 0.0f, 0.5f).SetDelay(2.0f).OnComplete(count);
    Tweens::Color(*text, {1, 0, 0, 1}, 0.5f).OnComplete(count);
    Tweens::Scale(message->transform(), 2.0f, 0.5f).OnComplete(count);
    Tweens::Fade(*bg, 0.0f, 0.5f).OnComplete(count);

    scene_.RunFor(0.1);
    glm::vec4 colourAtKill = text->color();
    EXPECT_EQ(Tweens::Kill(*text), 2);
    // Long enough for the delayed fade to have started at 2.0 s and ended at 2.5 s, had it
    // survived the kill.
    scene_.RunFor(3.0);

    EXPECT_EQ(text->color(), colourAtKill) << "neither the colour nor the delayed fade may move it";
    EXPECT_EQ(message->transform().localScale().x, 2.0f) << "the transform is a target of its own";
    EXPECT_EQ(bg->alpha(), 0.0f);
    // The two that count are the scale and the backdrop's fade.
    EXPECT_EQ(completions, 2) << "killed tweens do not complete";
}

TEST_F(TweensTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    GameObject* o = GameObject::Create("o");
    int completions = 0;
    Tween t = Tweens::LocalMove(o->transform(), {5, 6, 7}, 1.0f).OnComplete([&completions] { ++completions; });
    scene_.RunFor(0.2);
    EXPECT_EQ(Tweens::Kill(o->transform(), true), 1);
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(5, 6, 7));
    EXPECT_FALSE(t.IsActive());
    // The handle refers to a tween that has already completed, so asking for completion again must
    // not run the callback a second time.
    t.Kill(true);
    scene_.RunFor(2.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, CompletionRunsOnceAndMayChainTheNextTween) {
    GameObject* o = GameObject::Create("o");
    std::vector<std::string> log;
    // The callback starts a tween while the tweens are being updated, so the update has to cope
    // with a new record appearing. Each move lasts 0.2 s, and one second leaves room for both.
    Tweens::LocalMove(o->transform(), {10, 0, 0}, 0.2f).OnComplete([&log, o] {
        log.push_back("first");
        Tweens::LocalMove(o->transform(), {10, 10, 0}, 0.2f).OnComplete([&log] { log.push_back("second"); });
    });
    scene_.RunFor(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(10, 10, 0));
}

TEST_F(TweensTest, AStaleHandleCannotTouchTheTweenThatReusedItsRecord) {
    GameObject* o = GameObject::Create("o");
    Tween old = Tweens::LocalMove(o->transform(), {1, 0, 0}, 0.1f);
    scene_.RunFor(0.5);
    ASSERT_FALSE(old.IsActive());
    // Started after the first tween has ended, so it can take over that one's pooled record. The
    // old handle must then be recognised as stale even though the record it pointed at is in use
    // again.
    Tween fresh = Tweens::LocalMove(o->transform(), {2, 0, 0}, 0.1f);
    old.Kill();
    // If this reached the new tween, a delay of 10 s would keep x from arriving at 2 in the half
    // second below.
    old.SetDelay(10.0f);
    EXPECT_TRUE(fresh.IsActive());
    scene_.RunFor(0.5);
    EXPECT_EQ(o->transform().localPosition().x, 2.0f);
}

TEST_F(TweensTest, DestroyingTheTargetEndsItsTweensQuietly) {
    GameObject* doomed = UiObject("doomed");
    auto* img = doomed->GetComponent<engine::Image>();
    bool completed = false;
    Tweens::Fade(*img, 0.0f, 1.0f).OnComplete([&completed] { completed = true; });
    Tweens::Scale(doomed->transform(), 3.0f, 1.0f);
    scene_.RunFor(0.2);
    ASSERT_EQ(Tweens::ActiveCount(), 2u);
    GameObject::Destroy(doomed);
    // Read with no frame in between: destroying the object must drop the tweens on its component
    // and on its transform at once, not at the next update.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    scene_.RunFor(1.5);  // under a sanitizer, a write to the freed object would show here
    EXPECT_FALSE(completed);
}

TEST_F(TweensTest, TweensDieWithTheirSceneAndANewSceneRunsItsOwn) {
    {
        engine::Scene inner;
        // Declared after inner, so it goes out of scope before the scene does; a setter called
        // while the scene is torn down would write to a dead variable.
        float value = 0;
        Tweens::Float(&value, 0.0f, 1.0f, 5.0f, [&value](float v) { value = v; });
        inner.RunFor(0.1);
        EXPECT_GT(value, 0.0f);
        EXPECT_EQ(Tweens::ActiveCount(), 1u);
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0u) << "a tween outliving its scene would call into freed state";
    engine::Scene next;
    float value = 0;
    Tweens::Float(&value, 0.0f, 1.0f, 0.2f, [&value](float v) { value = v; });
    next.RunFor(0.5);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweensTest, RecordsAreReusedOnceThePoolHasGrown) {
    GameObject* o = GameObject::Create("o");
    auto wave = [&] {
        for (int i = 0; i < 50; ++i) Tweens::LocalMove(o->transform(), {static_cast<float>(i), 0, 0}, 0.1f);
        scene_.RunFor(0.3);
    };
    // The first wave brings the pool to the size 50 tweens at once need. RunFor outlasts their 0.1
    // s, so the records are free again and later waves of the same size must fit.
    wave();
    std::size_t grown = Tweens::PoolSize();
    for (int i = 0; i < 5; ++i) wave();
    EXPECT_EQ(Tweens::PoolSize(), grown);
}

}  // namespace
}  // namespace tweens_test
