// The play's life and its rules: loading, replay, the queue, slots, boarding,
// pulling out, win and loss.

#include <algorithm>

#include "GamePlayFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelLoader.h"
#include "ui/screens/PopupRate.h"

namespace game_controller_test {

class GameControllerTest : public GamePlayFixture {};

TEST_F(GameControllerTest, LevelsAboveThirtyLoadATwentiesLayoutAndKeepTheirNumber) {
    for (auto [player, layout] : {std::pair{30, 30}, {31, 21}, {39, 29}, {40, 20}}) {
        SCOPED_TRACE(player);
        StartGame(player);
        EXPECT_EQ(play().level, player);
        EXPECT_EQ(gc().levelLoader->level, layout);
    }
    // The level start reports the player's number.
    Run(1.0);
    auto it = std::find_if(trace.rbegin(), trace.rend(), [](auto& l) { return l.value("name", "") == "level_start"; });
    ASSERT_NE(it, trace.rend());
    EXPECT_EQ((*it)["params"][0][1], 40);
}

TEST_F(GameControllerTest, ReplayWhilePlayingLogsAFailThenStartsAFreshRecord) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{.y = -10}, {.color = 1, .x = 5, .y = -10}, {.color = 2, .x = -5, .y = -10}},
               {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2});
    StartGame(1);
    Run(1.0);
    const GamePlayData* before = &play();
    std::vector<int> mappingBefore = gc().ListID;
    bool anyDifferent = false;
    for (int attempt = 0; attempt < 4 && !anyDifferent; ++attempt) {
        trace.clear();
        gc().ReplayGame();
        anyDifferent = gc().ListID != mappingBefore;
    }
    Run(1.0);
    EXPECT_TRUE(anyDifferent) << "the colour mapping is shuffled at every play";
    std::vector<std::string> names = AnalyticsNames();
    auto fail = std::find(names.begin(), names.end(), "level_failed");
    auto end = std::find(names.begin(), names.end(), "level_end");
    auto start = std::find(names.begin(), names.end(), "level_start");
    ASSERT_NE(fail, names.end());
    EXPECT_LT(fail - names.begin(), end - names.begin());
    EXPECT_LT(end - names.begin(), start - names.begin());
    EXPECT_NE(&play(), before);
    EXPECT_TRUE(play().isPlay);
    EXPECT_EQ(play().countParkingBusy, 0);
    EXPECT_EQ(play().Colors().size(), 12u);
}

TEST_F(GameControllerTest, ReplayWhileNotPlayingDoesNothing) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{.y = -10}}, {0, 0, 0, 0});
    StartGame(1);
    gc().CancelGame();
    trace.clear();
    gc().ReplayGame();
    EXPECT_TRUE(AnalyticsNames().empty());
    EXPECT_FALSE(play().isPlay);
}

TEST_F(GameControllerTest, QueueFillsOnePassengerEveryFifteenHundredthsUpToTwentyFive) {
    WriteLayout(1, 4, 0);
    std::vector<int> guests(30, 0);
    WriteLevel(1, {{.size = 2, .y = -10}, {.size = 2, .x = 5, .y = -10}, {.size = 2, .x = -5, .y = -10}}, guests);
    StartGame(1);
    EXPECT_EQ(play().queuePassenger.size(), 1u);  // the first appears at once
    Run(0.15);
    EXPECT_EQ(play().queuePassenger.size(), 2u);
    Run(0.15 * 10);
    EXPECT_EQ(play().queuePassenger.size(), 12u);
    Run(5.0);
    EXPECT_EQ(play().queuePassenger.size(), 25u);
    EXPECT_FALSE(play().isFillPassenger);
    EXPECT_EQ(play().Colors().size(), 30u);
}

