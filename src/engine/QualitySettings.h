#pragma once
// Graphics quality chosen by the game and read by the renderer each frame:
// an index into the renderer's quality levels and how the scene's main
// light casts shadows. Process-wide, like the device facts it is chosen from.

namespace engine {

enum class LightShadows { None, Hard, Soft };

class QualitySettings {
public:
    static int GetQualityLevel() { return s_level; }
    static void SetQualityLevel(int index) { s_level = index < 0 ? 0 : index; }
    static LightShadows mainLightShadows() { return s_shadows; }
    static void SetMainLightShadows(LightShadows shadows) { s_shadows = shadows; }
    static void Reset() {
        s_level = 0;
        s_shadows = LightShadows::None;
    }

private:
    static inline int s_level = 0;
    static inline LightShadows s_shadows = LightShadows::None;
};

}  // namespace engine
