/*
 * Reaches the met object's transform through its collider, which must still be alive.
 */
#include "engine/RaycastHit.h"

#include "engine/BoxCollider.h"
#include "engine/Transform.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace engine
