/*
 * Registers three named layers and offers a function for each that builds its single-layer mask
 * from the name on every call.
 */
#include "engine/LayerMask.h"
#include "gameplay/GameConstants.h"

namespace GameLayer {

void RegisterLayers() {
    engine::LayerMask::AddLayer("Bus");
    engine::LayerMask::AddLayer("ElementGame");
    engine::LayerMask::AddLayer("Obstacle");
}

int Bus() { return engine::LayerMask::GetMask({"Bus"}); }
int ElementGame() { return engine::LayerMask::GetMask({"ElementGame"}); }
int Obstacle() { return engine::LayerMask::GetMask({"Obstacle"}); }

}  // namespace GameLayer
