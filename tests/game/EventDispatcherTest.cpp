/*
 * Drives the event bus through its public calls and checks which listeners ran, in what order, and
 * what stays registered. Listeners append to one shared Calls vector, so a single comparison
 * covers both the order and the number of calls. The fixture opens a scene before it asks for the
 * singleton, and its tests work through that one pointer. A table of short scripts covers
 * registering, removing, posting and clearing. The later tests cover calls made from inside a
 * post, scene loads, duplicate dispatchers, destruction, the static extension and the trace.
 */
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "game/EventDispatcher.h"
#include "game/EventDispatcherExtension.h"

namespace event_dispatcher_test {
namespace {

using engine::GameObject;
using GameDevelopmentKit::Scripts::EventCallback;
using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventDispatcherExtension;
using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::EventParam;
using Calls = std::vector<std::string>;

// Records a delivery as its name, followed by the number when the parameter holds an int: 7 sent
// to b appends "b7", a post without a parameter appends "b". The vector is not owned and must
// outlive the listener.
struct Listener {
    std::string name;
    Calls* calls;
    void On(const EventParam& p) {
        // The type test guards the cast, since std::any_cast by value throws when the any is empty
        // or holds another type.
        calls->push_back(p.has_value() && p.type() == typeid(int) ? name + std::to_string(std::any_cast<int>(p))
                                                                   : name);
    }
    // Builds a new callback on each call. Removing with a.cb() therefore relies on callbacks being
    // equal by object and method, not on being the registered instance.
    EventCallback cb() { return EventCallback(this, &Listener::On); }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    Calls calls;
    Listener a{"a", &calls}, b{"b", &calls}, c{"c", &calls};
    engine::Scene scene;
    // Declared after scene, because Instance() puts the bus object into it: the scene's root list
    // counts that object.
    EventDispatcher* bus = EventDispatcher::Instance();
};

// The fixture has already made the first Instance() call, so the one here must return the same
// pointer and add no second root.
TEST_F(EventDispatcherTest, InstanceIsMadeOnceOnItsOwnPersistentObject) {
    ASSERT_NE(bus, nullptr);
    EXPECT_TRUE(EventDispatcher::HasInstance());
    EXPECT_EQ(EventDispatcher::Instance(), bus);
    EXPECT_EQ(bus->gameObject().name(), "Singleton - EventDispatcher");
    EXPECT_TRUE(bus->gameObject().persistent());
    EXPECT_EQ(scene.roots().size(), 1u);
}

// A plain TEST, because the fixture would create the bus itself. If an earlier test in the process
// made one, it must be gone by now.
TEST(EventDispatcher, HasInstanceNeverCreatesOne) {
    engine::Scene scene;
    EXPECT_FALSE(EventDispatcher::HasInstance());
    EXPECT_TRUE(scene.roots().empty());
    // Removal must not go through a creating Instance() call, or code that only cleans up would
    // bring a new bus into being.
    EventDispatcherExtension::RemoveListener(nullptr, EventID::PlayGame, EventCallback());
    EXPECT_FALSE(EventDispatcher::HasInstance());
}

// Each case registers, removes and posts, then reads the calls and the entry.
struct BusCase {
    // Becomes part of the generated test name, so it must be unique in the table and alphanumeric.
    const char* name;
    // A plain function pointer: the table's lambdas convert to it because they capture nothing and
    // get what they touch as arguments.
    void (*act)(EventDispatcher&, Listener& a, Listener& b);
    Calls expected;
    // Tells whether EndGame still has a key, which differs from having a listener: an entry
    // emptied by removal still counts.
    bool entryAfter;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const BusCase& c, std::ostream* os) { *os << c.name; }

class EventBusRules : public EventDispatcherTest, public ::testing::WithParamInterface<BusCase> {};

TEST_P(EventBusRules, FollowTheBusRules) {
    GetParam().act(*bus, a, b);
    EXPECT_EQ(calls, GetParam().expected);
    // Looks at EndGame alone, so the row that registers just on PlayGame expects false.
    EXPECT_EQ(bus->HasEntry(EventID::EndGame), GetParam().entryAfter);
}

const BusCase kBusCases[] = {
    {"RunsInRegistrationOrderWithTheParameter",
     [](EventDispatcher& bus, Listener& a, Listener& b) {
         // b goes in before a, so {"b7", "a7"} can come from registration order but not from
         // sorting by name.
         bus.RegisterListener(EventID::EndGame, b.cb());
         bus.RegisterListener(EventID::EndGame, a.cb());
         bus.PostEvent(EventID::EndGame, 7);
     },
     {"b7", "a7"}, true},
    {"SameCallbackTwiceRunsTwice",
     [](EventDispatcher& bus, Listener& a, Listener&) {
         bus.RegisterListener(EventID::EndGame, a.cb());
         // Equal callbacks are not merged; each registration is a call of its own.
         bus.RegisterListener(EventID::EndGame, a.cb());
         bus.PostEvent(EventID::EndGame);
     },
     {"a", "a"}, true},
    {"RemoveTakesTheLastOccurrence",
     [](EventDispatcher& bus, Listener& a, Listener& b) {
         bus.RegisterListener(EventID::EndGame, a.cb());
         bus.RegisterListener(EventID::EndGame, b.cb());
         bus.RegisterListener(EventID::EndGame, a.cb());
         // The list is a, b, a at this point. Taking out the last match leaves a, b; taking out
         // the first would leave b, a and fail the row.
         bus.RemoveListener(EventID::EndGame, EventCallback(&a, &Listener::On));
         bus.PostEvent(EventID::EndGame);
     },
     {"a", "b"}, true},
    {"RemovingTheLastListenerKeepsTheKey",
     [](EventDispatcher& bus, Listener& a, Listener&) {
         bus.RegisterListener(EventID::EndGame, a.cb());
         // Removal empties the list but leaves its key in place, so HasEntry stays true.
         bus.RemoveListener(EventID::EndGame, a.cb());
     },
     {}, true},
    {"PostingAnEmptyEntryDropsTheKey",
     [](EventDispatcher& bus, Listener& a, Listener&) {
         bus.RegisterListener(EventID::EndGame, a.cb());
         bus.RemoveListener(EventID::EndGame, a.cb());
         // The post finds an entry without listeners and erases it; this is how a key emptied by
         // RemoveListener goes away.
         bus.PostEvent(EventID::EndGame);
     },
     {}, false},
    {"RemovingAnUnregisteredListenerChangesNothing",
     [](EventDispatcher& bus, Listener& a, Listener& b) {
         bus.RemoveListener(EventID::EndGame, a.cb());  // no entry
         bus.RegisterListener(EventID::EndGame, a.cb());
         bus.RemoveListener(EventID::EndGame, b.cb());  // entry, but not b
         bus.PostEvent(EventID::EndGame);
     },
     {"a"}, true},
    {"PostingAnEventNobodyRegisteredDoesNothing",
     [](EventDispatcher& bus, Listener& a, Listener&) {
         bus.RegisterListener(EventID::PlayGame, a.cb());
         // The lookup must not add an EndGame key as a side effect, as operator[] on a standard
         // map would.
         bus.PostEvent(EventID::EndGame);
     },
     {}, false},
    {"ListenersOfOtherEventsStayQuiet",
     [](EventDispatcher& bus, Listener& a, Listener& b) {
         bus.RegisterListener(EventID::PlayGame, a.cb());
         bus.RegisterListener(EventID::EndGame, b.cb());
         bus.PostEvent(EventID::EndGame, 1);
     },
     {"b1"}, true},
    {"ClearAllListenerEmptiesEverything",
     [](EventDispatcher& bus, Listener& a, Listener& b) {
         bus.RegisterListener(EventID::PlayGame, a.cb());
         bus.RegisterListener(EventID::EndGame, b.cb());
         // Clears the listeners of both ids, so the two posts that follow stay silent.
         bus.ClearAllListener();
         bus.PostEvent(EventID::PlayGame);
         bus.PostEvent(EventID::EndGame);
     },
     {}, false},
};

INSTANTIATE_TEST_SUITE_P(EventDispatcher, EventBusRules, ::testing::ValuesIn(kBusCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A listener that acts on the bus from inside a post.
struct Reentrant {
    EventDispatcher* bus;
    Calls* calls;
    Listener* other;
    // Posts another event while the outer post is still running. The two marks show whether nested
    // listeners run inside the call or are queued for later.
    void PostNested(const EventParam&) {
        calls->push_back("outer begins");
        bus->PostEvent(EventID::PlayGame, 2);
        calls->push_back("outer ends");
    }
    // Both removals hit the event whose post is calling this method.
    void RemoveSelfAndOther(const EventParam&) {
        calls->push_back("remover");
        bus->RemoveListener(EventID::EndGame, EventCallback(this, &Reentrant::RemoveSelfAndOther));
        bus->RemoveListener(EventID::EndGame, other->cb());
    }
    void ClearAll(const EventParam&) {
        calls->push_back("clearer");
        bus->ClearAllListener();
    }
};

// Posting is synchronous: PlayGame with 2 makes a log "a2" before the outer listener resumes, and
// b gets its turn only after that. The nested post must not disturb the outer one, or b would be
// missing.
TEST_F(EventDispatcherTest, NestedPostRunsInsideTheOuterListener) {
    Reentrant r{bus, &calls, &b};
    bus->RegisterListener(EventID::EndGame, EventCallback(&r, &Reentrant::PostNested));
    bus->RegisterListener(EventID::EndGame, b.cb());
    bus->RegisterListener(EventID::PlayGame, a.cb());
    bus->PostEvent(EventID::EndGame);
    EXPECT_EQ(calls, (Calls{"outer begins", "a2", "outer ends", "b"}));
}

// A running post goes through the listeners it had at its start, so b is still called after the
// remover has taken it off. The second post finds an empty list and adds nothing. Walking the live
// list instead would let the removals change it mid-loop.
TEST_F(EventDispatcherTest, RemovalsDuringAPostTakeEffectFromTheNextPost) {
    Reentrant r{bus, &calls, &b};
    bus->RegisterListener(EventID::EndGame, EventCallback(&r, &Reentrant::RemoveSelfAndOther));
    bus->RegisterListener(EventID::EndGame, b.cb());
    bus->PostEvent(EventID::EndGame);
    bus->PostEvent(EventID::EndGame);
    EXPECT_EQ(calls, (Calls{"remover", "b"}));
    EXPECT_EQ(bus->ListenerCount(EventID::EndGame), 0u);
}

// The same rule with the whole entry gone: the first post still reaches b, so its callbacks must
// stay usable after the bus has been emptied. The second post finds no key.
TEST_F(EventDispatcherTest, ClearingDuringAPostFinishesThatPostSafely) {
    Reentrant r{bus, &calls, &b};
    bus->RegisterListener(EventID::EndGame, EventCallback(&r, &Reentrant::ClearAll));
    bus->RegisterListener(EventID::EndGame, b.cb());
    bus->PostEvent(EventID::EndGame);
    bus->PostEvent(EventID::EndGame);
    EXPECT_EQ(calls, (Calls{"clearer", "b"}));
    EXPECT_FALSE(bus->HasEntry(EventID::EndGame));
}

TEST_F(EventDispatcherTest, PointerParameterReachesTheListener) {
    struct Receiver {
        const GameObject* got = nullptr;
        // any_cast needs the exact stored type. The post passes a GameObject*, so asking for const
        // GameObject* would throw, although got points to const.
        void On(const EventParam& p) { got = std::any_cast<GameObject*>(p); }
    } receiver;
    GameObject* slot = GameObject::Create("VipSlot");
    bus->RegisterListener(EventID::BusEnteredParkingVip, EventCallback(&receiver, &Receiver::On));
    bus->PostEvent(EventID::BusEnteredParkingVip, slot);
    EXPECT_EQ(receiver.got, slot);
}

// The registrations stay with the bus object across the load. Listener a belongs to the fixture
// and not to the scene, so the address in its callback stays valid too.
TEST_F(EventDispatcherTest, BusAndListenersSurviveASceneLoad) {
    engine::Scene::RegisterBuilder("EventBusNextScene", [](engine::Scene& s) { s.CreateObject("level"); });
    bus->RegisterListener(EventID::PlayGame, a.cb());
    ASSERT_TRUE(scene.LoadScene("EventBusNextScene"));
    EXPECT_EQ(EventDispatcher::Instance(), bus);
    bus->PostEvent(EventID::PlayGame);
    EXPECT_EQ(calls, Calls{"a"});
}

TEST_F(EventDispatcherTest, SecondDispatcherDestroysItsObjectAndLeavesTheBusAlone) {
    bus->RegisterListener(EventID::PlayGame, a.cb());
    GameObject* other = GameObject::Create("AnotherBus");
    GameObject::Create("child", other);
    // Outside a frame the duplicate's object is destroyed within this call, child included. The
    // pointer other dangles afterwards and must not be used.
    other->AddComponent<EventDispatcher>();
    EXPECT_EQ(scene.roots().size(), 1u);  // only the bus object is left
    EXPECT_EQ(EventDispatcher::Instance(), bus);
    bus->PostEvent(EventID::PlayGame);
    EXPECT_EQ(calls, Calls{"a"});
}

TEST_F(EventDispatcherTest, SecondDispatcherInsideAFrameGoesAtTheFrameEnd) {
    struct Spawner : engine::Component {
        void Update() override {
            if (done) return;
            done = true;
            // Here the duplicate appears while a frame is running. The checks wait for two steps,
            // which leaves room for a destruction put off to the end of the frame.
            GameObject::Create("LateBus")->AddComponent<EventDispatcher>();
        }
        bool done = false;
    };
    bus->RegisterListener(EventID::PlayGame, a.cb());
    GameObject::Create("spawner")->AddComponent<Spawner>();
    scene.Step(scene.fixedStep());
    scene.Step(scene.fixedStep());
    EXPECT_EQ(GameObject::Find("LateBus"), nullptr);
    EXPECT_EQ(EventDispatcher::Instance(), bus);
    // A count of 1 shows that the duplicate took no registrations with it when it went.
    EXPECT_EQ(bus->ListenerCount(EventID::PlayGame), 1u);
}

// Destroying the object would take the real bus along, so a duplicate on the same object is only
// disabled. Its pointer stays valid, and enabled() can be read.
TEST_F(EventDispatcherTest, DuplicateOnTheBusObjectItselfIsSwitchedOff) {
    bus->RegisterListener(EventID::PlayGame, a.cb());
    auto* duplicate = bus->gameObject().AddComponent<EventDispatcher>();
    EXPECT_FALSE(duplicate->enabled());
    EXPECT_EQ(EventDispatcher::Instance(), bus);
    bus->PostEvent(EventID::PlayGame);
    EXPECT_EQ(calls, Calls{"a"});
}

TEST_F(EventDispatcherTest, DestroyingTheSingletonDropsItsListeners) {
    bus->RegisterListener(EventID::PlayGame, a.cb());
    // The listeners live in the instance and go with it. From here on bus dangles, so the rest of
    // the test works through fresh.
    GameObject::Destroy(&bus->gameObject());
    EXPECT_FALSE(EventDispatcher::HasInstance());
    EventDispatcher* fresh = EventDispatcher::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->HasEntry(EventID::PlayGame));
    fresh->PostEvent(EventID::PlayGame);
    EXPECT_TRUE(calls.empty());
}

// Registering through the extension and posting 3, then nothing, gives "a3" and "a". The third
// post comes after the removal and adds no call.
TEST_F(EventDispatcherTest, ExtensionForwardsToTheSingleton) {
    struct Probe : engine::Component {};
    auto* component = GameObject::Create("probe")->AddComponent<Probe>();
    EventDispatcherExtension::RegisterListener(component, EventID::EndGame, a.cb());
    EventDispatcherExtension::PostEvent(component, EventID::EndGame, 3);
    EventDispatcherExtension::PostEvent(component, EventID::EndGame);
    EventDispatcherExtension::RemoveListener(component, EventID::EndGame, a.cb());
    EventDispatcherExtension::PostEvent(component, EventID::EndGame);
    EXPECT_EQ(calls, (Calls{"a3", "a"}));
}

TEST_F(EventDispatcherTest, EveryPostLeavesATraceLineNamedAfterTheEvent) {
    std::vector<std::string> ids;
    // The sink holds ids by reference, so it must be removed before ids goes out of scope.
    int sink = engine::Trace::AddSink([&ids](const engine::Trace::Json& line) {
        if (line.at("type") == "event") ids.push_back(line.at("id").get<std::string>());
    });
    bus->RegisterListener(EventID::EndGame, a.cb());
    bus->PostEvent(EventID::EndGame);
    bus->PostEvent(EventID::BusEnteredParkingLot);  // nobody listens: still traced
    // 42 has no name to print, so the trace shows the number as text.
    bus->PostEvent(static_cast<EventID>(42));
    engine::Trace::RemoveSink(sink);
    EXPECT_EQ(ids, (std::vector<std::string>{"EndGame", "BusEnteredParkingLot", "42"}));
}

}  // namespace
}  // namespace event_dispatcher_test
