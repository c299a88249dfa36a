#include "level/ReturnPoolObject.h"

#include "engine/GameObject.h"
#include "level/PoolObject.h"

ReturnPoolObject::~ReturnPoolObject() {
    // Runs while the object is being freed (its OnDestroy may never run if it
    // was never active): only its address is used.
    if (poolObject) poolObject->Forget(*this);
}

void ReturnPoolObject::OnDisable() {
    const engine::GameObject& object = gameObject();
    // Only the object going inactive returns it: not this component being
    // switched off, and not an object on its way out (it would be handed out
    // again before it is freed).
    if (!poolObject || object.activeInHierarchy() || object.destroyed()) return;
    poolObject->AddToPool(&gameObject());
}