TEST_F(GameControllerTest, ReservingTheThirdOfFourSlotsWarnsOneSpaceLeft) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{.x = -8, .y = -10},
                   {.color = 1, .x = -3, .y = -10},
                   {.color = 2, .x = 3, .y = -10},
                   {.color = 3, .x = 8, .y = -10}},
               {4, 4, 4, 4});
    StartGame(1);
    std::vector<int> toastsAfter;
    for (BusMovement* v : Vehicles()) {
        v->Move();
        toastsAfter.push_back(CountTrace("toast", "text", "One space left!"));
    }
    EXPECT_EQ(toastsAfter, (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(GameControllerTest, HeadBoardsTheEarlierSlotEvenWhenTheOtherArrivedFirst) {
    WriteLayout(1, 3, 0);
    // Two red vehicles park while a blue passenger heads the line; the right
    // one drives the long way to slot 0 and arrives after the left one.
    WriteLevel(1, {{.x = 10, .y = -5}, {.x = -7.5, .y = -5}, {.color = 1, .y = -10}},
               {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1});
    StartGame(1);
    Run(2.0);
    BusMovement* right = VehicleAt(8, -4);
    BusMovement* left = VehicleAt(-6, -4);
    BusMovement* blue = VehicleAt(0, -8);
    ASSERT_TRUE(right && left && blue);
    right->Move();
    Run(0.05);
    left->Move();
    ASSERT_TRUE(RunUntil([&] { return left->isEnteredParkingLot; }, 5.0));
    EXPECT_FALSE(right->isEnteredParkingLot);
    ASSERT_TRUE(RunUntil([&] { return right->isEnteredParkingLot; }, 5.0));
    EXPECT_EQ(right->countPassenger + left->countPassenger, 0);
    blue->Move();
    ASSERT_TRUE(RunUntil([&] { return right->countPassenger + left->countPassenger >= 1; }, 10.0));
    EXPECT_EQ(right->countPassenger, 1);
    EXPECT_EQ(left->countPassenger, 0);
}

TEST_F(GameControllerTest, WinIsDeclaredOnlyOnceTheLastVehicleHasDrivenOut) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{.y = -10}}, {0, 0, 0, 0});
    StartGame(1);
    Run(1.0);
    Vehicles()[0]->Move();
    ASSERT_TRUE(RunUntil([&] { return play().Colors().empty(); }, 10.0));
    EXPECT_FALSE(play().pass) << "the last passenger has boarded, but the vehicle still stands";
    ASSERT_TRUE(RunUntil([&] { return play().isEndGame; }, 10.0));
    EXPECT_TRUE(play().pass);
    EXPECT_EQ(play().carLeft, 0);
    EXPECT_EQ(CountTrace("event", "id", "EndGame"), 1);
}

TEST_F(GameControllerTest, OutOfSpaceWaitsForTheWalkingPassenger) {
    WriteLayout(1, 2, 0);
    // Slot 0 gets a red four-seater, slot 1 a blue one; the line wants red,
    // then green: the fail check must wait for the red passenger to sit.
    WriteLevel(1, {{.x = -5, .y = -10}, {.color = 1, .x = 5, .y = -10}, {.color = 2, .y = -10}},
               {0, 2, 2, 2, 2, 0, 0, 0, 1, 1, 1, 1});
    StartGame(1);
    Run(1.0);
    VehicleAt(-4, -8)->Move();
    VehicleAt(4, -8)->Move();
    ASSERT_TRUE(RunUntil([&] { return play().countPassengerMoveToBus == 1; }, 5.0));
    EXPECT_EQ(CountTrace("popup", "name", "PopupOutOfSpace"), 0);
    ASSERT_TRUE(RunUntil([&] { return play().countPassengerMoveToBus == 0; }, 5.0));
    Step();
    bool failed = false;
    for (const auto& l : logs) failed |= l.rfind("countPassengerMoveToBus: 0, countParkingBusy: 2, countBusInParking: 2", 0) == 0;
    EXPECT_TRUE(failed);
    EXPECT_TRUE(play().isPlay) << "the loss itself waits for the continue offer";
}

