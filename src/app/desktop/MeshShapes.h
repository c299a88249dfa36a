#pragma once
// The solid shapes a MeshRenderer can name, built from boxes and painted
// markings in the renderer's local frame (y up, front toward +z). The shape
// fills the box of `size` centred at `offset`.
//
//   "box"           a plain box (also what an unknown name draws)
//   "vehicle-body"  a car body: wheels, bonnet with windscreen and headlights
//                   at the front, boot with tail lights, an open cabin (its
//                   roof is a separate renderer the game hides once parked)
//   "vehicle-roof"  a box with an arrow on its front half: the way out
//   "seat"          a seat: cushion and backrest
//   "figure"        a passenger: legs, body, head; walks and sits by pose
//   "garage"        a building with its door on the +z side
//   "cylinder"      a ten-sided upright prism
//   "helicopter"    a cabin, tail, skids and a spinning main rotor
//   "rotor"         rotor blades only, spinning
//   "lot", "queue-path"  ground paint, drawn by LotBackdrop instead
//
// A box marked as a conveyor belt gets a scrolling striped surface.

#include <string_view>

#include <glm/glm.hpp>

class FaceList;

struct MeshPose {
    double time = 0.0;  // game seconds: rotors, walking legs
    bool walking = false;
    bool sitting = false;
    bool belt = false;
    float beltScroll = 0.0f;  // world units the belt's surface has moved along its length
};

class MeshShapes {
public:
    static void Append(FaceList& out, std::string_view mesh, const glm::vec3& size, const glm::vec3& offset,
                       const glm::vec4& color, const MeshPose& pose);

    // Colours the shapes paint their details with.
    static constexpr glm::vec4 kHeadlight{1.0f, 0.95f, 0.55f, 1.0f};
    static constexpr glm::vec4 kTailLight{0.85f, 0.08f, 0.08f, 1.0f};
    static constexpr glm::vec4 kGlass{0.16f, 0.24f, 0.34f, 1.0f};
    static constexpr glm::vec4 kTyre{0.09f, 0.09f, 0.1f, 1.0f};
    static constexpr glm::vec4 kSkin{0.98f, 0.82f, 0.66f, 1.0f};
};
