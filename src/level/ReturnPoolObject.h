#pragma once
// Sits on every pooled instance and puts it back on its pool when the object
// goes from active to inactive. Disabling just this component, or destroying
// the object, returns nothing.

#include "engine/Component.h"

class PoolObject;

class ReturnPoolObject : public engine::Component {
public:
    ~ReturnPoolObject() override;

    // Null once the pool is gone.
    PoolObject* poolObject = nullptr;

    void OnDisable() override;
};
