// The frame renderer on SDL's software renderer: what a player would see of
// a small scene built from engine components.

#include <gtest/gtest.h>

#include "app/DesktopRenderSupport.h"
#include "app/DesktopTestScene.h"
#include "app/desktop/LotBackdrop.h"
#include "app/desktop/MeshShapes.h"
#include "data/SystemData.h"
#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace desktop_renderer_test {
namespace {

using desktoptest::Near;
using desktoptest::Picture;

// Each test starts from a screen of 1080x1920 reference units with a camera and the ground, adds
// objects, draws them into a SoftwareTarget and probes single pixels. World points are turned into
// pixels by target.Project, which uses the camera and the letterbox of the last drawn picture, so
// it belongs after a Draw. Most targets are 540x960, half the reference size, which makes one
// canvas unit half a pixel.
class DesktopRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Set(1080, 1920);
        desktoptest::AddGameCamera();
    }

    // The top of a vehicle's roof, the middle of what a player sees of it.
    static glm::vec3 RoofTop(const desktoptest::Vehicle& v) {
        // The part's offset is taken as its centre, so adding half its height gives the top face:
        // an offset of y 1.0 with a height of 0.4 gives 1.2. The sum is in the part's own space,
        // and TransformPoint then applies the vehicle's scale, heading and position. The vehicle
        // needs at least one roof part, since front() on an empty vector is undefined.
        const auto* roof = v.roofParts.front()->GetComponent<engine::MeshRenderer>();
        return roof->gameObject().transform().TransformPoint(roof->offset + glm::vec3(0, 0.5f * roof->size.y, 0));
    }

    engine::Scene scene_;
    // Owns the materials that the vehicles' renderers point to, so it has to live for as long as
    // the scene is being drawn.
    desktoptest::SceneBuilder builder_;
};

TEST_F(DesktopRenderer, VehiclesShowTheirOwnColoursWhereTheyStand) {
    // The two vehicles differ in size, place, heading and palette entry, so a mix-up of any of
    // these puts the wrong colour under a probe.
    auto red = builder_.AddVehicle(0, {-4, 0, -6}, Heading::ToQuaternion(0), 0);
    auto blue = builder_.AddVehicle(2, {4, 0, 0}, Heading::ToQuaternion(2), 1);
    desktoptest::SoftwareTarget target(540, 960);
    ASSERT_TRUE(target.ok()) << SDL_GetError();
    Picture picture = target.Draw(scene_);

    // DistinctColours samples every seventh pixel, so this asks for at least seven different
    // colours within that sample.
    EXPECT_GT(picture.DistinctColours(), 6u) << "the frame is nearly blank";
    // Near allows each channel to be 10 off by default: a channel of 0.2 is 51 in bytes, and 41 to
    // 61 passes.
    EXPECT_TRUE(Near(picture.At(target.Project(RoofTop(red))), red.color));
    EXPECT_TRUE(Near(picture.At(target.Project(RoofTop(blue))), blue.color));
    // Between them lies the lot, not a vehicle.
    EXPECT_TRUE(Near(picture.At(target.Project({1, 0, -3})), LotBackdrop::kAsphalt, 30));
}