TEST_F(GameControllerTest, TwoFullVehiclesPullOutInOrderOfX) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{.x = -8, .y = -10}, {.color = 1, .x = 8, .y = -10}}, {0, 1, 0, 1, 0, 1, 0, 1});
    StartGame(1);
    Run(1.0);
    BusMovement* a = VehicleAt(-6.4f, -8);
    BusMovement* b = VehicleAt(6.4f, -8);
    a->Move();
    b->Move();
    // Red fills first and leaves from slot 0 (x -6); blue, full just after in
    // slot 1 (x -3), may only join once red has passed its x.
    std::vector<BusMovement*> order;
    float redXWhenBlueJoined = -1e9f, blueX = 0;
    ASSERT_TRUE(RunUntil([&] {
        for (BusMovement* v : gc().ListBusOut) {
            if (std::find(order.begin(), order.end(), v) != order.end()) continue;
            order.push_back(v);
            if (v == b) {
                redXWhenBlueJoined = a->transform().position().x;
                blueX = b->transform().position().x;
            }
        }
        return play().isEndGame;
    }, 20.0));
    ASSERT_EQ(order, (std::vector<BusMovement*>{a, b}));
    EXPECT_GE(redXWhenBlueJoined, blueX);
    EXPECT_TRUE(play().pass);
}

TEST_F(GameControllerTest, WinningLevelThreeUnratedAsksForARatingBeforeTheWinPopup) {
    struct Case {
        int level;
        bool rated;
        const char* firstPopup;
    };
    for (const Case& c : {Case{3, false, "PopupRate"}, Case{3, true, "PopupWin"}, Case{4, false, "PopupWin"}}) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.rated);
        trace.clear();
        WriteLayout(c.level, 4, 0);
        WriteLevel(c.level, {{.y = -10}}, {0, 0, 0, 0});
        engine::Prefs::SetInt("Rate", c.rated ? 1 : 0);
        StartGame(c.level);
        Run(1.0);
        Vehicles()[0]->Move();
        ASSERT_TRUE(RunUntil([&] { return play().isEndGame; }, 15.0));
        std::vector<std::string> shown;
        for (const auto& l : trace)
            if (l.value("type", "") == "popup" && l.value("action", "") == "show" && l.value("name", "") != "GameCanvas")
                shown.push_back(l.value("name", ""));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), c.firstPopup);
        if (std::string(c.firstPopup) == "PopupRate") {
            EXPECT_EQ(CountTrace("popup", "name", "PopupWin"), 0);
            PopupRate::Instance()->Close();
            Run(0.5);
            EXPECT_EQ(CountTrace("popup", "name", "PopupWin"), 1) << "the win popup follows the rating popup's close";
        }
    }
}

TEST_F(GameControllerTest, RunningOutOfSpaceOffersTheContinueOnce) {
    WriteLayout(1, 2, 0);
    // Two vehicles fill both slots and the head matches neither.
    WriteLevel(1, {{.x = -5, .y = -10}, {.color = 1, .x = 5, .y = -10}, {.color = 2, .y = -10}},
               {2, 2, 2, 2, 0, 0, 0, 0, 1, 1, 1, 1});
    StartGame(1);
    Run(1.0);
    VehicleAt(-4, -8)->Move();
    VehicleAt(4, -8)->Move();
    ASSERT_TRUE(RunUntil([&] { return CountTrace("popup", "name", "PopupOutOfSpace") > 0; }, 10.0));
    Run(4.0);
    int offers = 0;
    for (const auto& l : trace)
        offers += l.value("type", "") == "popup" && l.value("name", "") == "PopupContinue" && l.value("action", "") == "show";
    EXPECT_EQ(offers, 1);
    EXPECT_TRUE(play().isPlay);
}

