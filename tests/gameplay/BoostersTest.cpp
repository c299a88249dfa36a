// The three boosters in play: sort, shuffle and the VIP slot with its lift.

#include <algorithm>

#include "GamePlayFixture.h"
#include "gameplay/BaseEmojiController.h"
#include "data/SystemData.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "game/EventDispatcher.h"
#include "gameplay/Helicopter.h"
#include "ui/screens/GameCanvas.h"

namespace boosters_test {

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;

class BoostersTest : public GamePlayFixture {
protected:
    void SortAndWait() {
        gc().SortPassenger();
        ASSERT_FALSE(Clicker::Activate);
        ASSERT_TRUE(RunUntil([] { return Clicker::Activate; }, 3.0));
    }
    void Park(BusMovement* v) {
        v->Move();
        ASSERT_TRUE(RunUntil([v] { return v->isEnteredParkingLot; }, 5.0));
    }
};

TEST_F(BoostersTest, SortPutsTheColoursOfWaitingVehiclesAtTheHead) {
    WriteLayout(1, 3, 0);
    // red (0) and blue (1) get parked; green (2) stays in the lot.
    WriteLevel(1, {{.x = -6, .y = -10}, {.color = 1, .y = -10}, {.color = 2, .x = 6, .y = -10}},
               {0, 0, 1, 1, 1, 2, 2, 0, 0, 1, 2, 2});
    StartGame(1);
    Run(2.0);
    BusMovement* red = VehicleAt(-4.8f, -8);
    BusMovement* blue = VehicleAt(0, -8);
    Park(red);
    ASSERT_TRUE(RunUntil([&] { return red->countPassengerInBus == 2; }, 10.0));
    Park(blue);
    ASSERT_TRUE(RunUntil([&] { return blue->countPassengerInBus == 3; }, 10.0));
    ASSERT_EQ(play().Colors(), (std::vector<int>{2, 2, 0, 0, 1, 2, 2}));
    SortAndWait();
    // Red had 2 free seats, blue 1: the line became blue, red, red, ... and
    // the blue head boarded at once.
    EXPECT_EQ(play().Colors(), (std::vector<int>{0, 0, 2, 2, 2, 2}));
    EXPECT_EQ(blue->countPassenger, 4);
    EXPECT_EQ(play().totalUsedBoosterSort, 0) << "the HUD counts sort uses, not the booster";
}

TEST_F(BoostersTest, SortGrowsTheLineWhenAColourIsShortOfFreeSeats) {
    WriteLayout(1, 3, 0);
    WriteLevel(1, {{.x = -6, .y = -10}, {.color = 1, .x = 6, .y = -10}}, {0, 1, 1, 1, 1, 0});
    StartGame(1);
    Run(2.0);
    BusMovement* red = VehicleAt(-4.8f, -8);
    Park(red);
    ASSERT_TRUE(RunUntil([&] { return red->countPassengerInBus == 1; }, 10.0));
    ASSERT_EQ(play().Colors().size(), 5u);
    SortAndWait();
    // Three red inserted for the one found: two more passengers, one boarded.
    EXPECT_EQ(play().Colors(), (std::vector<int>{0, 0, 1, 1, 1, 1}));
}

TEST_F(BoostersTest, SortWithoutWaitingVehiclesGroupsTheQueueInPairs) {
    WriteLayout(1, 3, 0);
    WriteLevel(1, {{.y = -10}}, {0, 1, 0, 2, 1, 0});
    StartGame(1);
    Run(2.0);
    SortAndWait();
    std::vector<int> line = play().Colors();
    // Pairs of 0 and of 1 in some order at the front, the odd 2 and 0 at the back.
    ASSERT_EQ(line.size(), 6u);
    EXPECT_EQ(line[0], line[1]);
    EXPECT_EQ(line[2], line[3]);
    EXPECT_NE(line[0], line[2]);
    std::vector<int> tail{line[4], line[5]};
    std::sort(tail.begin(), tail.end());
    EXPECT_EQ(tail, (std::vector<int>{0, 2}));
    for (std::size_t i = 0; i < play().queuePassenger.size(); ++i) EXPECT_EQ(play().queuePassenger[i]->id, line[i]);
}

// A parked vehicle whose seats are all promised wants nobody: with only such a
// vehicle in the slots the sort groups the queue as if none were parked.
TEST_F(BoostersTest, SortCountsAFullParkedVehicleAsNotWaiting) {
    WriteLayout(1, 3, 0);
    WriteLevel(1, {{.y = -10}, {.color = 1, .x = -6, .y = -10}, {.color = 2, .x = 6, .y = -10}},
               {0, 0, 0, 0, 1, 2, 1, 2, 2, 1});
    StartGame(1);
    Run(2.0);
    BusMovement* red = VehicleAt(0, -8);
    ASSERT_NE(red, nullptr);
    red->Move();
    ASSERT_TRUE(RunUntil([&] { return red->countPassenger == 4; }, 10.0));
    ASSERT_LT(red->countPassengerInBus, 4) << "the last red passenger is still walking; the vehicle stands in its slot";
    SortAndWait();
    // Three of each colour: a pair of each at the front, the odd ones at the back.
    std::vector<int> line = play().Colors();
    ASSERT_EQ(line.size(), 6u);
    EXPECT_EQ(line[0], line[1]);
    EXPECT_EQ(line[2], line[3]);
    EXPECT_NE(line[0], line[2]);
    EXPECT_NE(line[4], line[5]);
}

TEST_F(BoostersTest, ShuffleSwapsColoursWithinASizeAndLeavesBusyVehiclesAlone) {
    WriteLayout(1, 3, 0);
    WriteLevel(1,
               {{.x = -8, .y = -12},
                {.x = -4, .y = -12},
                {.color = 1, .y = -12},
                {.color = 2, .size = 1, .x = 4, .y = -12},
                {.color = 3, .x = 9, .y = -12}},
               {3, 3, 0, 0, 0, 0, 3, 3});
    StartGame(1);
    Run(1.0);
    BusMovement* parked = VehicleAt(7.2f, -9.6f);
    Park(parked);  // colour 3 stands in a slot
    std::vector<BusMovement*> small;
    for (BusMovement* v : Vehicles())
        if (v->maxSeat == 4 && !v->isEnteredParkingLot) small.push_back(v);
    ASSERT_EQ(small.size(), 3u);
    BusMovement* six = VehicleAt(3.2f, -9.6f);
    gc().ShuffleBus();
    EXPECT_EQ(play().totalUsedBoosterShuffle, 1);
    ASSERT_TRUE(RunUntil([] { return Clicker::Activate; }, 3.0));
    std::vector<int> colours;
    for (BusMovement* v : small) colours.push_back(v->id);
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(six->id, 2);
    EXPECT_EQ(parked->id, 3);
    for (BusMovement* v : small) EXPECT_EQ(v->carBody->material, gc().GetIdColorCarByID(v->id));
}

// Vehicles riding a belt keep their colour and size through a shuffle; only
// those standing in the lot pulse and swap.
TEST_F(BoostersTest, ShuffleLeavesVehiclesOnABeltAlone) {
    WriteLayout(1, 3, 0);
    nlohmann::json belt = {{"conveyorBeltPosition", {{"x", 0}, {"y", -14.5}}},
                           {"cars", {{{"carColor", 2}}, {{"carColor", 2}}, {{"carColor", 2}}, {{"carColor", 2}}}}};
    WriteLevel(1, {{.x = -8, .y = -5},
                   {.color = 1, .x = -3, .y = -5},
                   {.x = 3, .y = -5},
                   {.color = 1, .x = 8, .y = -5}},
               {0, 0, 0, 0, 1, 1, 1, 1}, nlohmann::json::array(), {belt});
    StartGame(1);
    Run(1.0);
    std::vector<BusMovement*> onBelt, inLot;
    for (BusMovement* v : Vehicles()) (v->indexInConveyorBelt >= 0 ? onBelt : inLot).push_back(v);
    ASSERT_FALSE(onBelt.empty());
    ASSERT_EQ(inLot.size(), 4u);
    const glm::vec3 size = onBelt.front()->transform().localScale();
    gc().ShuffleBus();
    Run(0.3);
    for (BusMovement* v : inLot) EXPECT_LT(v->transform().localScale().x, size.x) << "lot vehicles pulse";
    for (BusMovement* v : onBelt) EXPECT_EQ(v->transform().localScale(), size) << "belt vehicles do not";
    ASSERT_TRUE(RunUntil([] { return Clicker::Activate; }, 3.0));
    for (BusMovement* v : onBelt) EXPECT_EQ(v->id, 2);
    std::vector<int> colours;
    for (BusMovement* v : inLot) colours.push_back(v->id);
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(BoostersTest, CallVipTwiceRefusesTheSecondAndCountsOnce) {
    WriteLayout(1, 3, 0);
    WriteLevel(1, {{.y = -10}}, {0, 0, 0, 0});
    StartGame(1);
    EXPECT_TRUE(gc().CallVip());
    EXPECT_FALSE(gc().CallVip());
    EXPECT_EQ(play().totalUsedBoosterVipSlot, 1);
    EXPECT_TRUE(play().parkingVip->gameObject().activeSelf());
    EXPECT_EQ(CountTrace("toast", "text", "Choose a vehicle"), 1);
}

TEST_F(BoostersTest, VipLiftFliesItsLegsAndTheFillTakesPassengersFromAnywhere) {
    WriteLayout(1, 3, 0);
    std::vector<int> guests(45, 1);
    guests[3] = guests[20] = guests[40] = 2;
    // A six-seat vehicle of colour 2 at world (2, 0, -5), facing up.
    WriteLevel(1, {{.color = 2, .size = 1, .x = 2.5f, .y = -6.25f},
                   {.color = 1, .size = 2, .x = -6, .y = -12}}, guests);
    StartGame(1);
    Run(4.0);
    BusMovement* vip = VehicleAt(2, -5);
    ASSERT_NE(vip, nullptr);
    ASSERT_TRUE(gc().CallVip());
    gc().PlayerTouchBus(vip);
    EXPECT_EQ(play().countParkingBusy, 1) << "the VIP slot is reserved from the tap";
    EXPECT_EQ(play().countBusInParking, 0);
    ASSERT_TRUE(RunUntil([&] { return vip->isEnteredParkingLot; }, 20.0));
    EXPECT_EQ(play().countBusInParking, 1);
    ASSERT_TRUE(RunUntil([&] { return !gc().isVipActivate; }, 20.0));
    ASSERT_TRUE(RunUntil([&] { return vip->countPassengerInBus == 3; }, 20.0));
    EXPECT_EQ(vip->countPassenger, 3);
    EXPECT_EQ(play().Colors().size(), 42u);
    EXPECT_EQ(std::count(play().Colors().begin(), play().Colors().end(), 2), 0);
    EXPECT_FALSE(play().parkingVip->gameObject().activeSelf());

    // The lift's legs, as handed to the helicopter's movement.
    std::vector<glm::vec3> legs;
    for (const auto& line : trace)
        if (line.value("type", "") == "move" && line.value("kind", "") == "helicopter")
            legs.push_back({line["points"][0][0], line["points"][0][1], line["points"][0][2]});
    Helicopter* heli = Helicopter::Instance;
    ASSERT_NE(heli, nullptr);
    glm::vec3 P = play().parkingVip->transform().position();
    const float h = heli->pointSpawn.y;
    std::vector<glm::vec3> expected{{2, h, -5}, {2, 1.25f, -5}, {2, h, -5},  {P.x, h, P.z},
                                    {P.x, P.y + 1.25f, P.z}, {P.x, h, P.z}, heli->pointOut};
    ASSERT_EQ(legs.size(), expected.size());
    for (std::size_t i = 0; i < legs.size(); ++i) {
        EXPECT_NEAR(legs[i].x, expected[i].x, 1e-4f) << "leg " << i;
        EXPECT_NEAR(legs[i].y, expected[i].y, 1e-4f) << "leg " << i;
        EXPECT_NEAR(legs[i].z, expected[i].z, 1e-4f) << "leg " << i;
    }
}

TEST_F(BoostersTest, SadEmojisShowOnlyOverTheFirstEighteenAndAllReturnAtTheEnd) {
    WriteLayout(1, 3, 0);
    WriteLevel(1, {{.size = 2, .y = -10}}, std::vector<int>(30, 1));
    StartGame(1);
    int shown = 0;
    for (int cycle = 0; cycle < 12; ++cycle) {
        Run(1.0);
        for (Emoji* e : gc().listEmojiSadShow) {
            if (!e->emojiParticle->activeSelf()) continue;
            glm::vec3 p = e->emojiParticle->transform().position();
            bool nearHead = false;
            for (int i = 0; i < 18; ++i) {
                glm::vec3 q = GameController::QueuePosition[static_cast<std::size_t>(i)];
                nearHead |= std::fabs(p.x - q.x) < 1e-3f && std::fabs(p.z - q.z) < 1e-3f;
            }
            EXPECT_TRUE(nearHead) << p.x << ", " << p.z;
            ++shown;
        }
        Run(6.0);
    }
    EXPECT_GT(shown, 0);
    gc().CancelGame();
    EXPECT_TRUE(gc().listEmojiSadShow.empty());
    EXPECT_TRUE(gc().listEmojiHappyShow.empty());
    auto* emojis = BaseEmojiController::Instance;
    EXPECT_EQ(emojis->queueEmojiSad.size() + emojis->queueEmojiHappy.size(), emojis->emojis.size());
}

// A vehicle that arrives while the sort flickers the queue's colours must
// still be boarded by its own colour only. A partly filled vehicle stands in
// a slot, so the sort rebuilds the head of the line; the arrival lands on a
// different moment of the flicker for each seed. Afterwards the seats left
// per colour must equal the passengers left per colour, and the level must
// still be won.
TEST_F(BoostersTest, SortDuringAnArrivalBoardsTrueColoursAndKeepsTheLevelWinnable) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{1, 0, -6, -10, 0}, {0, 0, 6, -10, 0}, {2, 0, 0, -10, 0}},
               {2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 2, 2});
    StartGame(1);
    for (int seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        engine::Random::Seed(static_cast<std::uint32_t>(seed));
        if (seed > 0) {
            engine::Prefs::SetInt("Level", 1);  // the win moved the player on
            EventDispatcher::Instance()->PostEvent(EventID::PlayGame, {});
            ASSERT_TRUE(play().isPlay);
        }
        Run(2.0);
        BusMovement* one = VehicleAt(-4.8f, -8);
        BusMovement* zero = VehicleAt(4.8f, -8);
        BusMovement* two = VehicleAt(0, -8);
        ASSERT_TRUE(zero && one && two);
        Park(two);
        ASSERT_TRUE(RunUntil([&] { return two->countPassengerInBus == 2; }, 10.0));
        // The drive takes about 0.7 s; the flicker runs from the next frame for 1.2 s.
        gc().PlayerTouchBus(zero);
        Run(0.05 * seed);
        gc().SortPassenger();
        ASSERT_TRUE(RunUntil([&] { return Clicker::Activate && zero->isEnteredParkingLot; }, 5.0));
        ASSERT_TRUE(RunUntil([&] { return play().countPassengerMoveToBus == 0; }, 10.0));
        EXPECT_EQ(SeatsToFill(), LineByColour());
        for (std::size_t i = 0; i < play().queuePassenger.size(); ++i) {
            const Passenger* p = play().queuePassenger[i];
            EXPECT_EQ(p->id, play().Colors()[i]);
            EXPECT_EQ(p->skinnedMeshRenderer->material, gc().GetIdColorPassengerByID(p->id)) << "a borrowed colour";
        }
        gc().PlayerTouchBus(one);
        ASSERT_TRUE(RunUntil([&] { return play().isEndGame; }, 20.0));
        EXPECT_TRUE(play().pass) << "the level could not be won";
    }
}

