#pragma once
// The home screen: the stored level, a play button, and two level buttons
// for testing levels (no bounds: 0 and below are stored as they are).

#include "ui/kit/BaseBox.h"

namespace engine {
class Text;
}

class HomeCanvas : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static HomeCanvas* Instance() { return InstanceOf<HomeCanvas>("HomeCanvas"); }

    engine::Text* textLevel = nullptr;

    void OnEnable() override;

    // Starts the game once the home screen has faded out.
    void ClickPlay();
    void TangLevel();
    void GiamLevel();

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;

private:
    void ShowLevel();
    void StartGame();
};