TEST_F(GameControllerTest, AVehicleInTheVipSlotCountsTowardsRunningOutOfSpace) {
    WriteLayout(1, 2, 0);
    // One ordinary slot filled by red, the VIP slot by blue (which keeps two
    // seats free), the head wants green: out of space although the second
    // ordinary slot is still free.
    WriteLevel(1, {{.x = -5, .y = -10}, {.color = 1, .x = 5, .y = -10}, {.color = 2, .y = -14}},
               {2, 2, 2, 2, 0, 0, 0, 0, 1, 1});
    StartGame(1);
    Run(1.0);
    VehicleAt(-4, -8)->Move();
    ASSERT_TRUE(gc().CallVip());
    gc().PlayerTouchBus(VehicleAt(4, -8));
    ASSERT_TRUE(RunUntil([&] { return CountTrace("popup", "name", "PopupOutOfSpace") > 0; }, 20.0));
    EXPECT_EQ(play().countParkingBusy, 2);
    EXPECT_EQ(play().countBusInParking, 2);
    EXPECT_FALSE(play().Unlocked()[1]->ParkingSpaceIsTaken()) << "an ordinary slot was still free";
}

// A play that ends with passengers seated in a parked vehicle sends both back
// to their pools; the passengers must leave the vehicle then, or the vehicle
// carries them, hidden, into whichever play takes it next.
TEST_F(GameControllerTest, PassengersSeatedWhenThePlayEndsLeaveTheirVehicle) {
    WriteLayout(1, 2, 0);
    WriteLevel(1, {{.x = -5, .y = -10}, {.color = 1, .x = 5, .y = -10}}, {0, 0, 1, 1, 1, 1, 0, 0});
    StartGame(1);
    Run(1.0);
    BusMovement* red = VehicleAt(-4, -8);
    ASSERT_NE(red, nullptr);
    red->Move();
    ASSERT_TRUE(RunUntil([&] { return red->countPassengerInBus == 2; }, 10.0));
    gc().ReplayGame();
    Run(1.0);

    int ridersLeftInVehicles = 0;
    scene.ForEachObject([&](engine::GameObject& o) {
        if (!o.GetComponent<BusMovement>()) return;
        std::vector<Passenger*> riders;
        o.GetComponentsInChildren<Passenger>(riders, true);
        ridersLeftInVehicles += static_cast<int>(riders.size());
    });
    EXPECT_EQ(ridersLeftInVehicles, 0);
}

namespace {
// The queue's 25 places: the head at place 0, fifteen places along +x up to
// the corner (place 14), ten more up +z from it.
struct QueuePlace {
    float x, z;
};
constexpr QueuePlace kQueuePlaces[25] = {
    {-3.615f, 15.89f}, {-2.833f, 15.89f}, {-2.051f, 15.89f}, {-1.269f, 15.89f}, {-0.487f, 15.89f},
    {0.295f, 15.89f},  {1.077f, 15.89f},  {1.859f, 15.89f},  {2.641f, 15.89f},  {3.423f, 15.89f},
    {4.205f, 15.89f},  {4.987f, 15.89f},  {5.769f, 15.89f},  {6.551f, 15.89f},  {7.333f, 15.89f},
    {7.333f, 16.672f}, {7.333f, 17.454f}, {7.333f, 18.236f}, {7.333f, 19.018f}, {7.333f, 19.8f},
    {7.333f, 20.582f}, {7.333f, 21.364f}, {7.333f, 22.146f}, {7.333f, 22.928f}, {7.333f, 23.71f},
};
constexpr int kCorner = 14;

std::vector<QueuePlace> PointsOf(const engine::Trace::Json& move) {
    std::vector<QueuePlace> points;
    for (const auto& p : move["points"]) points.push_back({p[0].get<float>(), p[2].get<float>()});
    return points;
}

void ExpectRoute(const std::vector<QueuePlace>& route, const std::vector<int>& places) {
    ASSERT_EQ(route.size(), places.size());
    for (std::size_t i = 0; i < route.size(); ++i) {
        EXPECT_NEAR(route[i].x, kQueuePlaces[places[i]].x, 1e-3f) << "point " << i;
        EXPECT_NEAR(route[i].z, kQueuePlaces[places[i]].z, 1e-3f) << "point " << i;
    }
}
}  // namespace

