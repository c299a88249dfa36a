// Physics queries among 200 vehicle-sized boxes (1.6 x 3.5 on the ground) on
// a 10 x 20 grid, with the game's headings. Each iteration takes the next
// vehicle's tap sweep (its own box, along its heading, 15 units, the Bus
// layer), so the figures average over the lot rather than one lucky spot.
//
// Two layouts (the benchmark argument):
//   0 packed: the grid spans the lot itself (x -9..9, z -13.5..7.1). That many
//     boxes cannot fit there, so each overlaps its neighbours along its row.
//   1 spread: every box has a 3.9 x 3.9 cell to itself, as real levels keep
//     their vehicles apart, so the grid covers a larger area.

#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Footprint.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

namespace {

struct TapSweep {
    glm::vec3 center, halfExtents, forward;
    glm::quat rotation;
};

struct Lot {
    static constexpr int kColumns = 10, kRows = 20;

    explicit Lot(bool spread) {
        busLayer = engine::LayerMask::AddLayer("Bus");
        busMask = 1 << busLayer;
        const float headings[] = {0, -45, -90, -135, -180, 135, 90, 45};
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                float x = spread ? 3.9f * static_cast<float>(column) : -9.0f + 0.9f + 1.8f * static_cast<float>(column);
                float z = spread ? 3.9f * static_cast<float>(row)
                                 : -13.5f + 1.75f + (20.6f - 3.5f) * static_cast<float>(row) / (kRows - 1);
                engine::GameObject* vehicle = engine::GameObject::Create("vehicle");
                vehicle->SetLayer(busLayer);
                vehicle->transform().SetPosition({x, 0, z});
                // Mostly up the lot, as levels are; a fixed scatter of the other headings.
                int pick = (row * 7 + column * 3) % 11;
                vehicle->transform().SetEulerAngles({0, pick < 8 ? headings[pick] : 0.0f, 0});
                vehicle->transform().SetLocalScale(glm::vec3(0.8f));
                auto* box = vehicle->AddComponent<engine::BoxCollider>();
                box->SetCenter({0, 0.6f, 0});
                box->SetSize({2.0f, 1.2f, 4.375f});  // 1.6 x 3.5 on the ground after the level scale
                boxes.push_back(box);
                homes.push_back(vehicle->transform().position());
            }
        }
        for (engine::BoxCollider* box : boxes) {
            const engine::Transform& t = box->transform();
            sweeps.push_back({t.position() + box->center(), box->size() * t.lossyScale() * 0.5f, t.forward(),
                              t.rotation()});
            footprints.push_back(box->worldFootprint());
        }
        camera = engine::GameObject::Create("camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->transform().SetPosition({0, 91.221344f, -3.2f});
        camera->transform().SetEulerAngles({90, 0, 0});
        camera->AddComponent<engine::Camera>()->fieldOfView = 22.0f;
    }

    engine::Scene scene;
    int busLayer = 0, busMask = 0;
    std::vector<engine::BoxCollider*> boxes;
    std::vector<glm::vec3> homes;  // where each box was placed
    std::vector<TapSweep> sweeps;
    std::vector<engine::Footprint> footprints;
    engine::GameObject* camera = nullptr;
};

