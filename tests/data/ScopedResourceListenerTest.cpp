// A scoped resource listener is registered exactly while one owner holds it:
// a move hands the registration over without doubling it, and reset, assign
// over and destruction each remove it once.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/ScopedResourceListener.h"
#include "data/SystemData.h"
#include "engine/Prefs.h"

namespace scoped_resource_listener_test {
namespace {

struct Counter {
    int coinChanges = 0;
    int boosterChanges = 0;
    void OnCoin() { ++coinChanges; }
    void OnBooster() { ++boosterChanges; }
};

class ScopedResourceListenerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::Close(); }
    void TearDown() override { engine::Prefs::Close(); }

    // Each call stores a different total, so every listener of the type runs once.
    void ChangeCoins() { SystemData::SetCoin(SystemData::Coin() + 1); }
    void ChangeSortBoosters() { SystemData::SetCountSortBooster(SystemData::CountSortBooster() + 1); }
};

TEST_F(ScopedResourceListenerTest, MovesKeepOneRegistrationAndEveryEndRemovesIt) {
    Counter counter;
    {
        ScopedResourceListener first(ResourceType::Coin, {&counter, &Counter::OnCoin});
        ScopedResourceListener moved(std::move(first));
        EXPECT_FALSE(first.registered());
        EXPECT_TRUE(moved.registered());
        ChangeCoins();
        EXPECT_EQ(counter.coinChanges, 1) << "a move must not leave two registrations";

        std::vector<ScopedResourceListener> owners;
        owners.push_back(std::move(moved));
        owners.reserve(8);  // relocates the element: still one registration
        ChangeCoins();
        EXPECT_EQ(counter.coinChanges, 2);

        owners.front().Reset();
        owners.front().Reset();  // a second reset does nothing
        ChangeCoins();
        EXPECT_EQ(counter.coinChanges, 2) << "reset removes the listener";
    }

    ScopedResourceListener slot(ResourceType::Coin, {&counter, &Counter::OnCoin});
    // Assigning over removes the coin listener and keeps the booster one.
    slot = ScopedResourceListener(ResourceType::SortBooster, {&counter, &Counter::OnBooster});
    ChangeCoins();
    ChangeSortBoosters();
    EXPECT_EQ(counter.coinChanges, 2);
    EXPECT_EQ(counter.boosterChanges, 1);

    {
        ScopedResourceListener scoped(ResourceType::SortBooster, {&counter, &Counter::OnBooster});
        ChangeSortBoosters();
        EXPECT_EQ(counter.boosterChanges, 3);
    }
    ChangeSortBoosters();
    EXPECT_EQ(counter.boosterChanges, 4) << "destruction removes only its own listener";
    slot.Reset();
    ChangeSortBoosters();
    EXPECT_EQ(counter.boosterChanges, 4);
}

}  // namespace
}  // namespace scoped_resource_listener_test