// Every joiner appears on the last place and walks to its own; one bound for a
// place before the corner turns there first. A boarding moves everyone one
// place on, straight along the line.
TEST_F(GameControllerTest, JoinersWalkFromTheLastPlaceThroughTheCornerToTheirOwn) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{.size = 2, .y = -10},
                   {.size = 2, .x = 5, .y = -10},
                   {.size = 2, .x = -5, .y = -10}}, std::vector<int>(26, 0));
    StartGame(1);
    auto passengerMoves = [this] {
        std::vector<std::vector<QueuePlace>> routes;
        for (const auto& line : trace)
            if (line.value("type", "") == "move" && line.value("kind", "") == "passenger")
                routes.push_back(PointsOf(line));
        return routes;
    };
    auto everyoneStands = [this] {
        return std::none_of(play().queuePassenger.begin(), play().queuePassenger.end(),
                            [](Passenger* p) { return p->isMove; });
    };
    ASSERT_TRUE(RunUntil([&] { return play().queuePassenger.size() == 25u && everyoneStands(); }, 20.0));

    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE("place " + std::to_string(i));
        glm::vec3 at = play().queuePassenger[static_cast<std::size_t>(i)]->transform().position();
        EXPECT_NEAR(at.x, kQueuePlaces[i].x, 1e-3f);
        EXPECT_NEAR(at.y, 0.206f, 1e-3f);
        EXPECT_NEAR(at.z, kQueuePlaces[i].z, 1e-3f);
    }
    // The joiner for place 24 is already there and does not walk.
    std::vector<std::vector<QueuePlace>> joined = passengerMoves();
    ASSERT_EQ(joined.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE("joiner for place " + std::to_string(i));
        ExpectRoute(joined[static_cast<std::size_t>(i)], i < kCorner ? std::vector<int>{kCorner, i} : std::vector<int>{i});
    }

    trace.clear();
    Vehicles()[0]->Move();
    ASSERT_TRUE(RunUntil([&] { return play().Colors().size() == 25u; }, 10.0));
    // The boarder's own walk to the vehicle comes first; the 26th passenger
    // appears on place 24 and stays there.
    std::vector<std::vector<QueuePlace>> stepped = passengerMoves();
    ASSERT_EQ(stepped.size(), 25u);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE("stepping on to place " + std::to_string(i));
        ExpectRoute(stepped[static_cast<std::size_t>(i) + 1], {i});
    }
}

// Two vehicles leave one after the other with the last passengers: the win
// waits for the second to finish its drive, which is never cut short.
// A vehicle steers toward its stop point at a limited rate; whatever angle it
// arrives at, it stands square to its slot once parked.
TEST_F(GameControllerTest, ParkedVehiclesStandSquareToTheirSlots) {
    WriteLayout(1, 3, 0);
    WriteLevel(1, {{.x = 10, .y = -5}, {.x = -7.5, .y = -5}}, {1, 1, 1, 1, 1, 1, 1, 1});
    StartGame(1);
    Run(2.0);
    for (BusMovement* v : {VehicleAt(8, -4), VehicleAt(-6, -4)}) {
        ASSERT_NE(v, nullptr);
        v->Move();
        ASSERT_TRUE(RunUntil([&] { return v->isEnteredParkingLot; }, 5.0));
        const glm::vec3 forward = v->transform().forward();
        EXPECT_NEAR(forward.x, 0.0f, 1e-4f) << "the slots of this layout point straight up the screen";
        EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    }
}