// A play that ends under the VIP booster: during the lift (the vehicle never
// reached the slot: the booster comes back) or after the vehicle was set
// down (it was used). Either way the next play starts disarmed, its first
// tap drives the vehicle, and the booster can be called again.
TEST_F(BoostersTest, AnEndDuringTheVipLiftDisarmsItAndGivesBackAnUnusedBooster) {
    struct Case {
        const char* name;
        bool replay;        // a replay, or a plain end and a new play
        bool waitToLand;    // end once the vehicle is in the VIP slot
        int boostersAfter;  // of the one the HUD spent
    };
    for (const Case& c : {Case{"replay mid-lift", true, false, 1}, Case{"end mid-lift", false, false, 1},
                          Case{"replay after landing", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        WriteLayout(1, 3, 0);
        WriteLevel(1, {{0, 0, -6, -10, 0}, {1, 0, 6, -10, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
        SystemData::SetCountVipBooster(1);
        StartGame(1);
        Run(1.0);
        GameCanvas::Instance()->OnClickVipParking();
        ASSERT_TRUE(gc().isVipActivate);
        ASSERT_EQ(SystemData::CountVipBooster(), 0);
        BusMovement* lifted = VehicleAt(-4.8f, -8);
        TapWorld(-4.8f, -8);
        ASSERT_TRUE(Helicopter::Instance && Helicopter::Instance->IsWorking);
        if (c.waitToLand) ASSERT_TRUE(RunUntil([&] { return lifted->isEnteredParkingLot; }, 20.0));
        else Run(0.5);
        ASSERT_TRUE(gc().isVipActivate) << "still lifting";
        if (c.replay) {
            gc().ReplayGame();
        } else {
            gc().CancelGame();
            engine::Prefs::SetInt("Level", 1);
            EventDispatcher::Instance()->PostEvent(EventID::PlayGame, {});
        }
        Run(1.0);
        EXPECT_FALSE(gc().isVipActivate);
        EXPECT_FALSE(play().parkingVip->gameObject().activeSelf());
        EXPECT_FALSE(Helicopter::Instance->gameObject().activeSelf());
        EXPECT_EQ(SystemData::CountVipBooster(), c.boostersAfter);

        BusMovement* driven = VehicleAt(-4.8f, -8);
        ASSERT_NE(driven, nullptr);
        TapWorld(-4.8f, -8);
        EXPECT_FALSE(Helicopter::Instance->IsWorking);
        ASSERT_TRUE(RunUntil([&] { return driven->isEnteredParkingLot; }, 5.0));
        EXPECT_EQ(play().parkingVip->GetBusMovement(), nullptr) << "an ordinary tap went to the VIP slot";

        trace.clear();
        SystemData::SetCountVipBooster(1);
        GameCanvas::Instance()->OnClickVipParking();
        EXPECT_TRUE(gc().isVipActivate);
        EXPECT_EQ(play().totalUsedBoosterVipSlot, 1);
        EXPECT_EQ(CountTrace("toast", "text", "Choose a vehicle"), 1);
        gc().CancelGame();
    }
}

// A sort or shuffle cut short by the end of the play stops its effect too.
TEST_F(BoostersTest, ABoosterCutShortByTheEndLeavesNoEffectRunning) {
    WriteLayout(1, 3, 0);
    WriteLevel(1, {{0, 0, -6, -10, 0}, {0, 0, 6, -10, 0}}, {0, 0, 0, 0, 0, 0, 0, 0});
    StartGame(1);
    for (bool sort : {true, false}) {
        SCOPED_TRACE(sort ? "sort" : "shuffle");
        Run(1.0);
        engine::ParticleSystem* fx = sort ? gc().fxSort : gc().fxShuffle;
        if (sort) gc().SortPassenger();
        else gc().ShuffleBus();
        Run(0.5);
        ASSERT_TRUE(fx->isPlaying());
        gc().ReplayGame();
        EXPECT_FALSE(fx->isPlaying());
        Run(3.0);
        EXPECT_FALSE(fx->isPlaying());
        EXPECT_TRUE(Clicker::Activate) << "the new play takes taps";
    }
}

// A level whose layout cannot be read is played with whatever was built,
// which has no VIP slot to lift a vehicle into.
TEST_F(BoostersTest, TheVipBoosterIsRefusedAndKeptInALevelWithoutAVipSlot) {
    WriteLevel(1, {{0, 0, -6, -10, 0}}, {0, 0, 0, 0});
    std::ofstream(overlay / "Levels" / "Level1.json") << "not a layout";
    SystemData::SetCountVipBooster(1);
    StartGame(1);
    Run(1.0);
    ASSERT_TRUE(play().isPlay);
    ASSERT_EQ(play().parkingVip, nullptr);
    GameCanvas::Instance()->OnClickVipParking();
    EXPECT_FALSE(gc().isVipActivate);
    EXPECT_EQ(SystemData::CountVipBooster(), 1);
    EXPECT_EQ(play().totalUsedBoosterVipSlot, 0);
    EXPECT_EQ(CountTrace("toast", "text", "Choose a vehicle"), 0);
}

// A full vehicle shows a happy face as it drives out. The scene's few happy
// emojis serve every play, so each must come back: over two plays more
// vehicles leave than there are happy emojis, and every one still shows it.
TEST_F(BoostersTest, EveryLeavingVehicleShowsAHappyEmojiAndEachComesBack) {
    WriteLayout(1, 4, 0);
    std::vector<TestCar> cars;
    std::vector<int> guests;
    for (int c = 0; c < 3; ++c) {
        cars.push_back({c, 0, -8.0f + 8.0f * static_cast<float>(c), -10, 0});
        guests.insert(guests.end(), 4, c);
    }
    WriteLevel(1, cars, guests);
    StartGame(1);
    BaseEmojiController* emojis = BaseEmojiController::Instance;
    ASSERT_NE(emojis, nullptr);
    const std::size_t happy = emojis->queueEmojiHappy.size();
    ASSERT_LT(happy, 2 * cars.size()) << "the case needs more drive-outs than happy emojis";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(::testing::Message() << "play " << round);
        if (round > 0) {
            engine::Prefs::SetInt("Level", 1);
            EventDispatcher::Instance()->PostEvent(EventID::PlayGame, {});
        }
        Run(2.0);
        for (const TestCar& car : cars) {
            BusMovement* v = VehicleAt(0.8f * car.x, 0.8f * car.y);
            ASSERT_NE(v, nullptr);
            gc().PlayerTouchBus(v);
            ASSERT_TRUE(RunUntil([v] { return v->isEnteredParkingLot && v->isMove; }, 15.0));
            glm::vec3 at = v->transform().position();
            bool shown = false;
            for (const Emoji& e : emojis->emojis) {
                if (e.emojiType != EmojiType::happy || !e.emojiParticle->activeSelf()) continue;
                glm::vec3 p = e.emojiParticle->transform().position();
                shown |= std::fabs(p.x - at.x) < 1.0f && std::fabs(p.z - at.z) < 1.0f;
            }
            EXPECT_TRUE(shown) << "no happy emoji over the vehicle leaving colour " << car.color;
        }
        ASSERT_TRUE(RunUntil([&] { return play().isEndGame; }, 15.0));
        EXPECT_TRUE(play().pass);
        EXPECT_EQ(emojis->queueEmojiHappy.size(), happy) << "happy emojis not given back";
    }
}

// A vehicle hanging from the helicopter is on its way to the VIP slot: a
// shuffle started meanwhile leaves its colour alone, or the passengers of
// its old colour would board it once it lands.
TEST_F(BoostersTest, AShuffleDuringTheLiftLeavesTheLiftedVehicleItsColour) {
    WriteLayout(1, 3, 0);
    WriteLevel(1, {{0, 0, -6, -10, 0}, {1, 0, 6, -10, 0}, {2, 0, 0, -14, 0}},
               {1, 1, 1, 1, 0, 0, 0, 0, 2, 2, 2, 2});
    StartGame(1);
    for (int seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        engine::Random::Seed(static_cast<std::uint32_t>(seed));
        if (seed > 0) gc().ReplayGame();
        Run(2.0);
        BusMovement* lifted = VehicleAt(-4.8f, -8);
        ASSERT_NE(lifted, nullptr);
        ASSERT_TRUE(gc().CallVip());
        gc().PlayerTouchBus(lifted);
        Run(0.2);
        gc().ShuffleBus();
        ASSERT_TRUE(RunUntil([&] { return Clicker::Activate && lifted->isEnteredParkingLot; }, 20.0));
        EXPECT_EQ(lifted->id, 0);
        ASSERT_TRUE(RunUntil([&] { return play().countPassengerMoveToBus == 0 && !gc().isVipActivate; }, 20.0));
        EXPECT_EQ(SeatsToFill(), LineByColour());
    }
}

// Two shuffles overlap: the first one's end lets taps through while the
// second still recolours. A vehicle tapped then drives off, and passengers
// of its colour board it on arrival; a later pass must not give it another
// colour, or those passengers sit in a vehicle of the wrong colour and its
// free seats belong to a colour no one is left of.
TEST_F(BoostersTest, AVehicleThatDrivesOffDuringASecondShuffleKeepsItsColour) {
    WriteLayout(1, 3, 0);
    WriteLevel(1, {{0, 0, -6, -10, 0}, {1, 0, 6, -10, 0}, {2, 0, 0, -14, 0}},
               {0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2});
    StartGame(1);
    for (int seed = 0; seed < 8; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        engine::Random::Seed(static_cast<std::uint32_t>(seed));
        if (seed > 0) gc().ReplayGame();
        Run(2.0);
        BusMovement* tapped = VehicleAt(-4.8f, -8);
        ASSERT_NE(tapped, nullptr);
        gc().ShuffleBus();
        Run(1.9);
        gc().ShuffleBus();
        ASSERT_TRUE(RunUntil([] { return Clicker::Activate; }, 1.0)) << "the first shuffle ended";
        tapped->Move();
        ASSERT_TRUE(tapped->isMove);
        const int colour = tapped->id;
        ASSERT_TRUE(RunUntil([&] { return tapped->isEnteredParkingLot; }, 5.0));
        Run(2.0);  // the second shuffle has ended
        EXPECT_EQ(tapped->id, colour);
        ASSERT_TRUE(RunUntil([&] { return play().countPassengerMoveToBus == 0; }, 5.0));
        EXPECT_EQ(SeatsToFill(), LineByColour());
    }
}

}  // namespace boosters_test
