/*
 * Turns the scene into flat, depth-sorted 2D geometry once per Build and then paints it in layers.
 * Build walks the object tree, collects ground paint, solid faces, effects, labels and markers,
 * projects them to output pixels and sorts all but the ground from far to near. There is no depth
 * buffer: what is drawn later covers what came before, so the sort and the layer order decide what
 * is visible. DrawGround paints the ground straight to the renderer; Draw adds solids, effects,
 * markers and labels to a draw list. Flushing empties the batches, so the geometry has to be built
 * again before the next draw.
 */
#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/ColorSymbol.h"
#include "app/desktop/DrawList.h"
#include "app/desktop/LotBackdrop.h"
#include "app/desktop/MeshShapes.h"
#include "app/desktop/TextCache.h"
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/Text.h"
#include "data/SystemData.h"
#include "level/ConveyorBelt.h"

namespace {

// From above and a little left and behind: tops are brightest, the sides
// facing the bottom of the screen a little darker than those facing left.
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.25f, 1.0f, -0.35f));
constexpr float kAmbient = 0.6f;

constexpr float kPi = 3.14159265f;

bool Contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

// A short procedural motion for the collision clips: the body pitches (a
// front or back hit) or rocks sideways (hit from the side), easing out.
glm::mat4 ClipMotion(const engine::Animation& animation) {
    // The length test also guards the division below. The identity returned here leaves the model
    // as it was.
    if (!animation.isPlaying() || animation.clipLength <= 0.0f) return glm::mat4(1.0f);
    float t = static_cast<float>((engine::Time::time() - animation.startedAt()) / animation.clipLength);
    t = std::clamp(t, 0.0f, 1.0f);
    const std::string& clip = animation.currentClip();
    if (Contains(clip, "Side")) {
        // Three full rocks that shrink to nothing: the factor 1 - t brings the roll back to 0 as
        // the clip ends, so the body does not snap upright.
        float roll = glm::radians(7.0f) * std::sin(t * 3.0f * 2.0f * kPi) * (1.0f - t);
        return glm::rotate(glm::mat4(1.0f), roll, glm::vec3(0, 0, 1));
    }
    // Half a sine wave: the pitch starts and ends at 0 and is -6 degrees at mid-clip (-8 * 1 *
    // 0.75).
    float pitch = glm::radians(-8.0f) * std::sin(t * kPi) * (1.0f - 0.5f * t);
    return glm::rotate(glm::mat4(1.0f), pitch, glm::vec3(1, 0, 0));
}

}  // namespace

