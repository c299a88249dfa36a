/*
 * Fixes the rules of a callback list: order, duplicates, removal, copying, and changes made while
 * it runs. Recorders append their name and the argument to one shared vector, so a single sequence
 * of strings shows who ran, when and with what value. Other callbacks edit, clear or delete the
 * list from inside an invoke; the running invoke still works through the callbacks it began with.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CallbackList.h"

namespace callback_list_test {
namespace {

using List = engine::CallbackList<int>;
using Callback = List::Callback;

struct Recorder {
    std::string name;
    std::vector<std::string>* calls;
    void On(int v) { calls->push_back(name + std::to_string(v)); }
    // Builds a new callback on each call, bound to this recorder's address, so the recorder must
    // not move or die while it is registered.
    Callback cb() { return Callback(this, &Recorder::On); }
};

class CallbackListTest : public ::testing::Test {
protected:
    std::vector<std::string> calls;
    Recorder a{"a", &calls}, b{"b", &calls}, c{"c", &calls};
    List list;
};

TEST_F(CallbackListTest, RunsInTheOrderAddedAndTwiceWhenAddedTwice) {
    list.Add(b.cb());
    list.Add(a.cb());
    list.Add(b.cb());
    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b1", "a1", "b1"}));
}

TEST_F(CallbackListTest, RemoveTakesTheLastEqualOccurrence) {
    list.Add(a.cb());
    list.Add(b.cb());
    list.Add(a.cb());
    // A newly built callback with the same receiver and method is enough to find the entry. From
    // a, b, a the last a goes; taking the first would give b0, a0 instead.
    EXPECT_TRUE(list.Remove(Callback(&a, &Recorder::On)));
    list.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b0"}));
    EXPECT_FALSE(list.Remove(c.cb()));
    EXPECT_EQ(list.Count(), 2u);
}

TEST_F(CallbackListTest, ChangesMadeByACallbackCountFromTheNextInvoke) {
    struct Mutator {
        List* list;
        Recorder* added;
        Recorder* removed;
        void On(int) {
            list->Add(added->cb());
            list->Remove(removed->cb());
        }
    } mutator{&list, &c, &b};
    list.Add(Callback(&mutator, &Mutator::On));
    list.Add(b.cb());
    list.Invoke(1);
    EXPECT_EQ(calls, std::vector<std::string>{"b1"});  // b still ran, c not yet
    calls.clear();
    // The first invoke left the mutator and c in the list. Taking the mutator out leaves c alone,
    // and keeps it from adding c a second time.
    list.Remove(Callback(&mutator, &Mutator::On));
    list.Invoke(2);
    EXPECT_EQ(calls, std::vector<std::string>{"c2"});
}

TEST_F(CallbackListTest, ClearingFromInsideACallbackFinishesTheRunningInvoke) {
    struct Clearer {
        List* list;
        void On(int) { list->Clear(); }
    } clearer{&list};
    list.Add(Callback(&clearer, &Clearer::On));
    // Placed behind the clearer, so a3 appears only if the invoke goes on after the list was
    // cleared.
    list.Add(a.cb());
    list.Invoke(3);
    EXPECT_EQ(calls, std::vector<std::string>{"a3"});
    EXPECT_TRUE(list.Empty());
}

TEST_F(CallbackListTest, InvokeOnceEmptiesFirstSoReRegistrationWaitsForTheNextFiring) {
    struct Again {
        List* list;
        int runs = 0;
        void On(int) {
            ++runs;
            // This entry survives because the list was emptied before the callbacks ran. Emptying
            // it afterwards would lose the new registration and the count below would be 0.
            list->Add(Callback(this, &Again::On));
        }
    } again{&list};
    list.Add(Callback(&again, &Again::On));
    list.Add(a.cb());
    list.InvokeOnce(1);
    EXPECT_EQ(again.runs, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"a1"});
    EXPECT_EQ(list.Count(), 1u);
    // Runs only the callback that registered itself again; a was used up by the first firing, so
    // calls stays at one entry.
    list.InvokeOnce(2);
    EXPECT_EQ(again.runs, 2);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CallbackListTest, EmptyListIsHarmless) {
    list.Invoke(1);
    list.InvokeOnce(1);
    list.Clear();
    EXPECT_FALSE(list.Remove(a.cb()));
    EXPECT_FALSE(list.Contains(a.cb()));
    EXPECT_TRUE(calls.empty());
}

}  // namespace

namespace {

// A callback that destroys the list it was invoked from, as a notifier's
// owner may when a callback tears it down.
struct SelfDestroyer {
    List* list = nullptr;
    std::vector<std::string>* calls = nullptr;
    void On(int v) {
        calls->push_back(std::string("destroy").append(std::to_string(v)));
        // The invoke that called this is still on the stack, so from here on it may not touch the
        // list's own members.
        delete list;
        list = nullptr;
    }
};

TEST(CallbackListLifetime, ListDestroyedByItsOwnCallbackFinishesTheRunningInvoke) {
    std::vector<std::string> calls;
    Recorder after{"after", &calls};
    SelfDestroyer destroyer{new List, &calls};
    // A second pointer is needed to start the invoke, because the destroyer sets its own to null.
    // It dangles afterwards and must not be used or deleted again.
    List* list = destroyer.list;
    list->Add(Callback(&destroyer, &SelfDestroyer::On));
    list->Add(after.cb());
    list->Invoke(4);  // the sanitizers see any use of the freed list
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy4", "after4"}));
}

TEST(CallbackListLifetime, CopiesAndMovesHoldTheirOwnCallbacks) {
    std::vector<std::string> calls;
    Recorder a{"a", &calls}, b{"b", &calls};
    List original;
    original.Add(a.cb());
    List copy = original;
    // Goes to the copy alone: the original then gives a1, the copy a2 and b2, and the list moved
    // from the copy gives a3 and b3.
    copy.Add(b.cb());
    original.Invoke(1);
    copy.Invoke(2);
    List moved = std::move(copy);
    moved.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "b2", "a3", "b3"}));
}

}  // namespace
}  // namespace callback_list_test
