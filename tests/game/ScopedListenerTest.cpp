/*
 * Checks that a scoped listener registers when built and gives up its registration once, whether
 * it leaves scope, is reset, is moved from or is assigned over. ListenerCount shows what the bus
 * holds and Counter what was delivered, so a leftover or doubled registration shows up.
 */
#include <utility>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/EventDispatcher.h"
#include "game/ScopedListener.h"

namespace scoped_listener_test {
namespace {

using GameDevelopmentKit::Scripts::EventCallback;
using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::EventParam;
using GameDevelopmentKit::Scripts::ScopedListener;

struct Counter {
    int calls = 0;
    void On(const EventParam&) { ++calls; }
    EventCallback cb() { return EventCallback(this, &Counter::On); }
};

class ScopedListenerTest : public ::testing::Test {
protected:
    engine::Scene scene;
    EventDispatcher* bus = EventDispatcher::Instance();
    Counter counter;
};

TEST_F(ScopedListenerTest, ListensUntilItGoes) {
    {
        ScopedListener listener(EventID::EndGame, counter.cb());
        EXPECT_TRUE(listener.registered());
        bus->PostEvent(EventID::EndGame);
    }
    bus->PostEvent(EventID::EndGame);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(bus->ListenerCount(EventID::EndGame), 0u);
}

TEST_F(ScopedListenerTest, MovedOrAssignedOverItStaysRegisteredExactlyOnce) {
    ScopedListener kept;
    {
        ScopedListener first(EventID::EndGame, counter.cb());
        kept = std::move(first);
    }
    // The registration has passed to kept, so the destructor of the moved-from listener must not
    // remove it.
    EXPECT_EQ(bus->ListenerCount(EventID::EndGame), 1u);
    // Re-listening in place, as OnEnable after OnDisable does: never twice.
    kept = ScopedListener(EventID::EndGame, counter.cb());
    // The temporary registers before the assignment runs, so two equal callbacks exist for a
    // moment. The assignment must drop the old one and keep one.
    EXPECT_EQ(bus->ListenerCount(EventID::EndGame), 1u);
    bus->PostEvent(EventID::EndGame);
    EXPECT_EQ(counter.calls, 1);
    kept.Reset();
    // A second Reset has nothing left to remove and must do nothing.
    kept.Reset();
    EXPECT_EQ(bus->ListenerCount(EventID::EndGame), 0u);
}

TEST_F(ScopedListenerTest, ResetAfterTheBusIsGoneMakesNoNewBus) {
    ScopedListener listener(EventID::EndGame, counter.cb());
    // Leaves the listener outliving its bus. Reset, and later the destructor, must not reach for
    // Instance(), which would build a new one.
    engine::GameObject::Destroy(&bus->gameObject());
    ASSERT_FALSE(EventDispatcher::HasInstance());
    listener.Reset();
    EXPECT_FALSE(EventDispatcher::HasInstance());
}

}  // namespace
}  // namespace scoped_listener_test