TEST_F(GameControllerTest, TheWinWaitsForEveryVehicleStillDrivingOut) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{.x = -8, .y = -10}, {.color = 1, .x = 8, .y = -10}}, {0, 1, 0, 1, 0, 1, 0, 1});
    StartGame(1);
    Run(1.0);
    BusMovement* red = VehicleAt(-6.4f, -8);
    BusMovement* blue = VehicleAt(6.4f, -8);
    ASSERT_TRUE(red && blue);
    red->Move();
    blue->Move();
    // Slot 0's entry point is at x -6, slot 1's at x -3; each drives 20 on
    // from there and leaves the scene as it arrives.
    struct Drive {
        BusMovement* vehicle;
        float endX;
        float lastX;
    };
    Drive drives[] = {{red, -6.0f + 20.0f, -1e9f}, {blue, -3.0f + 20.0f, -1e9f}};
    ASSERT_TRUE(RunUntil([&] {
        for (Drive& d : drives)
            if (d.vehicle->gameObject().activeSelf()) d.lastX = d.vehicle->transform().position().x;
        return play().isEndGame;
    }, 20.0));
    EXPECT_TRUE(play().pass);
    // The frame before its arrival a vehicle is at most one step short.
    for (const Drive& d : drives) {
        const float oneStep = d.vehicle->MaxSpeed * static_cast<float>(scene.fixedStep()) + 1e-3f;
        EXPECT_GE(d.lastX, d.endX - oneStep) << "a drive out was cut short by the win";
    }
    EXPECT_EQ(CountTrace("event", "id", "EndGame"), 1);
}

// A full vehicle takes nobody else, even with its colour at the head of the
// line while it waits to pull out.
TEST_F(GameControllerTest, AFullVehicleBoardsNoMorePassengers) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{.y = -10}, {.x = 5, .y = -10}}, {0, 0, 0, 0, 0, 0, 0, 0});
    StartGame(1);
    Run(2.0);
    BusMovement* first = VehicleAt(0, -8);
    ASSERT_NE(first, nullptr);
    first->Move();
    int mostPromised = 0, mostSeated = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (!first->gameObject().activeSelf()) return true;
        mostPromised = std::max(mostPromised, first->countPassenger);
        mostSeated = std::max(mostSeated, first->countPassengerInBus);
        return false;
    }, 20.0));
    Run(1.0);
    EXPECT_EQ(mostPromised, 4);
    EXPECT_EQ(mostSeated, 4);
    EXPECT_EQ(play().Colors().size(), 4u) << "the fifth passenger of its colour still waits";
    EXPECT_EQ(play().queuePassenger.size(), 4u);
    EXPECT_EQ(play().countPassengerMoveToBus, 0);
}

// Real clicks on buttons whose action opens or closes a popup (and so
// blocks input for its fade) are reported once each, with the screen they
// were made on.
TEST_F(GameControllerTest, ClicksOnButtonsThatOpenOrClosePopupsAreReportedOnce) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{0, 0, 0, -10, 0}}, {0, 0, 0, 0});
    StartGame(1);
    Run(1.0);
    struct Click {
        const char* parent;
        const char* button;
        const char* reported;
    };
    for (const Click& c : {Click{"TopBar", "OnClickSetting", "btn_setting"}, Click{"panel", "OnClickClose", "btn_close"},
                           Click{"Boosters", "OnClickSortBooster", "btn_booster_sort"},
                           Click{"panel", "OnClickClose", "btn_close"}}) {
        SCOPED_TRACE(c.button);
        engine::GameObject* button = nullptr;
        scene.ForEachObject([&](engine::GameObject& o) {
            if (!button && o.activeInHierarchy() && o.name() == c.button && o.parent() &&
                o.parent()->name() == c.parent && o.GetComponent<engine::Button>())
                button = &o;
        });
        ASSERT_NE(button, nullptr);
        glm::vec2 centre = engine::CanvasMapping::Current()
                               .ToScreenRect(button->GetComponent<engine::RectTransform>()->canvasRect())
                               .center();
        trace.clear();
        engine::Input::PointerMoved(centre);
        TapScreen(centre);
        Run(1.0);
        std::vector<nlohmann::json> clicks;
        bool popup = false;
        for (const auto& line : trace) {
            if (line.value("type", "") == "popup") popup = true;
            if (line.value("type", "") == "analytics" && line.value("name", "") == "button_click")
                clicks.push_back(line["params"]);
        }
        EXPECT_TRUE(popup) << "the click opened or closed no popup";
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0], nlohmann::json::parse(std::string(R"([["name",")") + c.reported +
                                                   R"("],["screen_name","Game"]])"));
    }
}