// The camera and box values are set first, because Visit and ProjectFaces project with them.
void SceneRenderer::Build(const engine::Scene& scene, const engine::Camera& camera, const Letterbox& box) {
    box_ = box;
    viewProjection_ = camera.projectionMatrix() * camera.viewMatrix();
    eye_ = camera.transform().position();
    // The floor keeps Project from dividing by zero when a camera has a near plane of 0.
    nearPlane_ = std::max(camera.nearClipPlane, 1e-3f);
    // Converts canvas units to output pixels, so world labels and markers grow with the window as
    // the UI does.
    labelScale_ = engine::CanvasMapping::Current().scale * box.scale();

    ground_.Clear();
    solids_.Clear();
    effects_.clear();
    labels_.clear();
    markers_.clear();
    symbolsOn_ = SystemData::ColorSymbolsOn();
    // The surroundings go in before the walk, so paint from scene objects lands on top of them.
    LotBackdrop::AppendSurroundings(ground_);
    for (const auto& root : scene.roots()) Visit(*root);

    groundBatch_.Clear();
    ProjectFaces(ground_, false, groundBatch_);
    // Mixes the box's x and width into the hash of the vertices, so the key also depends on where
    // the picture lies.
    groundKey_ = groundBatch_.Fingerprint() ^ (std::hash<float>{}(box_.x) * 31 + std::hash<float>{}(box_.width));
    batch_.Clear();
    sorted_.clear();
    const std::size_t groundIndices = batch_.indices().size();
    ProjectFaces(solids_, true, batch_);

    // Far to near. Only the index list is reordered; vertices stay put.
    std::sort(sorted_.begin(), sorted_.end(), [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
    std::vector<int>& indices = batch_.indices();
    indices.resize(groundIndices);
    // Sortable faces were given vertices but no indices, so their triangles are written here in
    // painter's order. Each face is split along the diagonal from its first to its third corner.
    for (const Sorted& s : sorted_) {
        int v = s.firstVertex;
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    std::sort(effects_.begin(), effects_.end(), [](const Effect& a, const Effect& b) { return a.depth > b.depth; });
    std::sort(labels_.begin(), labels_.end(), [](const Label& a, const Label& b) { return a.depth > b.depth; });
    std::sort(markers_.begin(), markers_.end(), [](const Marker& a, const Marker& b) { return a.depth > b.depth; });
}

// Parents come before children, which gives ground paint its order. An inactive or destroyed
// object hides its whole subtree, as the walk stops there.
void SceneRenderer::Visit(const engine::GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    if (object.CompareTag("Parking")) {
        if (LotBackdrop::AppendSlot(ground_, object)) {
            glm::vec2 at;
            float depth;
            glm::vec3 corners[2];
            // The projected corners give the room for the "AD" label in pixels; DrawLabels shrinks
            // the text to fit it. If any of the three points lies too close to the camera, the
            // label is dropped.
            LotBackdrop::BadgeLabelCorners(object, corners);
            glm::vec2 a, b;
            float unused;
            if (Project(LotBackdrop::BadgeCentre(object), at, depth) && Project(corners[0], a, unused) &&
                Project(corners[1], b, unused))
                labels_.push_back({at, depth, nullptr, "AD", static_cast<int>(54 * labelScale_), {1, 1, 1, 1},
                                   glm::abs(b - a)});
        }
    }
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(component.get())) {
            AddRenderer(*mesh);
        } else if (const auto* fx = dynamic_cast<const engine::ParticleSystem*>(component.get())) {
            if (!fx->isPlaying()) continue;
            Effect effect{};
            if (!Project(object.transform().position(), effect.at, effect.depth)) continue;
            // A looping effect repeats: age 5 with duration 2 gives 0.5. A single burst stops at
            // 1. The lower limits on duration prevent a division by zero.
            effect.progress = fx->loop ? std::fmod(fx->age(), std::max(fx->duration, 0.05f)) / std::max(fx->duration, 0.05f)
                                       : std::clamp(fx->age() / std::max(fx->duration, 1e-3f), 0.0f, 1.0f);
            const std::string& kind = fx->kind;
            const std::string& name = object.name();
            // The order of the tests matters: an effect whose kind contains both "sad" and "emoji"
            // gets the frown, since sad is tested before happy. Anything unrecognised sparkles.
            if (Contains(kind, "ripple")) effect.kind = EffectKind::Ripple;
            else if (Contains(kind, "sad") || Contains(name, "Sad") || Contains(name, "sad")) effect.kind = EffectKind::Sad;
            else if (Contains(kind, "happy") || Contains(kind, "emoji") || Contains(name, "Happy") || Contains(name, "Emoji"))
                effect.kind = EffectKind::Happy;
            else effect.kind = EffectKind::Sparkle;
            effects_.push_back(effect);
        } else if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) {
            // Text that belongs to a canvas is skipped; only text standing in the world becomes a
            // label.
            if (text->canvas() || text->text().empty()) continue;
            Label label{};
            if (!Project(object.transform().position(), label.at, label.depth)) continue;
            // Keeps a pointer to the component's own string, so the component must stay alive from
            // Build until Draw.
            label.text = &text->text();
            label.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize()) * labelScale_)));
            label.color = text->color();
            labels_.push_back(label);
        }
    }
    for (const auto& child : object.children()) Visit(*child);
}

