#pragma once
// The small shapes that tell colours apart without colour: one per palette
// entry (a circle, a square, a triangle, ...), drawn white with a dark rim
// over vehicles and waiting passengers while the player's "colour symbols"
// switch is on. Neighbouring colours that colour-blind players confuse
// (green, brown, orange; red and green) get shapes of different outline.
//
//   ColorSymbol::Draw(batch, material->symbol, centre, radius);

#include <glm/glm.hpp>

class GeometryBatch;

class ColorSymbol {
public:
    static constexpr int kCount = 10;

    // Symbol `index` (taken modulo kCount; negative draws nothing) centred
    // on `centre`, `radius` output pixels from centre to its outer points.
    static void Draw(GeometryBatch& batch, int index, glm::vec2 centre, float radius);
};