// The start of a play is logged with the plays before it, and only then is
// this play counted.
TEST_F(GameControllerTest, ThePlayCountIsStoredAfterTheLevelStartIsLogged) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{0, 0, 0, -10, 0}}, {0, 0, 0, 0});
    StartGame(1);
    Run(1.0);
    // Stored values join the trace as the program's host writes them there.
    engine::Prefs::SetWriteObserver([](std::string_view key, std::string_view value) {
        engine::Trace::Emit("pref", {{"key", key}, {"value", nlohmann::json::parse(value)}});
    });
    for (int earlier = 1; earlier <= 2; ++earlier) {
        trace.clear();
        gc().ReplayGame();
        std::ptrdiff_t logged = -1, stored = -1;
        for (std::size_t i = 0; i < trace.size(); ++i) {
            const auto& line = trace[i];
            if (line.value("type", "") == "analytics" && line.value("name", "") == "level_start") {
                logged = static_cast<std::ptrdiff_t>(i);
                EXPECT_EQ(line["params"][2][1], earlier);
            }
            if (line.value("type", "") == "pref" && line.value("key", "") == "CountPlayLevel1") {
                stored = static_cast<std::ptrdiff_t>(i);
                EXPECT_EQ(line["value"], earlier + 1);
            }
        }
        EXPECT_GE(logged, 0);
        EXPECT_GE(stored, 0);
        EXPECT_LT(logged, stored);
    }
    engine::Prefs::SetWriteObserver(nullptr);
}

// The continue after running out of space, through the controller: the
// first locked slot opens (when there is one), the queue is sorted for the
// parked vehicles, the revive is counted and the HUD comes back; the play
// then goes on to a win.
TEST_F(GameControllerTest, ContinueOpensALockedSlotSortsTheQueueAndPlayOnWins) {
    // A level each, as layouts are read once per file.
    for (auto [level, locked] : {std::pair{1, 1}, std::pair{2, 0}}) {
        SCOPED_TRACE(::testing::Message() << locked << " locked slot");
        WriteLayout(level, 2, locked);
        // Both slots are filled by vehicles the head does not want.
        WriteLevel(level, {{0, 0, -5, -10, 0}, {1, 0, 5, -10, 0}, {2, 0, 0, -10, 0}},
                   {2, 2, 2, 2, 0, 0, 0, 0, 1, 1, 1, 1});
        StartGame(level);
        Run(1.0);
        VehicleAt(-4, -8)->Move();
        VehicleAt(4, -8)->Move();
        ASSERT_TRUE(RunUntil([&] { return CountTrace("popup", "name", "PopupOutOfSpace") > 0; }, 10.0));
        trace.clear();
        gc().ContinueGame();
        EXPECT_EQ(play().countRevive, 1);
        EXPECT_EQ(play().Unlocked().size(), 2u + static_cast<std::size_t>(locked));
        EXPECT_TRUE(play().Locked().empty());
        EXPECT_FALSE(Clicker::Activate) << "the sort runs";
        EXPECT_EQ(CountTrace("popup", "name", "GameCanvas"), 1) << "the HUD shows again";
        ASSERT_TRUE(RunUntil([] { return Clicker::Activate; }, 3.0));
        // The sort put the parked colours at the head; they board and leave.
        ASSERT_TRUE(RunUntil([&] { return play().countBusInParking == 0; }, 20.0));
        EXPECT_EQ(play().Colors(), (std::vector<int>{2, 2, 2, 2}));
        gc().PlayerTouchBus(VehicleAt(0, -8));
        EXPECT_TRUE(RunUntil([&] { return play().isEndGame; }, 20.0));
        EXPECT_TRUE(play().pass);
        EXPECT_EQ(play().totalUsedBoosterSort, 0) << "a continue is no booster use";
    }
}