void BM_BoxCast_Tree(benchmark::State& state) {
    Lot lot(state.range(0) != 0);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const TapSweep& s = lot.sweeps[i++ % lot.sweeps.size()];
        engine::RaycastHit hit;
        bool blocked = engine::Physics::BoxCast(s.center, s.halfExtents, s.forward, hit, s.rotation, 15.0f, lot.busMask);
        hits += blocked;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["blocked"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BoxCast_Tree)->Arg(0)->Arg(1);

// The same sweeps tested against every box, with the footprints already at
// hand: the narrow phase alone, with no broad phase to skip anything.
void BM_BoxCast_BruteForce(benchmark::State& state) {
    Lot lot(state.range(0) != 0);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const TapSweep& s = lot.sweeps[i++ % lot.sweeps.size()];
        engine::Footprint moving = engine::Footprint::FromBox(s.center, s.halfExtents, s.rotation);
        engine::RaycastHit best;
        bool found = false;
        for (std::size_t k = 0; k < lot.footprints.size(); ++k) {
            if (lot.boxes[k]->gameObject().layer() != lot.busLayer) continue;
            engine::RaycastHit hit;
            if (engine::SweepFootprint(moving, s.forward, found ? best.distance : 15.0f, lot.footprints[k], hit) &&
                (!found || hit.distance < best.distance)) {
                best = hit;
                best.collider = lot.boxes[k];
                found = true;
            }
        }
        hits += found;
        benchmark::DoNotOptimize(best);
    }
    state.counters["blocked"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BoxCast_BruteForce)->Arg(0)->Arg(1);

// A frame in which one vehicle moved before the tap: the query first brings
// the moved box up to date.
void BM_BoxCast_TreeAfterAMove(benchmark::State& state) {
    Lot lot(state.range(0) != 0);
    std::size_t i = 0;
    float wobble = 0.0f;
    for (auto _ : state) {
        engine::BoxCollider* moved = lot.boxes[(i * 37) % lot.boxes.size()];
        wobble = wobble > 0.0f ? -0.01f : 0.01f;
        glm::vec3 p = moved->transform().position();
        moved->transform().SetPosition({p.x + wobble, p.y, p.z});
        const TapSweep& s = lot.sweeps[i++ % lot.sweeps.size()];
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(
            engine::Physics::BoxCast(s.center, s.halfExtents, s.forward, hit, s.rotation, 15.0f, lot.busMask));
    }
}
BENCHMARK(BM_BoxCast_TreeAfterAMove)->Arg(0)->Arg(1);

// A frame of play in a moving scene: 20 of the 200 boxes move (vehicles
// driving, a belt carrying its load), then one tap sweep. Only the query is
// timed (it brings the moved boxes up to date first); the moves are the
// game's. Boxes step between two spots next to where they were placed, so
// the lot stays as laid out however long the benchmark runs.
constexpr int kMovedPerFrame = 20;

void MoveSome(Lot& lot, std::size_t frame) {
    const glm::vec3 step{frame % 2 ? 0.01f : 0.0f, 0.0f, 0.0f};
    for (int j = 0; j < kMovedPerFrame; ++j) {
        const std::size_t k = (frame * 7 + static_cast<std::size_t>(j) * 10) % lot.boxes.size();
        lot.boxes[k]->transform().SetPosition(lot.homes[k] + step);
    }
}

template <typename Query>
void RunMovingScene(benchmark::State& state, Lot& lot, Query query) {
    std::size_t frame = 0, hits = 0;
    for (auto _ : state) {
        MoveSome(lot, frame);
        const TapSweep& s = lot.sweeps[frame++ % lot.sweeps.size()];
        const auto start = std::chrono::steady_clock::now();
        hits += query(s);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["blocked"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}

void BM_BoxCast_TreeMovingScene(benchmark::State& state) {
    Lot lot(state.range(0) != 0);
    RunMovingScene(state, lot, [&](const TapSweep& s) {
        engine::RaycastHit hit;
        bool blocked = engine::Physics::BoxCast(s.center, s.halfExtents, s.forward, hit, s.rotation, 15.0f, lot.busMask);
        benchmark::DoNotOptimize(hit);
        return blocked;
    });
}
BENCHMARK(BM_BoxCast_TreeMovingScene)->Arg(0)->Arg(1)->UseManualTime();

// Its counterpart with no broad phase and no cache: every box's footprint
// is taken where it stands now, then swept against.
void BM_BoxCast_BruteForceMovingScene(benchmark::State& state) {
    Lot lot(state.range(0) != 0);
    RunMovingScene(state, lot, [&](const TapSweep& s) {
        engine::Footprint moving = engine::Footprint::FromBox(s.center, s.halfExtents, s.rotation);
        engine::RaycastHit best;
        bool found = false;
        for (engine::BoxCollider* box : lot.boxes) {
            if (box->gameObject().layer() != lot.busLayer) continue;
            engine::RaycastHit hit;
            if (engine::SweepFootprint(moving, s.forward, found ? best.distance : 15.0f, box->worldFootprint(), hit) &&
                (!found || hit.distance < best.distance)) {
                best = hit;
                best.collider = box;
                found = true;
            }
        }
        benchmark::DoNotOptimize(best);
        return found;
    });
}
BENCHMARK(BM_BoxCast_BruteForceMovingScene)->Arg(0)->Arg(1)->UseManualTime();

// The tap: a ray from the camera through a vehicle's pixel, 100 units.
void BM_Raycast_TapThroughCamera(benchmark::State& state) {
    Lot lot(state.range(0) != 0);
    engine::Camera* camera = engine::Camera::main();
    std::vector<engine::Ray> rays;
    for (engine::BoxCollider* box : lot.boxes) {
        glm::vec3 pixel = camera->WorldToScreenPoint(box->transform().position());
        rays.push_back(camera->ScreenPointToRay({pixel.x, pixel.y}));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(engine::Physics::Raycast(rays[i++ % rays.size()], 100.0f, lot.busMask, hit));
    }
}
BENCHMARK(BM_Raycast_TapThroughCamera)->Arg(0)->Arg(1);

// The garage's exit check: one result slot.
void BM_OverlapBox_OneSlot(benchmark::State& state) {
    Lot lot(state.range(0) != 0);
    std::array<engine::BoxCollider*, 1> results{};
    std::size_t i = 0;
    for (auto _ : state) {
        const TapSweep& s = lot.sweeps[i++ % lot.sweeps.size()];
        benchmark::DoNotOptimize(
            engine::Physics::OverlapBoxNonAlloc(s.center, s.halfExtents, results, s.rotation, lot.busMask));
    }
}
BENCHMARK(BM_OverlapBox_OneSlot)->Arg(0)->Arg(1);

}  // namespace