void SceneRenderer::AddRenderer(const engine::MeshRenderer& renderer) {
    const engine::GameObject& object = renderer.gameObject();
    glm::mat4 model = object.transform().localToWorldMatrix();
    if (const auto* animation = object.GetComponentInParent<engine::Animation>(); animation && animation->isPlaying()) {
        glm::mat4 pivot = animation->gameObject().transform().localToWorldMatrix();
        // Read from right to left: into the animated object's space, tilt there, then back. Every
        // renderer below that object turns about the same pivot, so body, roof and seats move as
        // one piece.
        model = pivot * ClipMotion(*animation) * glm::inverse(pivot) * model;
    }
    MeshPose pose;
    pose.time = engine::Time::time();
    // The animator may sit on a parent, so all the parts below it share one pose.
    if (const auto* animator = object.GetComponentInParent<engine::Animator>()) {
        pose.walking = animator->GetBool("Walk");
        pose.sitting = animator->GetBool("Sit");
    }
    if (const auto* belt = object.GetComponent<ConveyorBelt>()) {
        pose.belt = true;
        // The offset is in texture units; stripes move with the vehicles.
        float perUnit = std::fabs(belt->speedBelt) > 1e-6f ? belt->speed / belt->speedBelt : 1.0f;
        // speed / speedBelt is the world distance per texture unit: with speed 2 and speedBelt
        // 0.5, an offset of 0.25 moves the stripes by 1 unit. A speedBelt near zero uses a ratio
        // of 1.
        pose.beltScroll = belt->textureOffset.x * perUnit;
    }
    // Ground shapes are paint, laid in scene order under everything else.
    if (renderer.mesh == "lot") {
        LotBackdrop::AppendLot(ground_, model, renderer.size, renderer.offset, renderer.DrawColor());
        return;
    }
    if (renderer.mesh == "queue-path") {
        LotBackdrop::AppendQueuePath(ground_, model, renderer.DrawColor());
        return;
    }
    if (symbolsOn_) AddMarker(renderer, model, pose.sitting);
    // The shapes are built in the renderer's local frame, so the model has to be set before they
    // are appended.
    solids_.SetModel(model);
    MeshShapes::Append(solids_, renderer.mesh, renderer.size, renderer.offset, renderer.DrawColor(), pose);
}

void SceneRenderer::AddMarker(const engine::MeshRenderer& renderer, const glm::mat4& model, bool sitting) {
    const engine::Material* material = renderer.material;
    // A negative symbol means the material has none.
    if (!material || material->symbol < 0) return;
    // Over a vehicle: above the rear half of its roof (the front half
    // carries the direction arrow). Over a passenger: above the head; a
    // seated one sits in a vehicle of its own colour and needs none.
    glm::vec3 local;
    float radius;
    if (renderer.mesh == "vehicle-body") {
        local = renderer.offset + glm::vec3(0.0f, 0.5f * renderer.size.y + 0.6f, -0.28f * renderer.size.z);
        radius = 30.0f;
    } else if (renderer.mesh == "figure" && !sitting) {
        local = renderer.offset + glm::vec3(0.0f, 0.5f * renderer.size.y + 0.45f, 0.0f);
        radius = 15.0f;
    } else {
        return;
    }
    Marker marker{};
    // Only the anchor is projected. The radius follows the window's scale and not the distance, so
    // symbols keep one size across the scene.
    if (!Project(glm::vec3(model * glm::vec4(local, 1.0f)), marker.at, marker.depth)) return;
    marker.radius = radius * labelScale_;
    marker.symbol = material->symbol;
    markers_.push_back(marker);
}

void SceneRenderer::DrawMarkers() {
    for (const Marker& m : markers_) ColorSymbol::Draw(batch_, m.symbol, m.at, m.radius);
}

// Maps a world point to output pixels, with clip.w as its depth. On failure the outputs are left
// untouched, so callers must test the result first.
bool SceneRenderer::Project(const glm::vec3& world, glm::vec2& out, float& depth) const {
    glm::vec4 clip = viewProjection_ * glm::vec4(world, 1.0f);
    if (clip.w < nearPlane_) return false;
    float nx = clip.x / clip.w, ny = clip.y / clip.w;
    // Output y grows downward, so ny is subtracted: ny = 1 lands on the picture's top edge and ny
    // = -1 on its bottom.
    out = {box_.x + (nx * 0.5f + 0.5f) * box_.width, box_.y + (0.5f - ny * 0.5f) * box_.height};
    depth = clip.w;
    return true;
}