// Boarding passengers take the seats in order, and the vehicle is taken off
// the play (ParkingLotRemove: one car fewer, its slot no longer busy) in the
// frame its last passenger sits down, not when that passenger sets off.
TEST_F(GameControllerTest, PassengersFillSeatsInOrderAndTheLastOneSeatedSendsTheVehicleOff) {
    WriteLayout(1, 4, 0);
    WriteLevel(1, {{0, 0, 0, -10, 0}, {1, 0, 6, -10, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    StartGame(1);
    Run(2.0);
    BusMovement* v = VehicleAt(0, -8);
    ASSERT_NE(v, nullptr);
    std::vector<Passenger*> boarding(play().queuePassenger.begin(), play().queuePassenger.begin() + 4);
    v->Move();
    ASSERT_TRUE(RunUntil([&] { return v->countPassenger == 4; }, 10.0)) << "all four set off";
    EXPECT_LT(v->countPassengerInBus, 4);
    EXPECT_EQ(play().carLeft, 2) << "removed before the last passenger sat down";
    EXPECT_EQ(play().countParkingBusy, 1);
    bool removedOnTime = false;
    for (int frame = 0; frame < 600 && !removedOnTime; ++frame) {
        const int seatedBefore = v->countPassengerInBus;
        const int carsBefore = play().carLeft;
        Step();
        if (play().carLeft != carsBefore) {
            EXPECT_EQ(seatedBefore, 3);
            EXPECT_EQ(v->countPassengerInBus, 4) << "removed in another frame than the last sitting";
            EXPECT_EQ(play().countParkingBusy, 0);
            removedOnTime = true;
        }
    }
    ASSERT_TRUE(removedOnTime);
    for (std::size_t i = 0; i < boarding.size(); ++i) {
        glm::vec3 p = boarding[i]->transform().position();
        glm::vec3 seat = v->pointSeats[i]->position();
        EXPECT_NEAR(glm::distance(p, seat), 0.0f, 1e-3f) << "passenger " << i << " is not on seat " << i;
    }
}

// A tap on a locked slot asks for the rewarded advert (none is loaded here,
// so its notice shows); only a successful advert opens that slot and counts
// it. A tap on an open slot asks for nothing.
TEST_F(GameControllerTest, ALockedSlotOpensOnlyForAWatchedAdvert) {
    WriteLayout(1, 2, 1);
    WriteLevel(1, {{0, 0, 0, -10, 0}}, {0, 0, 0, 0});
    StartGame(1);
    Run(1.0);
    Clicker* clicker = nullptr;
    scene.ForEachObject([&clicker](engine::GameObject& o) {
        if (!clicker) clicker = o.GetComponent<Clicker>();
    });
    ASSERT_NE(clicker, nullptr);
    BusParking* locked = play().Locked().at(0);
    BusParking* open = play().Unlocked().at(0);

    trace.clear();
    TapWorld(open->transform().position().x, open->transform().position().z);
    EXPECT_EQ(CountTrace("popup", "name", "PopupNoVideoAds"), 0);

    TapWorld(locked->transform().position().x, locked->transform().position().z);
    EXPECT_EQ(CountTrace("popup", "name", "PopupNoVideoAds"), 1) << "the advert was not asked for";
    clicker->OnRewardUnlockParkingClose(false);
    EXPECT_FALSE(locked->IsUnlock());
    EXPECT_EQ(play().totalUsedRewardSlot, 0);
    clicker->OnRewardUnlockParkingClose(true);
    EXPECT_TRUE(locked->IsUnlock());
    EXPECT_EQ(play().Unlocked().size(), 3u);
    EXPECT_TRUE(play().Locked().empty());
    EXPECT_EQ(play().totalUsedRewardSlot, 1);
}

}  // namespace game_controller_test
