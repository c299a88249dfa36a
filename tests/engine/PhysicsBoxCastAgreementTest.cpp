#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/ColliderTree.h"
#include "engine/Footprint.h"
#include "engine/Physics.h"

namespace physics_test::box_cast_agreement_test {
namespace {

using engine::BoxCollider;
using engine::Footprint;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;

using BoxCastAgreementTest = PhysicsScene;

bool SameBits(const Footprint& a, const Footprint& b) { return std::memcmp(&a, &b, sizeof(Footprint)) == 0; }

bool Live(const BoxCollider& box) { return box.enabled() && box.gameObject().activeInHierarchy(); }

// The tree, its pruning and its cached footprints must never change what a
// sweep meets. Over many random lots, packed so that boxes overlap and spread
// apart, with boxes carried, turned, scaled, reshaped, switched off and moved
// with or between their parents between casts, every BoxCast gives bit for
// bit the hit that sweeping every live box gives, and the footprint the tree
// keeps for each box is the box's own.
TEST_F(BoxCastAgreementTest, TreeHitsAreThoseOfSweepingEveryBox) {
    std::mt19937 random(20261225);
    std::uniform_real_distribution<float> unit(-1, 1), fraction(0, 1), yaw(0, 360);
    int casts = 0, hits = 0, ties = 0;
    for (int lot = 0; lot < 24; ++lot) {
        SCOPED_TRACE(testing::Message() << "lot " << lot);
        const bool packed = lot % 2 == 0;
        const float size = packed ? 9.0f : 30.0f;  // half the side of the lot
        const int count = 40 + static_cast<int>(fraction(random) * 160);
        std::vector<GameObject*> holders;
        for (int h = 0; h < 3; ++h) {
            GameObject* holder = GameObject::Create("holder");
            holder->transform().SetPosition({unit(random) * 3, 0, unit(random) * 3});
            holder->transform().SetRotation(engine::rot::Euler(0, yaw(random), 0));
            holders.push_back(holder);
        }
        std::vector<BoxCollider*> boxes;
        auto place = [&] { return glm::vec3(unit(random) * size, 0.5f, unit(random) * size); };
        for (int i = 0; i < count; ++i) {
            // Vehicle-sized mostly, on the game's quarter and eighth turns
            // mostly, so that equal distances to different boxes happen.
            const bool vehicle = i % 3 != 0;
            glm::vec3 extent = vehicle ? kVehicleSize : glm::vec3(0.3f + 3 * fraction(random), 1, 0.3f + 3 * fraction(random));
            const float turn = i % 4 == 0 ? yaw(random) : 45.0f * static_cast<float>(static_cast<int>(fraction(random) * 8));
            GameObject* parent = i % 5 == 0 ? holders[static_cast<std::size_t>(i) % holders.size()] : nullptr;
            boxes.push_back(AddBox("box", place(), extent, turn, i % 7 == 0 ? obstacleLayer : -1, parent));
        }

        for (int round = 0; round < 80; ++round, ++casts) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            // The cast: a box's own tap sweep, or a random box anywhere,
            // sometimes tilted off the ground or falling straight down.
            glm::vec3 from, half, direction;
            glm::quat turn;
            if (round % 2 == 0) {
                BoxCollider* own = boxes[random() % boxes.size()];
                const engine::Transform& t = own->transform();
                from = t.TransformPoint(own->center());
                half = own->size() * glm::abs(t.lossyScale()) * 0.5f;
                turn = t.rotation();
                direction = t.forward();
            } else {
                from = place();
                half = {0.2f + 2 * fraction(random), 0.5f, 0.2f + 2 * fraction(random)};
                turn = engine::rot::Euler(0, yaw(random), 0);
                direction = {unit(random), round % 5 == 1 ? unit(random) : 0.0f, unit(random)};
                if (round % 11 == 1) direction = {0, -1, 0};
                if (round % 11 == 1) from.y = 3.0f;
            }
            if (glm::length(direction) < 1e-3f) direction = {0, 0, 1};
            const float reach = round % 9 == 0 ? Physics::Infinity : (round % 9 == 1 ? 2.0f : 15.0f);

            RaycastHit hit;
            const bool swept = Physics::BoxCast(from, half, direction, hit, turn, reach, busMask);

            // BoxCast normalises the direction this same way.
            const glm::vec3 along = direction / glm::length(direction);
            const float longest = std::isinf(reach) ? 1.0e5f : reach;
            const Footprint moving = Footprint::FromBox(from, half, turn);
            float nearest = 0.0f;
            std::vector<std::pair<BoxCollider*, RaycastHit>> closest;
            for (BoxCollider* box : boxes) {
                if (!Live(*box)) continue;
                EXPECT_TRUE(SameBits(engine::ColliderTree::FootprintOf(*box), box->worldFootprint()));
                if (box->gameObject().layer() != busLayer) continue;
                RaycastHit h;
                if (!engine::SweepFootprint(moving, along, longest, box->worldFootprint(), h)) continue;
                if (closest.empty() || h.distance < nearest) {
                    nearest = h.distance;
                    closest.clear();
                }
                if (h.distance == nearest) closest.push_back({box, h});
            }
            ASSERT_EQ(swept, !closest.empty());
            if (swept) {
                ++hits;
                ties += closest.size() > 1;
                // Among equally near boxes any may win; the one that did
                // must be reported exactly as sweeping it alone reports it.
                const RaycastHit* expected = nullptr;
                for (const auto& [box, h] : closest)
                    if (box == hit.collider) expected = &h;
                ASSERT_NE(expected, nullptr);
                EXPECT_EQ(hit.distance, expected->distance);
                EXPECT_EQ(hit.point, expected->point);
                EXPECT_EQ(hit.normal, expected->normal);
            }

            // Change the lot before the next cast.
            for (int k = 0; k < 6; ++k) {
                BoxCollider* box = boxes[random() % boxes.size()];
                engine::Transform& t = box->transform();
                switch (random() % 10) {
                    case 0: t.SetRotation(engine::rot::Euler(0, yaw(random), 0)); break;
                    case 1: t.SetLocalScale(glm::vec3(0.5f + fraction(random))); break;
                    case 2: box->SetSize({0.3f + 3 * fraction(random), 1, 0.3f + 3 * fraction(random)}); break;
                    case 3: box->SetCenter({unit(random), 0, unit(random)}); break;
                    case 4: box->SetEnabled(!box->enabled()); break;
                    case 5: {
                        GameObject* holder = holders[random() % holders.size()];
                        box->gameObject().SetParent(box->gameObject().parent() ? nullptr : holder, random() % 2 == 0);
                        break;
                    }
                    case 6: {
                        engine::Transform& holder = holders[random() % holders.size()]->transform();
                        holder.SetPosition(holder.position() + glm::vec3(unit(random), 0, unit(random)));
                        if (random() % 2) holder.SetRotation(engine::rot::Euler(0, yaw(random), 0));
                        break;
                    }
                    default:  // carried along, as most moves are
                        t.SetPosition(t.position() + glm::vec3(unit(random), 0, unit(random)) * (packed ? 0.3f : 2.0f));
                        break;
                }
            }
        }
        // Each box is taken off its holder first, so that each goes once.
        for (BoxCollider* box : boxes) box->gameObject().SetParent(nullptr, false);
        for (BoxCollider* box : boxes) GameObject::Destroy(&box->gameObject());
        for (GameObject* holder : holders) GameObject::Destroy(holder);
    }
    // The random lots must really have exercised the hits and the ties.
    EXPECT_EQ(casts, 24 * 80);
    EXPECT_GT(hits, casts / 3);
    EXPECT_GT(ties, 0);
}

}  // namespace
}  // namespace physics_test::box_cast_agreement_test