TEST_F(DesktopRenderer, WideAndTallOutputsKeepTheGameInALetterbox) {
    auto green = builder_.AddVehicle(1, {0, 0, -2}, Heading::ToQuaternion(0), 2);
    struct Case {
        int width, height;
        glm::ivec2 inBar;
    };
    // At 1400x960 a 9:16 picture is 540 wide, which leaves 860 columns to the bars, and x 20 falls
    // in the left one. At 540x1400 it is 960 tall, which leaves 440 rows, and y 20 falls in the
    // top one.
    for (Case c : {Case{1400, 960, {20, 480}}, Case{540, 1400, {270, 20}}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        desktoptest::SoftwareTarget target(c.width, c.height);
        ASSERT_TRUE(target.ok());
        Picture picture = target.Draw(scene_);
        // The bars are compared exactly, alpha included: they must be opaque black, not merely
        // dark. A probe outside the picture would give -1 in all channels and fail here.
        EXPECT_EQ(picture.At(c.inBar.x, c.inBar.y), glm::ivec4(0, 0, 0, 255));
        const Letterbox& box = target.frame().letterbox();
        EXPECT_NEAR(box.width / box.height, 9.0f / 16.0f, 0.01f);
        // Project adds the letterbox's placement, so this also checks that the vehicle was drawn
        // inside the box and not relative to the whole output.
        EXPECT_TRUE(Near(picture.At(target.Project(RoofTop(green))), green.color));
    }
}

TEST_F(DesktopRenderer, NearerSolidCoversFartherOneWhicheverWasMadeFirst) {
    // A slab hovering over another: from above the upper one must win, in
    // either creation order, so the order comes from depth alone.
    for (bool upperFirst : {true, false}) {
        SCOPED_TRACE(upperFirst ? "upper made first" : "lower made first");
        // A new scene for each pass keeps the slabs of the first order out of the second. It needs
        // its own camera and ground, because those from SetUp were made for the fixture's scene.
        engine::Scene scene;
        engine::Screen::Set(1080, 1920);
        desktoptest::AddGameCamera();
        // Both slabs have the same footprint around the same ground point and differ only in
        // height and colour, so the upper one hides most of the lower from above.
        auto slab = [](float y, glm::vec4 colour) {
            auto* r = engine::GameObject::Create("Slab")->AddComponent<engine::MeshRenderer>();
            r->gameObject().transform().SetPosition({0, y, 0});
            r->size = {4, 0.4f, 4};
            r->color = colour;
        };
        const glm::vec4 upper{0.9f, 0.1f, 0.6f, 1}, lower{0.1f, 0.9f, 0.3f, 1};
        if (upperFirst) slab(3, upper);
        slab(0.5f, lower);
        if (!upperFirst) slab(3, upper);
        desktoptest::SoftwareTarget target(540, 960);
        Picture picture = target.Draw(scene);
        // The probe is on the upper slab's top face: its centre is at 3 and half its height is
        // 0.2, which gives 3.2. An offset of 0.6 stays well within the half-width of 2.
        EXPECT_TRUE(Near(picture.At(target.Project({0.6f, 3.2f, 0.6f})), upper));
    }
}

TEST_F(DesktopRenderer, ParkedVehicleShowsItsSeatsInsteadOfItsRoof) {
    for (bool parked : {false, true}) {
        SCOPED_TRACE(parked ? "parked" : "in the lot");
        engine::Scene scene;
        engine::Screen::Set(1080, 1920);
        desktoptest::AddGameCamera();
        desktoptest::SceneBuilder builder;
        // The parked flag makes the builder switch the roof parts off and the seats on; when it is
        // false the seats exist but are inactive. The fifth seat is read below, so the template
        // used here must have at least that many.
        auto bus = builder.AddVehicle(2, {0, 0, 0}, Heading::ToQuaternion(0), 4, parked);
        desktoptest::SoftwareTarget target(540, 960);
        Picture picture = target.Draw(scene);
        const auto* seat = bus.seats[4]->GetComponent<engine::MeshRenderer>();
        // A seat is 0.3 high, so 0.1 above its centre is just under its top at 0.15. The point can
        // be computed even while the seat is inactive, which lets both passes probe the same
        // place.
        glm::vec3 seatTop = seat->gameObject().transform().TransformPoint(seat->offset + glm::vec3(0, 0.1f, 0));
        glm::ivec4 pixel = picture.At(target.Project(seatTop));
        // In the lot the roof covers this point and shows the vehicle's colour; once parked, the
        // same pixel must show something else. One comparison covers both, with the expected
        // result flipped by the flag.
        EXPECT_EQ(Near(pixel, bus.color), !parked) << "pixel " << pixel.r << "," << pixel.g << "," << pixel.b;
    }
}

TEST_F(DesktopRenderer, InactiveObjectsAreNotDrawn) {
    auto car = builder_.AddVehicle(0, {2, 0, -4}, Heading::ToQuaternion(0), 0);
    // The root has no renderer of its own; body and roof parts are children. Switching off the
    // root alone therefore checks that children of an inactive object are skipped too.
    car.root->SetActive(false);
    desktoptest::SoftwareTarget target(540, 960);
    Picture picture = target.Draw(scene_);
    EXPECT_TRUE(Near(picture.At(target.Project({2, 0, -4})), LotBackdrop::kAsphalt, 30));
}

TEST_F(DesktopRenderer, OnlyLockedSlotsShowTheAdvertBadge) {
    // AddSlot gives both slots the same two child groups and activates GroupAds only on the locked
    // one, so that state is what separates them besides name and position.
    engine::GameObject* open = desktoptest::SceneBuilder::AddSlot("Parking0", {-3, 0, 10.5f}, false);
    engine::GameObject* locked = desktoptest::SceneBuilder::AddSlot("Parking1", {3, 0, 10.5f}, true);
    desktoptest::SoftwareTarget target(540, 960);
    Picture picture = target.Draw(scene_);
    auto badgePoint = [](engine::GameObject* slot) { return slot->transform().TransformPoint({0.8f, 0, -0.5f}); };
    EXPECT_TRUE(Near(picture.At(target.Project(badgePoint(locked))), LotBackdrop::kAdvertBadge, 12));
    // A larger tolerance makes a negative check stricter: the pixel must be more than 60 away from
    // the badge colour in at least one channel.
    EXPECT_FALSE(Near(picture.At(target.Project(badgePoint(open))), LotBackdrop::kAdvertBadge, 60));
    // Its white "AD" label stays on the plate: nothing white just above its top edge.
    {
        // These are the ends of the plate's top edge in the slot's own space. The camera's up
        // direction is +z, so the larger z is higher in the picture.
        const glm::vec2 topLeft = target.Project(locked->transform().TransformPoint({-0.9f, 0, 0.75f}));
        const glm::vec2 topRight = target.Project(locked->transform().TransformPoint({0.9f, 0, 0.75f}));
        int whiteAbove = 0, whiteOn = 0;
        for (int x = static_cast<int>(topLeft.x); x <= static_cast<int>(topRight.x); ++x) {
            // Picture rows grow downwards, so subtracting dy goes above the edge. Starting two
            // pixels away keeps the edge row itself out of the count, and each match adds one.
            for (int dy = 2; dy <= 14; ++dy) whiteAbove += Near(picture.At(x, static_cast<int>(topLeft.y) - dy), {1, 1, 1, 1}, 30);
            for (int dy = 3; dy <= 20; ++dy) whiteOn += Near(picture.At(x, static_cast<int>(topLeft.y) + dy), {1, 1, 1, 1}, 30);
        }
        EXPECT_EQ(whiteAbove, 0);
        EXPECT_GT(whiteOn, 10) << "the label is drawn";
    }

    // Unlocking swaps the looks; the badge goes with the next frame.
    locked->FindChild("GroupAds")->SetActive(false);
    // GroupNormal is still inactive here, so the badge has to follow GroupAds alone. Drawing on
    // the same target also shows that nothing kept from the previous frame brings the badge back.
    picture = target.Draw(scene_);
    EXPECT_FALSE(Near(picture.At(target.Project(badgePoint(locked))), LotBackdrop::kAdvertBadge, 60));
}

TEST_F(DesktopRenderer, ColourSymbolsShowOverVehiclesAndWaitingPassengersOnlyWhileSwitchedOn) {
    // The third value gives the first material a symbol; the second leaves it at its default,
    // which stands for no symbol. Renderers keep pointers to both, so they must outlive the draws
    // below.
    engine::Material red{"Car0", {0.9f, 0.2f, 0.2f, 1}, 0}, plain{"Car1", {0.2f, 0.45f, 0.95f, 1}};
    // Replaces the builder's material on body and roof parts. Seats are left out and keep their
    // null material.
    auto paint = [](const desktoptest::Vehicle& v, const engine::Material* m) {
        for (const auto& child : v.root->children())
            if (auto* r = child->GetComponent<engine::MeshRenderer>(); r && r->mesh != "seat") r->material = m;
    };
    auto marked = builder_.AddVehicle(0, {-4, 0, -6}, Heading::ToQuaternion(0), 0);
    auto unmarked = builder_.AddVehicle(0, {4, 0, -6}, Heading::ToQuaternion(0), 1);
    paint(marked, &red);
    paint(unmarked, &plain);
    // Both passengers use the marked material, so the Sit flag is what decides whether a symbol
    // appears. The offset of 0.75 is half the height of 1.5, which puts the feet on the ground.
    auto passenger = [&](glm::vec3 at, bool seated) {
        engine::GameObject* o = engine::GameObject::Create("Passenger");
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = "figure";
        r->size = {0.7f, 1.5f, 0.62f};
        r->offset = {0, 0.75f, 0};
        r->material = &red;
        o->AddComponent<engine::Animator>()->SetBool("Sit", seated);
    };
    passenger({-4, 0, 4}, false);
    passenger({4, 0, 4}, true);

    desktoptest::SoftwareTarget target(540, 960);
    ASSERT_TRUE(target.ok());
    // The setting is static and so shared between tests: it is set before the first picture and
    // switched off again after the second.
    SystemData::SetColorSymbolsOn(false);
    const Picture off = target.Draw(scene_);
    SystemData::SetColorSymbolsOn(true);
    const Picture on = target.Draw(scene_);
    SystemData::SetColorSymbolsOn(false);
    // Pixels that differ between the two frames within a box over a point.
    auto changed = [&](glm::vec3 world, int above) {
        // With 60 rows above, the box is 61 columns by 69 rows, or 4209 pixels. Parts outside the
        // picture read as -1 in both frames and so count as unchanged.
        const glm::vec2 at = target.Project(world);
        int n = 0;
        for (int dy = -above; dy <= 8; ++dy)
            for (int dx = -30; dx <= 30; ++dx) n += on.At(at + glm::vec2(dx, dy)) != off.At(at + glm::vec2(dx, dy));
        return n;
    };
    EXPECT_GT(changed({-4, 0, -6}, 60), 80) << "the vehicle of a marked colour";
    EXPECT_GT(changed({-4, 0, 4}, 50), 20) << "the waiting passenger";
    EXPECT_EQ(changed({4, 0, -6}, 60), 0) << "a colour with no symbol";
    EXPECT_EQ(changed({4, 0, 4}, 50), 0) << "a seated passenger rides in its own colour";
    // The whole picture is compared byte by byte, so a symbol left behind anywhere fails.
    EXPECT_EQ(target.Draw(scene_).rgba, off.rgba) << "switched off again";
}

// The backdrop is kept between frames; what a frame shows must be what a
// fresh draw shows, across ground changes.
TEST_F(DesktopRenderer, AKeptBackdropDrawsTheSamePixelsAsAFreshOne) {
    builder_.AddVehicle(0, {-4, 0, -6}, Heading::ToQuaternion(0), 0);
    engine::GameObject* locked = desktoptest::SceneBuilder::AddSlot("Parking1", {3, 0, 10.5f}, true);
    desktoptest::SoftwareTarget target(540, 960);
    // Draws the unchanged scene with the cache on and then off, so a difference can only come from
    // the cache. It leaves the cache on for the next call.
    auto keptMatchesFresh = [&] {
        target.frame().SetBackdropCache(true);
        Picture kept = target.Draw(scene_);
        target.frame().SetBackdropCache(false);
        Picture fresh = target.Draw(scene_);
        target.frame().SetBackdropCache(true);
        return kept.rgba == fresh.rgba;
    };
    EXPECT_TRUE(keptMatchesFresh());
    EXPECT_TRUE(keptMatchesFresh()) << "from the kept texture";
    locked->FindChild("GroupAds")->SetActive(false);
    EXPECT_TRUE(keptMatchesFresh()) << "after a slot opened";
    engine::Transform& camera = engine::Camera::main()->transform();
    // Moving the camera shifts the projection of the whole ground, so a backdrop still kept from
    // the old position would no longer match.
    camera.SetPosition(camera.position() + glm::vec3(1, 0, 0));
    EXPECT_TRUE(keptMatchesFresh()) << "after the camera moved";
}

TEST_F(DesktopRenderer, WorldTextIsDrawnAtItsProjectedPoint) {
    engine::GameObject* label = engine::GameObject::Create("Counter");
    label->transform().SetPosition({-4, 2, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("88");
    text->SetFontSize(80);
    text->SetColor({1, 1, 1, 1});
    desktoptest::SoftwareTarget target(540, 960);
    // Without a font no label could be drawn, and the pixel count below would fail without saying
    // why.
    ASSERT_TRUE(target.frame().text().available()) << "the DejaVu font is not installed";
    Picture picture = target.Draw(scene_);
    glm::vec2 at = target.Project({-4, 2, 0});
    int white = 0;
    // The box is 51 by 31 pixels around the projected point, and a pixel counts as white when
    // every channel is at least 235.
    for (int dy = -15; dy <= 15; ++dy)
        for (int dx = -25; dx <= 25; ++dx) white += Near(picture.At(at + glm::vec2(dx, dy)), {1, 1, 1, 1}, 20) ? 1 : 0;
    EXPECT_GT(white, 40);
}

// UI: a canvas over the whole reference screen.
engine::GameObject* AddCanvas(int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    return root;
}

// Position and size are in reference units, with the position measured from the canvas centre and
// y upwards: {0, 600} is 300 pixels above the middle of a 540x960 picture.
engine::Image* AddPanel(engine::GameObject* canvas, glm::vec2 pos, glm::vec2 size, glm::vec4 colour) {
    engine::GameObject* o = engine::GameObject::Create("Panel", canvas);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition(pos);
    rect->SetSizeDelta(size);
    auto* image = o->AddComponent<engine::Image>();
    image->SetColor(colour);
    return image;
}

TEST_F(DesktopRenderer, CanvasesStackBySortingOrderNotByCreation) {
    const glm::vec4 red{0.9f, 0.1f, 0.1f, 1}, green{0.1f, 0.8f, 0.2f, 1};
    // The higher order is created first, so drawing in creation order would leave green on top and
    // fail.
    AddPanel(AddCanvas(5), {0, 0}, {400, 400}, red);
    AddPanel(AddCanvas(1), {0, 0}, {400, 400}, green);
    desktoptest::SoftwareTarget target(540, 960);
    Picture picture = target.Draw(scene_);
    EXPECT_TRUE(Near(picture.At(270, 480), red, 3));
}

TEST_F(DesktopRenderer, ImagesKeepTheirAlphaAndShape) {
    engine::GameObject* canvas = AddCanvas(0);
    // An opaque black ground over the whole screen gives the later panels a known colour to blend
    // with, so it has to be created first.
    engine::Image* half = AddPanel(canvas, {0, 0}, {1080, 1920}, {0, 0, 0, 1});
    // Half of 255 is 127.5, so the blended centre must come out between 122 and 134.
    engine::Image* fade = AddPanel(canvas, {0, 0}, {600, 600}, {1, 1, 1, 0.5f});
    engine::Image* circle = AddPanel(canvas, {0, 600}, {400, 400}, {1, 0, 0, 1});
    circle->SetShape(engine::Image::Shape::Ellipse);
    (void)half;
    (void)fade;
    desktoptest::SoftwareTarget target(540, 960);
    Picture picture = target.Draw(scene_);
    // Half-transparent white over black.
    EXPECT_NEAR(picture.At(270, 480).r, 128, 6);
    // The circle fills its centre but not its rectangle's corners.
    glm::vec2 centre{270, 480 - 300};
    EXPECT_TRUE(Near(picture.At(centre), {1, 0, 0, 1}, 3));
    // The circle's radius is 100 pixels. A point 95 across and 95 down is about 134 from the
    // centre, outside the circle but still inside its rectangle, so the black ground must show.
    EXPECT_TRUE(Near(picture.At(centre + glm::vec2(95, 95)), {0, 0, 0, 1}, 3));
}

TEST_F(DesktopRenderer, CanvasTextIsDrawnInsideItsRectangle) {
    engine::GameObject* canvas = AddCanvas(0);
    AddPanel(canvas, {0, 0}, {1080, 1920}, {0, 0, 0, 1});
    engine::GameObject* o = engine::GameObject::Create("textLevelUI", canvas);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({500, 120});
    auto* text = o->AddComponent<engine::Text>();
    text->SetText("LEVEL 1");
    text->SetFontSize(72);
    desktoptest::SoftwareTarget target(540, 960);
    ASSERT_TRUE(target.frame().text().available()) << "the DejaVu font is not installed";
    Picture picture = target.Draw(scene_);
    int inside = 0, outside = 0;
    for (int y = 430; y < 530; ++y)
        for (int x = 0; x < 540; ++x) {
            bool lit = picture.At(x, y).r > 200;
            // The 500x120 rectangle becomes 250x60 pixels around (270, 480), which gives columns
            // 145 to 394 and rows 450 to 509. The scan goes 20 rows further above and below to
            // catch text that spills out.
            bool within = x >= 145 && x < 395 && y >= 450 && y < 510;
            (within ? inside : outside) += lit ? 1 : 0;
        }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

TEST(DesktopTextCache, MissingFontDrawsNothingAndSaysSoOnce) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    TextCache cache;
    EXPECT_FALSE(cache.Open(renderer, "/nonexistent/font.ttf", "/nonexistent/bold.ttf"));
    EXPECT_EQ(cache.Measure("LEVEL 1", 20, true), glm::vec2(0.0f));
    // Drawing after a failed Open must be harmless and must not store an entry for the label.
    cache.Draw("LEVEL 1", 20, true, {0, 0}, {255, 255, 255, 255});
    EXPECT_EQ(cache.entryCount(), 0u);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(DesktopTextCache, RepeatedLabelsReuseOneTexture) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block ends the cache's life before the renderer is destroyed, because SDL
        // textures belong to the renderer that made them.
        TextCache cache;
        if (!cache.Open(renderer)) GTEST_SKIP() << "the DejaVu font is not installed";
        for (int frame = 0; frame < 5; ++frame) {
            cache.Draw("12", 30, true, {0, 0}, {255, 0, 0, 255});
            // Only the colour and alpha differ from the call above, so one texture must serve
            // both, and it must survive EndFrame: ten draws, one texture.
            cache.Draw("12", 30, true, {0, 0}, {0, 255, 0, 128});
            cache.EndFrame();
        }
        EXPECT_EQ(cache.texturesMade(), 1u);
        // The size is part of what identifies a label, so 31 instead of 30 needs a second texture.
        cache.Draw("12", 31, true, {0, 0}, {255, 0, 0, 255});
        EXPECT_EQ(cache.texturesMade(), 2u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace desktop_renderer_test
