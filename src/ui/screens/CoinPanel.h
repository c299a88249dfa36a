#pragma once
// The HUD's coin counter. It listens for coin changes only while shown; the
// refresh on activation picks up whatever changed while it was hidden.

#include "data/ScopedResourceListener.h"
#include "engine/Component.h"

namespace engine {
class Text;
}

class CoinPanel : public engine::Component {
public:
    engine::Text* coinText = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    ScopedResourceListener coinListener_;
};
