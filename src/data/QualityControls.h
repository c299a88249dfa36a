#pragma once
// Picks the graphics quality from the device's graphics memory when the game
// scene starts: soft shadows and the better level only for more than 2048 MB
// and at most 4096 MB. Larger memories get the safe level too, on purpose;
// do not "fix" the upper bound.

#include "engine/Component.h"

class QualityControls : public engine::Component {
public:
    static inline QualityControls* Instance = nullptr;

    static constexpr int kLowQualityLevel = 0;
    static constexpr int kHighQualityLevel = 2;

    void SwitchQualityLevel();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