// Projects the faces and appends their vertices to the batch. Unsorted faces get their indices at
// once, in list order; sortable ones are only noted in sorted_ for Build to order.
void SceneRenderer::ProjectFaces(const FaceList& faces, bool sortable, GeometryBatch& into) {
    std::vector<SDL_Vertex>& vertices = into.vertices();
    std::vector<int>& indices = into.indices();
    const float margin = 4.0f;
    for (const WorldFace& f : faces.faces()) {
        glm::vec3 centre = 0.25f * (f.v[0] + f.v[1] + f.v[2] + f.v[3]);
        // Drops solid faces that point away from the eye. A face with a zero normal has no
        // direction and is kept, and ground paint is not tested.
        if (sortable && glm::dot(f.normal, f.normal) > 0.0f && glm::dot(f.normal, eye_ - centre) <= 0.0f) continue;
        glm::vec2 p[4];
        float depth = 0.0f, d;
        bool visible = true;
        for (int i = 0; i < 4 && visible; ++i) {
            visible = Project(f.v[i], p[i], d);
            depth += d;
        }
        // A face with even one corner nearer than the near plane is dropped whole; faces are not
        // cut at the plane.
        if (!visible) continue;
        // Compares the face's bounding rectangle with the picture, so a large face whose corners
        // all lie outside still counts when it spans the view.
        glm::vec2 lo = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3]));
        glm::vec2 hi = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
        if (hi.x < box_.x - margin || lo.x > box_.x + box_.width + margin || hi.y < box_.y - margin ||
            lo.y > box_.y + box_.height + margin)
            continue;

        // Dividing by kLight.y scales the light so that a face pointing straight up gets exactly
        // 1, its full colour. A face pointing to -x gets 0.6 + 0.4 * 0.25 = 0.7, and one turned
        // from the light keeps the ambient 0.6.
        float light = 1.0f;
        if (f.shaded && glm::dot(f.normal, f.normal) > 0.0f)
            light = kAmbient + (1.0f - kAmbient) * std::max(0.0f, glm::dot(f.normal, kLight)) / kLight.y;
        // A face tilted towards the light would reach about 1.035, so the result is capped.
        light = std::min(light, 1.0f);
        SDL_Color color = GeometryBatch::ToColor({f.color.r * light, f.color.g * light, f.color.b * light, f.color.a});
        int first = static_cast<int>(vertices.size());
        for (int i = 0; i < 4; ++i) vertices.push_back(SDL_Vertex{{p[i].x, p[i].y}, color, {0, 0}});
        if (sortable) {
            // The bias makes a marking count as nearer than the surface it lies on, so it sorts
            // later and is painted over it.
            sorted_.push_back({0.25f * depth - f.bias, first});
        } else {
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
}

SDL_Rect SceneRenderer::ClipRect() const {
    return {static_cast<int>(box_.x), static_cast<int>(box_.y), static_cast<int>(std::ceil(box_.width)),
            static_cast<int>(std::ceil(box_.height))};
}

