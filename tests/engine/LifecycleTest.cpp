#include <gtest/gtest.h>
#include "engine/Component.h"
#include "engine/Scene.h"
TEST(Lifecycle, Placeholder) { engine::Scene s; EXPECT_TRUE(engine::GameObject::Create("a")); }
