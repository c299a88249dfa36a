/*
 * Turns a mesh name, a size and a pose into boxes, quads and painted markings in a FaceList.
 * Append reduces size and offset to a Frame, the low and high corners of the shape's box, and
 * hands it to one builder chosen by the belt flag or the name. The builders keep no state between
 * calls: motion such as walking legs, spinning blades and belt stripes is worked out afresh from
 * the time or scroll in the pose. Most dimensions are fractions of the frame, with a few fixed
 * limits so that details stay readable on small or large objects.
 */
#include "app/desktop/MeshShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/FaceList.h"

namespace {

// Alpha is left alone, so a darker or lighter part stays as opaque as its base. A factor above 1
// brightens, as the belt's stripes use it.
glm::vec4 Shade(const glm::vec4& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// White stands for "no colour chosen": several builders then use a colour of their own, so an
// object deliberately painted white gets that colour too.
bool IsDefaultWhite(const glm::vec4& c) { return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f; }

struct Frame {
    glm::vec3 lo, hi, size;
};

// Taking the absolute size keeps lo at or below hi on each axis even when a size is negative; the
// builders rely on that order.
Frame FrameOf(const glm::vec3& size, const glm::vec3& offset) {
    glm::vec3 half = glm::abs(size) * 0.5f;
    return {offset - half, offset + half, glm::abs(size)};
}

// A darker rim round the top face: boxes of one colour stacked on each
// other (a roof on its body) would otherwise melt into one flat patch.
void TopRim(FaceList& out, const Frame& f, const glm::vec4& color) {
    // The rim is 0.07 wide unless the top is narrow: with a shorter side of 0.5 it is 0.06, which
    // leaves most of the face in its own colour.
    const float rim = std::min(0.07f, 0.12f * std::min(f.size.x, f.size.z));
    const glm::vec4 dark = Shade(color, 0.72f);
    const float y = f.hi.y;
    out.TopMarking(f.lo.x, f.lo.z, f.hi.x, f.lo.z + rim, y, dark, true);
    out.TopMarking(f.lo.x, f.hi.z - rim, f.hi.x, f.hi.z, y, dark, true);
    // The side strips fit between the two end strips, so no corner is painted twice.
    out.TopMarking(f.lo.x, f.lo.z + rim, f.lo.x + rim, f.hi.z - rim, y, dark, true);
    out.TopMarking(f.hi.x - rim, f.lo.z + rim, f.hi.x, f.hi.z - rim, y, dark, true);
}

void PlainBox(FaceList& out, const Frame& f, const glm::vec4& color) {
    out.Box(f.lo, f.hi, color);
    TopRim(out, f, color);
}

void VehicleBody(FaceList& out, const Frame& f, const glm::vec4& color) {
    const float w = f.size.x, h = f.size.y, l = f.size.z;
    const float x0 = f.lo.x, x1 = f.hi.x, y0 = f.lo.y, y1 = f.hi.y, z0 = f.lo.z, z1 = f.hi.z;
    const float yWaist = y0 + 0.5f * h;
    const float cabinRear = z0 + 0.1f * l, cabinFront = z1 - 0.2f * l;
    // The cabin wall is a tenth of the width, capped at 0.12, so wide vehicles keep a roomy
    // opening for the seats.
    const float wall = std::min(0.12f, 0.1f * w);

    // Wheels stand a little proud of the sides; long vehicles get a third axle.
    const float wheelLength = std::min(0.7f, 0.2f * l), wheelHeight = 0.45f * h, proud = 0.06f;
    // The middle axle comes last, so a count of 2 leaves it out and keeps the front and rear
    // pairs.
    float axles[3] = {z0 + 0.2f * l, z1 - 0.2f * l, 0.5f * (z0 + z1)};
    int axleCount = l > 4.0f ? 3 : 2;
    for (int i = 0; i < axleCount; ++i) {
        float zc = axles[i];
        // Each wheel reaches 0.2 into the body and stands 0.06 outside it, so no gap shows between
        // the two.
        out.Box({x0 - proud, y0, zc - wheelLength * 0.5f}, {x0 + 0.2f, y0 + wheelHeight, zc + wheelLength * 0.5f},
                MeshShapes::kTyre, FaceList::kNoBottom);
        out.Box({x1 - 0.2f, y0, zc - wheelLength * 0.5f}, {x1 + proud, y0 + wheelHeight, zc + wheelLength * 0.5f},
                MeshShapes::kTyre, FaceList::kNoBottom);
    }

    const glm::vec4 lower = Shade(color, 0.78f);
    // The lower body starts 12% up to leave clearance under the car. Its top face is left out
    // because the bonnet, boot, cabin walls and cabin floor cover that whole level.
    out.Box({x0, y0 + 0.12f * h, z0}, {x1, yWaist, z1}, lower, FaceList::kNoBottom & ~FaceList::kTop);
    // Bonnet and boot are closed; the cabin between them is open at the top
    // so that seats and seated passengers show once the roof is hidden.
    out.Box({x0, yWaist, cabinFront}, {x1, y1, z1}, color, FaceList::kNoBottom);
    out.Box({x0, yWaist, z0}, {x1, y1, cabinRear}, color, FaceList::kNoBottom);
    out.Box({x0, yWaist, cabinRear}, {x0 + wall, y1, cabinFront}, color, FaceList::kNoBottom);
    out.Box({x1 - wall, yWaist, cabinRear}, {x1, y1, cabinFront}, color, FaceList::kNoBottom);
    // The cabin floor lies at waist height, between the walls, and is much darker than the body so
    // that seats and passengers stand out against it.
    out.Quad({x0 + wall, yWaist, cabinRear}, {x1 - wall, yWaist, cabinRear}, {x1 - wall, yWaist, cabinFront},
             {x0 + wall, yWaist, cabinFront}, {0, 1, 0}, Shade(color, 0.35f));

    // The front must read at a glance from above: a dark windscreen band
    // where the bonnet meets the cabin, bright headlights at the very front.
    const float inset = 0.08f * w;
    out.TopMarking(x0 + inset, cabinFront, x1 - inset, cabinFront + 0.14f * l, y1, MeshShapes::kGlass);
    // The lamps take 9% of the length but at least 0.22, so a short car keeps visible ones: at
    // length 2 the share would be only 0.18.
    const float lampDepth = std::max(0.09f * l, 0.22f);
    out.TopMarking(x0 + 0.08f * w, z1 - lampDepth, x0 + 0.36f * w, z1 - 0.02f, y1, MeshShapes::kHeadlight);
    out.TopMarking(x1 - 0.36f * w, z1 - lampDepth, x1 - 0.08f * w, z1 - 0.02f, y1, MeshShapes::kHeadlight);
    out.FrontMarking(x0 + 0.08f * w, yWaist, x0 + 0.36f * w, y1 - 0.05f * h, z1, true, MeshShapes::kHeadlight);
    out.FrontMarking(x1 - 0.36f * w, yWaist, x1 - 0.08f * w, y1 - 0.05f * h, z1, true, MeshShapes::kHeadlight);
    out.TopMarking(x0 + 0.1f * w, z0 + 0.02f, x0 + 0.3f * w, z0 + 0.1f, y1, MeshShapes::kTailLight);
    out.TopMarking(x1 - 0.3f * w, z0 + 0.02f, x1 - 0.1f * w, z0 + 0.1f, y1, MeshShapes::kTailLight);
}

// The roof of a vehicle: a plain box with an arrow on its front half
// pointing the way the vehicle drives out, as the genre shows it. The rear
// half stays the vehicle's colour.
void VehicleRoof(FaceList& out, const Frame& f, const glm::vec4& color) {
    // The box and its rim come first; the arrow is then laid on the same top plane with the
    // marking bias.
    PlainBox(out, f, color);
    const float cx = 0.5f * (f.lo.x + f.hi.x), cz = 0.5f * (f.lo.z + f.hi.z);
    const float w = f.size.x, l = f.size.z, y = f.hi.y;
    // Ahead of the vehicle's centre, which shows its colour.
    const float headBase = cz + 0.27f * l, tip = cz + 0.46f * l, headHalf = 0.34f * w;
    // The shaft ends exactly where the head begins, at headBase, so the two quads read as one
    // arrow without overlapping.
    const float shaftHalf = 0.11f * w, shaftRear = cz + 0.15f * l;
    // White, or dark on a light roof.
    const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    // Despite its name this may be the dark colour. A yellow of (1, 0.8, 0.2) has luminance 0.794
    // and keeps the light arrow; pure white has 1.0 and gets the dark one.
    const glm::vec4 white = luminance > 0.8f ? glm::vec4(0.2f, 0.22f, 0.26f, 1.0f) : glm::vec4(0.97f, 0.97f, 0.95f, 1.0f);
    const glm::vec3 up{0, 1, 0};
    // The head as a quad folded to a triangle (its last two corners meet).
    out.Quad({cx - headHalf, y, headBase}, {cx + headHalf, y, headBase}, {cx, y, tip},
             {cx, y, tip}, up, white, FaceList::kMarkingBias, false);
    out.Quad({cx - shaftHalf, y, shaftRear}, {cx + shaftHalf, y, shaftRear}, {cx + shaftHalf, y, headBase},
             {cx - shaftHalf, y, headBase}, up, white, FaceList::kMarkingBias, false);
}

// The cushion fills the lower 40% of the height. The backrest rises from it over the rear quarter
// of the depth, at the low z end, so the sitter faces +z.
void Seat(FaceList& out, const Frame& f, const glm::vec4& color) {
    const glm::vec4 c = IsDefaultWhite(color) ? glm::vec4(0.85f, 0.86f, 0.9f, 1.0f) : color;
    const float yMid = f.lo.y + 0.4f * f.size.y;
    out.Box(f.lo, {f.hi.x, yMid, f.hi.z}, c, FaceList::kNoBottom);
    out.Box({f.lo.x, yMid, f.lo.z}, {f.hi.x, f.hi.y, f.lo.z + 0.25f * f.size.z}, Shade(c, 0.85f),
            FaceList::kNoBottom);
}

void Figure(FaceList& out, const Frame& f, const glm::vec4& color, const MeshPose& pose) {
    const float w = f.size.x, h = f.size.y, d = f.size.z;
    const float cx = 0.5f * (f.lo.x + f.hi.x), cz = 0.5f * (f.lo.z + f.hi.z);
    const glm::vec4 trousers = Shade(color, 0.55f);
    // legW is half a leg's width. The standing legs below are 2 * legW wide and run inward from
    // 0.45 w, which leaves a gap of 0.14 w between them.
    const float legW = 0.38f * w * 0.5f, headW = 0.56f * w, bodyW = w, bodyD = 0.6f * d;
    // Sitting is tested first and returns, so it wins when the pose also says walking.
    if (pose.sitting) {
        // Seated: legs forward along the seat, the body and head lower.
        const float yLegs = f.lo.y + 0.12f * h;
        out.Box({cx - 0.42f * w, f.lo.y, cz}, {cx + 0.42f * w, yLegs, cz + 0.5f * h}, trousers, FaceList::kNoBottom);
        const float yBody = f.lo.y + 0.45f * h;
        out.Box({cx - 0.5f * bodyW, f.lo.y, cz - 0.5f * bodyD}, {cx + 0.5f * bodyW, yBody, cz + 0.5f * bodyD}, color,
                FaceList::kNoBottom);
        // The seated head ends at 0.69 of the full height, so the figure sits well below its
        // frame's top.
        out.Box({cx - 0.5f * headW, yBody, cz - 0.5f * headW}, {cx + 0.5f * headW, yBody + 0.24f * h, cz + 0.5f * headW},
                MeshShapes::kSkin, FaceList::kNoBottom);
        return;
    }
    // One leg gets plus swing and the other minus, so they stride in opposite phase, about two
    // strides a second. A standing figure has swing 0 and both legs under the body.
    const float swing = pose.walking ? 0.22f * d * static_cast<float>(std::sin(pose.time * 12.0)) : 0.0f;
    const float yHip = f.lo.y + 0.42f * h, yShoulder = f.lo.y + 0.8f * h;
    out.Box({cx - 0.45f * w, f.lo.y, cz - 0.18f * d + swing}, {cx - 0.45f * w + 2 * legW, yHip, cz + 0.18f * d + swing},
            trousers, FaceList::kNoBottom);
    out.Box({cx + 0.45f * w - 2 * legW, f.lo.y, cz - 0.18f * d - swing}, {cx + 0.45f * w, yHip, cz + 0.18f * d - swing},
            trousers, FaceList::kNoBottom);
    out.Box({cx - 0.5f * bodyW, yHip, cz - 0.5f * bodyD}, {cx + 0.5f * bodyW, yShoulder, cz + 0.5f * bodyD}, color,
            FaceList::kNoBottom);
    out.Box({cx - 0.5f * headW, yShoulder, cz - 0.5f * headW}, {cx + 0.5f * headW, f.hi.y, cz + 0.5f * headW},
            MeshShapes::kSkin, FaceList::kNoBottom);
}

void Garage(FaceList& out, const Frame& f, const glm::vec4& color) {
    const glm::vec4 walls = IsDefaultWhite(color) ? glm::vec4(0.55f, 0.6f, 0.72f, 1.0f) : color;
    const float roofHeight = 0.12f * f.size.y;
    out.Box(f.lo, {f.hi.x, f.hi.y - roofHeight, f.hi.z}, walls, FaceList::kNoBottom);
    // The roof overhangs the frame by 0.1 on each side, so the garage covers slightly more ground
    // than its size says. It keeps all its faces, the underside of the eaves included.
    out.Box({f.lo.x - 0.1f, f.hi.y - roofHeight, f.lo.z - 0.1f}, {f.hi.x + 0.1f, f.hi.y, f.hi.z + 0.1f},
            glm::vec4(0.78f, 0.3f, 0.24f, 1.0f), FaceList::kAllSides);
    // doorW is half the door's width: the opening spans 72% of the front and 70% of the wall
    // height below the roof.
    const float doorW = 0.36f * f.size.x;
    const float cx = 0.5f * (f.lo.x + f.hi.x);
    out.FrontMarking(cx - doorW, f.lo.y, cx + doorW, f.lo.y + 0.7f * (f.size.y - roofHeight), f.hi.z, true,
                     glm::vec4(0.12f, 0.12f, 0.14f, 1.0f));
    out.TopMarking(cx - doorW, f.hi.z - 0.3f, cx + doorW, f.hi.z - 0.05f, f.hi.y, glm::vec4(0.95f, 0.8f, 0.2f, 1.0f),
                   true);
}

// Each side adds one wall quad and one slice of the top. The underside is not drawn.
void Cylinder(FaceList& out, const Frame& f, const glm::vec4& color) {
    constexpr int kSides = 10;
    const glm::vec3 c = 0.5f * (f.lo + f.hi);
    const float rx = 0.5f * f.size.x, rz = 0.5f * f.size.z;
    for (int i = 0; i < kSides; ++i) {
        float a0 = 6.2831853f * static_cast<float>(i) / kSides, a1 = 6.2831853f * static_cast<float>(i + 1) / kSides;
        glm::vec3 p0{c.x + rx * std::sin(a0), 0, c.z + rz * std::cos(a0)};
        glm::vec3 p1{c.x + rx * std::sin(a1), 0, c.z + rz * std::cos(a1)};
        // The normal is taken halfway between the two edges, so each side is lit as one flat face.
        float am = 0.5f * (a0 + a1);
        glm::vec3 n{std::sin(am), 0, std::cos(am)};
        out.Quad({p0.x, f.lo.y, p0.z}, {p1.x, f.lo.y, p1.z}, {p1.x, f.hi.y, p1.z}, {p0.x, f.hi.y, p0.z}, n, color);
        // A slice of the top is a triangle: the first and last corners are both the centre.
        out.Quad({c.x, f.hi.y, c.z}, {p0.x, f.hi.y, p0.z}, {p1.x, f.hi.y, p1.z}, {c.x, f.hi.y, c.z}, {0, 1, 0},
                 color);
    }
}

// The height of the blades is hub.y + y; the callers pass a hub with y at 0 and give the height
// separately. Each of the two bars spans the full diameter and they cross at right angles, so the
// rotor shows four blades.
void Blades(FaceList& out, const glm::vec3& hub, float radius, float y, double time) {
    // Fast enough to blur into a disc at 60 frames a second, slow enough that
    // a screenshot still shows blades.
    const float angle = static_cast<float>(std::fmod(time * 9.0, 6.2831853));
    const glm::vec4 blade{0.15f, 0.15f, 0.17f, 1.0f};
    const float halfWidth = 0.09f * radius;
    for (int k = 0; k < 2; ++k) {
        float a = angle + 1.5707963f * static_cast<float>(k);
        glm::vec3 dir{std::sin(a), 0, std::cos(a)}, side{dir.z, 0, -dir.x};
        glm::vec3 p = hub + glm::vec3(0, y, 0);
        out.Quad(p - dir * radius - side * halfWidth, p + dir * radius - side * halfWidth,
                 p + dir * radius + side * halfWidth, p - dir * radius + side * halfWidth, {0, 1, 0}, blade,
                 FaceList::kMarkingBias, true);
    }
}

void Helicopter(FaceList& out, const Frame& f, const glm::vec4& color, double time) {
    const glm::vec4 body = IsDefaultWhite(color) ? glm::vec4(0.9f, 0.3f, 0.25f, 1.0f) : color;
    const float w = f.size.x, h = f.size.y, l = f.size.z;
    const float cx = 0.5f * (f.lo.x + f.hi.x);
    // The cabin takes the front 55% of the length; the tail boom fills the rest and meets it at
    // cabinRear.
    const float cabinRear = f.lo.z + 0.45f * l;
    out.Box({f.lo.x, f.lo.y + 0.2f * h, cabinRear}, {f.hi.x, f.hi.y - 0.15f * h, f.hi.z}, body);
    out.TopMarking(f.lo.x + 0.1f * w, f.hi.z - 0.25f * l, f.hi.x - 0.1f * w, f.hi.z - 0.05f * l, f.hi.y - 0.15f * h,
                   MeshShapes::kGlass);
    out.Box({cx - 0.1f * w, f.lo.y + 0.55f * h, f.lo.z}, {cx + 0.1f * w, f.lo.y + 0.75f * h, cabinRear}, body);
    out.Box({cx - 0.03f * w, f.lo.y + 0.55f * h, f.lo.z}, {cx + 0.03f * w, f.hi.y - 0.1f * h, f.lo.z + 0.12f * l},
            Shade(body, 0.8f));
    const glm::vec4 skid{0.3f, 0.3f, 0.32f, 1.0f};
    out.Box({f.lo.x, f.lo.y, cabinRear}, {f.lo.x + 0.1f * w, f.lo.y + 0.06f * h, f.hi.z}, skid);
    out.Box({f.hi.x - 0.1f * w, f.lo.y, cabinRear}, {f.hi.x, f.lo.y + 0.06f * h, f.hi.z}, skid);
    // The mast's top is at the same height as the blades, and its middle lies under their hub, 0.3
    // l ahead of cabinRear.
    out.Box({cx - 0.05f * w, f.hi.y - 0.15f * h, cabinRear + 0.25f * l}, {cx + 0.05f * w, f.hi.y - 0.05f * h,
            cabinRear + 0.35f * l}, skid);
    // With the hub at three quarters of the length and a radius of 0.55 l, the blades reach 0.3 l
    // beyond the nose, outside the frame.
    Blades(out, {cx, 0, cabinRear + 0.3f * l}, 0.55f * l, f.hi.y - 0.05f * h, time);
}

void Belt(FaceList& out, const Frame& f, const glm::vec4& color, float scroll) {
    const glm::vec4 base = IsDefaultWhite(color) ? glm::vec4(0.2f, 0.21f, 0.23f, 1.0f) : color;
    const glm::vec4 stripe = Shade(base, 1.9f);
    const glm::vec4 rail{0.95f, 0.75f, 0.15f, 1.0f};
    // The top is left out here because the stripes below form it; drawing both would put two faces
    // in one plane.
    out.Box(f.lo, f.hi, base, FaceList::kNoTop);
    const float railW = std::min(0.15f, 0.08f * f.size.x);
    out.Box({f.lo.x, f.lo.y, f.lo.z}, {f.lo.x + railW, f.hi.y + 0.06f, f.hi.z}, rail, FaceList::kNoBottom);
    out.Box({f.hi.x - railW, f.lo.y, f.lo.z}, {f.hi.x, f.hi.y + 0.06f, f.hi.z}, rail, FaceList::kNoBottom);
    // Stripes across the belt, laid from the scrolled phase so the surface
    // moves continuously while the frame of the belt stands still.
    const float period = 1.0f, dark = 0.6f;
    float phase = std::fmod(scroll, period);
    // fmod keeps the sign of its input, so a belt running backwards needs this shift: a scroll of
    // -0.3 becomes a phase of 0.7.
    if (phase < 0) phase += period;
    const float x0 = f.lo.x + railW, x1 = f.hi.x - railW, y = f.hi.y;
    // Starts up to one period before the belt so that a stripe partly scrolled in still fills its
    // beginning. With the belt at z = 0 and phase 0.3, the first pass covers z from -0.7: its dark
    // part ends before the belt and is dropped, its light part is cut to 0 to 0.3, and the next
    // dark part starts at 0.3.
    for (float z = f.lo.z - period + phase; z < f.hi.z; z += period) {
        float a = std::max(z, f.lo.z), b = std::min(z + dark, f.hi.z);
        if (b > a) out.Quad({x0, y, a}, {x1, y, a}, {x1, y, b}, {x0, y, b}, {0, 1, 0}, base);
        float c = std::max(z + dark, f.lo.z), d = std::min(z + period, f.hi.z);
        if (d > c) out.Quad({x0, y, c}, {x1, y, c}, {x1, y, d}, {x0, y, d}, {0, 1, 0}, stripe);
    }
}

}  // namespace

void MeshShapes::Append(FaceList& out, std::string_view mesh, const glm::vec3& size, const glm::vec3& offset,
                        const glm::vec4& color, const MeshPose& pose) {
    const Frame f = FrameOf(size, offset);
    // The belt flag is tested before the name, so a belt draws as one whatever its mesh is called.
    if (pose.belt) return Belt(out, f, color, pose.beltScroll);
    if (mesh == "vehicle-body") return VehicleBody(out, f, color);
    if (mesh == "vehicle-roof") return VehicleRoof(out, f, color);
    if (mesh == "figure") return Figure(out, f, color, pose);
    if (mesh == "seat") return Seat(out, f, color);
    if (mesh == "garage") return Garage(out, f, color);
    if (mesh == "cylinder") return Cylinder(out, f, color);
    if (mesh == "helicopter") return Helicopter(out, f, color, pose.time);
    // Zeroing the centre's y keeps the height from being added twice, since Blades adds f.hi.y
    // itself.
    if (mesh == "rotor") return Blades(out, 0.5f * (f.lo + f.hi) * glm::vec3(1, 0, 1), 0.5f * std::max(f.size.x, f.size.z), f.hi.y, pose.time);
    PlainBox(out, f, color);
}