void SceneRenderer::DrawGround(SDL_Renderer* renderer) {
    SDL_Rect clip = ClipRect();
    SDL_RenderSetClipRect(renderer, &clip);
    groundBatch_.Flush(renderer);
    // Takes the clip off again so that later drawing on this renderer is not cut to the picture.
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SceneRenderer::Draw(DrawList& list, TextCache& text) {
    SDL_Rect clip = ClipRect();
    list.SetClip(&clip);
    // batch_ still holds the solids from Build. This flush must come before DrawEffects, which
    // reuses the same batch; the second flush then puts effects and markers above all solids, and
    // labels go on last.
    batch_.Flush(list);
    DrawEffects();
    DrawMarkers();
    batch_.Flush(list);
    DrawLabels(text);
    list.SetClip(nullptr);
}

void SceneRenderer::DrawEffects() {
    const float s = box_.scale() * engine::CanvasMapping::Current().scale;
    for (const Effect& e : effects_) {
        const float t = e.progress, fade = 1.0f - t;
        switch (e.kind) {
            case EffectKind::Ripple:
                // The ring widens from 18 to 88 units while it thins and fades. The extra pixel
                // keeps a line visible to the end.
                batch_.Ring(e.at, (18.0f + 70.0f * t) * s, 9.0f * s * fade + 1.0f,
                            GeometryBatch::ToColor({1.0f, 1.0f, 1.0f, 0.85f * fade}));
                break;
            case EffectKind::Sparkle:
                // Eight thin diamonds fly outward, shrinking as they go; the turn of 0.3 radians
                // keeps them off the straight axes.
                for (int k = 0; k < 8; ++k) {
                    float a = 2.0f * kPi * static_cast<float>(k) / 8.0f + 0.3f;
                    glm::vec2 dir{std::sin(a), -std::cos(a)};
                    glm::vec2 c = e.at + dir * (20.0f + 90.0f * t) * s;
                    float r = (14.0f * fade + 3.0f) * s;
                    batch_.Quad(c + glm::vec2(0, -r), c + glm::vec2(r * 0.5f, 0), c + glm::vec2(0, r),
                                c + glm::vec2(-r * 0.5f, 0), GeometryBatch::ToColor({1.0f, 0.9f, 0.35f, fade}));
                }
                batch_.Ellipse(e.at, glm::vec2(34.0f * s * fade), GeometryBatch::ToColor({1, 1, 0.8f, 0.7f * fade}));
                break;
            case EffectKind::Happy:
            case EffectKind::Sad: {
                // A face that rises and fades over its burst.
                glm::vec2 c = e.at - glm::vec2(0.0f, (60.0f + 80.0f * t) * s);
                // Opaque for the first 80% of the burst, then a quick fade: at t = 0.9 alpha is
                // 0.5.
                float r = 42.0f * s, alpha = t < 0.8f ? 1.0f : (1.0f - t) / 0.2f;
                batch_.Ellipse(c, {r, r}, GeometryBatch::ToColor({1.0f, 0.82f, 0.2f, alpha}));
                SDL_Color ink = GeometryBatch::ToColor({0.3f, 0.18f, 0.05f, alpha});
                batch_.Ellipse(c + glm::vec2(-0.35f * r, -0.25f * r), glm::vec2(0.12f * r, 0.18f * r), ink);
                batch_.Ellipse(c + glm::vec2(0.35f * r, -0.25f * r), glm::vec2(0.12f * r, 0.18f * r), ink);
                bool happy = e.kind == EffectKind::Happy;
                // Smile: the lower half of a circle; frown: the upper half, lower down.
                glm::vec2 mouth = c + glm::vec2(0.0f, happy ? 0.15f * r : 0.55f * r);
                batch_.Pie(mouth, glm::vec2(0.45f * r, 0.35f * r), happy ? 0.5f * kPi : 1.5f * kPi, kPi, ink);
                break;
            }
        }
    }
}

void SceneRenderer::DrawLabels(TextCache& text) {
    for (const Label& label : labels_) {
        std::string_view line = label.text ? std::string_view(*label.text) : label.fixed;
        int pixelSize = label.pixelSize;
        glm::vec2 size = text.Measure(line, pixelSize, true);
        // Only labels with a fit size are limited. The tests on the measured size avoid dividing
        // by zero for an empty measurement.
        if (label.fit.x > 0.0f && size.x > 0.0f && size.y > 0.0f) {
            // A line's box includes room below the baseline that capitals
            // leave empty: a fifth of it may stand past the limit.
            const float k = std::min({1.0f, label.fit.x / size.x, 1.2f * label.fit.y / size.y});
            // A line measuring 120 x 60 in a space of 90 x 60 gives k = 0.75, so size 40 becomes
            // 30. It is measured again because the centring below needs the real size of the
            // smaller text.
            if (k < 1.0f) {
                pixelSize = std::max(1, static_cast<int>(static_cast<float>(pixelSize) * k));
                size = text.Measure(line, pixelSize, true);
            }
        }
        glm::vec2 topLeft = label.at - 0.5f * size;
        // A dark rim keeps a white counter legible on any ground.
        SDL_Color rim = GeometryBatch::ToColor({0.05f, 0.05f, 0.08f, 0.8f * label.color.a});
        // The rim is four copies shifted by 6% of the text size, at least one pixel: size 50
        // shifts by 3. The coloured text must come last to cover their middle.
        float o = std::max(1.0f, 0.06f * static_cast<float>(pixelSize));
        for (glm::vec2 d : {glm::vec2(-o, 0), glm::vec2(o, 0), glm::vec2(0, -o), glm::vec2(0, o)})
            text.Draw(line, pixelSize, true, topLeft + d, rim);
        text.Draw(line, pixelSize, true, topLeft, GeometryBatch::ToColor(label.color));
    }
}
