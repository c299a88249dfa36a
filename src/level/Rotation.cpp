/*
 * Scales the turn by frame time, so speed is independent of frame rate.
 */
#include "level/Rotation.h"

#include "engine/Time.h"
#include "engine/Transform.h"

void Rotation::Update() { transform().Rotate(eulers * engine::Time::deltaTime()); }
