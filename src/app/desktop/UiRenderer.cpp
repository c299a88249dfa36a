/*
 * Turns the scene's UI graphics into shapes, icons and text in output pixels, in the order they
 * are collected. Draw maps each rectangle through the canvas and the letterbox, then hands images
 * to DrawImage and texts to DrawText; DrawImage picks a look from the icon table and leaves plain
 * shapes to DrawShape. Shapes wait in batch_ while text goes straight to the TextCache, so the
 * batch is flushed before text is drawn, and Draw flushes the rest at the end. mapping_ and box_
 * keep the current call's mapping for the switch case, which places a second image.
 */
#include "app/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/DrawList.h"
#include "app/desktop/TextCache.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawOrder.h"
#include "ui/kit/IconTable.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// The weights add up to 1, so white gives 1 and black 0, the scale on which DrawImage's threshold
// of 0.6 is set.
float Luminance(const glm::vec4& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

using GameDevelopmentKit::Scripts::Icon;
using GameDevelopmentKit::Scripts::IconTable;

// A switch that is off: grey track, light grey knob.
constexpr glm::vec3 kTrackOff{0.62f, 0.64f, 0.68f};
constexpr glm::vec3 kKnobOff{0.93f, 0.93f, 0.94f};

glm::vec4 WithRgb(glm::vec3 rgb, float alpha) { return {rgb, alpha}; }

}  // namespace

void UiRenderer::Draw(const engine::Scene& scene, const Letterbox& box, DrawList& list, TextCache& text) {
    engine::UIDrawOrder::Collect(scene, graphics_);
    const engine::CanvasMapping mapping = engine::CanvasMapping::Current();
    // DrawImage gets only its own image's corners, so the mapping and the box are kept here for
    // the switch, which must place its parent too.
    mapping_ = mapping;
    box_ = box;
    const float unit = mapping.scale * box.scale();  // output pixels per layout unit
    batch_.Clear();
    for (engine::Graphic* graphic : graphics_) {
        // A fully faded graphic is skipped before any mapping or text fitting is done for it.
        if (graphic->alpha() <= 0.0f) continue;
        engine::Rect r = mapping.ToScreenRect(graphic->rectTransform().canvasRect());
        // Screen y grows upwards and output y downwards, so the rectangle's top edge, r.y +
        // r.height, becomes the smaller output y. Swapping the two corners would make every
        // graphic fail the size test below.
        glm::vec2 lo = box.ToOutput({r.x, r.y + r.height});
        glm::vec2 hi = box.ToOutput({r.x + r.width, r.y});
        // Drops empty and inverted rectangles, so the drawing methods can count on a width and
        // height above zero.
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
            DrawImage(*image, lo, hi, unit, list, text);
        } else if (auto* label = dynamic_cast<engine::Text*>(graphic)) {
            DrawText(*label, lo, hi, unit, list, text);
        }
    }
    // Shapes queued since the last text are still in the batch; without this flush they would not
    // reach the list.
    batch_.Flush(list);
}

// Draws the image's own shape in the given colour, cut to its fill amount. The colour is a
// parameter because DrawImage also passes greys that differ from image.color().
void UiRenderer::DrawShape(const engine::Image& image, glm::vec2 lo, glm::vec2 hi, float unit, SDL_Color color) {
    const glm::vec2 size = hi - lo, centre = 0.5f * (lo + hi);
    const bool filled = image.type() == engine::Image::Type::Filled;
    const float fill = filled ? image.fillAmount() : 1.0f;
    if (fill <= 0.0f) return;
    // A full dial skips this branch and is drawn as its real shape. For a rectangle the pie's
    // radii are half the size times the square root of two, which makes its outline pass through
    // the corners: a 100 by 100 image gets a radius of about 70.7, its half diagonal.
    if (filled && image.fillMethod() == engine::Image::FillMethod::Radial360 && fill < 1.0f) {
        // Clockwise from the top, like a cool-down dial.
        batch_.Pie(centre, 0.5f * size * (image.shape() == engine::Image::Shape::Ellipse ? 1.0f : 1.4142f), 0.0f,
                   kTwoPi * fill, color);
        return;
    }
    glm::vec2 a = lo, b = hi;
    // Horizontal fill keeps the left edge and vertical fill keeps the bottom one. With lo.y 100,
    // hi.y 300 and a fill of 0.25, a.y becomes 250, leaving the lowest 50 pixels.
    if (filled && image.fillMethod() == engine::Image::FillMethod::Horizontal) b.x = lo.x + size.x * fill;
    if (filled && image.fillMethod() == engine::Image::FillMethod::Vertical) a.y = hi.y - size.y * fill;
    switch (image.shape()) {
        case engine::Image::Shape::Ellipse:
            if (fill < 1.0f) batch_.Rect(a, b, color);  // a cut ellipse: close enough for a bar
            else batch_.Ellipse(centre, 0.5f * size, color);
            break;
        case engine::Image::Shape::RoundedRectangle: batch_.RoundedRect(a, b, image.cornerRadius() * unit, color); break;
        case engine::Image::Shape::Rectangle: batch_.Rect(a, b, color); break;
    }
}

bool UiRenderer::DrawGlyph(char32_t codePoint, float pixels, glm::vec2 centre, const glm::vec4& rgba, DrawList& list,
                           TextCache& text) {
    // The buffer lives in this frame because the view returned by Utf8 may point into it; it has
    // to last until DrawIcon returns.
    char utf8[4];
    const std::string_view glyph = IconTable::Utf8(codePoint, utf8);
    // Puts the shapes queued so far under the glyph. Left in the batch, they would come out after
    // it and cover it.
    batch_.Flush(list);
    return text.DrawIcon(glyph, std::max(1, static_cast<int>(std::lround(pixels))), centre,
                         GeometryBatch::ToColor(rgba));
}

void UiRenderer::DrawImage(const engine::Image& image, glm::vec2 lo, glm::vec2 hi, float unit, DrawList& list,
                           TextCache& text) {
    const glm::vec4 rgba = image.color();
    const SDL_Color color = GeometryBatch::ToColor(rgba);
    const glm::vec2 size = hi - lo, centre = 0.5f * (lo + hi);
    const float side = std::min(size.x, size.y);
    const Icon* icon = IconTable::Find(image.sprite());
    // An image whose sprite has no entry in the icon table is drawn as its bare shape.
    if (!icon) {
        DrawShape(image, lo, hi, unit, color);
        return;
    }
    // White on a dark shape, dark ink on a light one.
    const glm::vec4 ink = Luminance(rgba) > 0.6f ? glm::vec4(0.16f, 0.25f, 0.45f, rgba.a) : glm::vec4(1, 1, 1, rgba.a);
    switch (icon->kind) {
        case Icon::Kind::Glyph:
            if (!DrawGlyph(icon->glyph, side, centre, rgba, list, text)) DrawShape(image, lo, hi, unit, color);
            return;
        case Icon::Kind::Dimmed: {
            // Squeezes each channel from 0..1 into 0.45..0.75, so a trace of the hue survives:
            // pure red becomes (0.75, 0.45, 0.45). The same grey is used for the fallback shape.
            const glm::vec4 grey{0.3f * rgba.r + 0.45f, 0.3f * rgba.g + 0.45f, 0.3f * rgba.b + 0.45f, rgba.a};
            if (!DrawGlyph(icon->glyph, side, centre, grey, list, text))
                DrawShape(image, lo, hi, unit, GeometryBatch::ToColor(grey));
            return;
        }
        case Icon::Kind::Badge:
            DrawShape(image, lo, hi, unit, color);
            // The result is ignored on purpose of layout: the shape is already down, so without an
            // icon font the badge stays a plain shape.
            DrawGlyph(icon->glyph, 0.68f * side, centre, ink, list, text);
            return;
        case Icon::Kind::Coin: {
            DrawShape(image, lo, hi, unit, color);
            // Radii of 0.36 of the size give an inner disc spanning 72 percent of the image, which
            // leaves a rim of the outer colour around it.
            batch_.Ellipse(centre, 0.36f * size,
                           GeometryBatch::ToColor({rgba.r * 0.8f, rgba.g * 0.7f, rgba.b * 0.3f, rgba.a}));
            const int pixels = std::max(1, static_cast<int>(std::lround(0.5f * side)));
            const glm::vec2 extent = text.Measure("$", pixels, true);
            // The disc is still in the batch here and must go out before the sign that lies on it.
            batch_.Flush(list);
            text.Draw("$", pixels, true, centre - 0.5f * extent, GeometryBatch::ToColor(ink));
            return;
        }
        case Icon::Kind::Plate: DrawShape(image, lo, hi, unit, color); return;
        case Icon::Kind::Switch:
            if (!icon->on) {
                // Grey the track (the knob's parent) under the knob, then the knob.
                const engine::Transform* parent = image.gameObject().transform().parent();
                // The track was painted in its own colour earlier, as a parent comes before its
                // child, so it is painted again in grey. A knob with no parent, or whose parent
                // has no image, only turns grey itself.
                auto* track = parent ? parent->gameObject().GetComponent<engine::Image>() : nullptr;
                if (track) {
                    const engine::Rect r = mapping_.ToScreenRect(track->rectTransform().canvasRect());
                    const glm::vec2 tlo = box_.ToOutput({r.x, r.y + r.height});
                    const glm::vec2 thi = box_.ToOutput({r.x + r.width, r.y});
                    DrawShape(*track, tlo, thi, unit, GeometryBatch::ToColor(WithRgb(kTrackOff, track->color().a)));
                }
                DrawShape(image, lo, hi, unit, GeometryBatch::ToColor(WithRgb(kKnobOff, rgba.a)));
                return;
            }
            DrawShape(image, lo, hi, unit, color);
            return;
        case Icon::Kind::Label: {
            DrawShape(image, lo, hi, unit, color);
            // As large as fits in four fifths of the tile's width.
            int pixels = std::max(1, static_cast<int>(std::lround(0.42f * side)));
            const float width = text.measure(true).Width(icon->label, pixels);
            // Width grows roughly in step with the pixel size, so one scaling is enough. On a 100
            // by 100 tile the size starts at 42; a label 100 wide exceeds 80, and 42 * 80 / 100 =
            // 33.6 is cut to 33, rounding down to stay inside. The division cannot meet a zero
            // width, since the width has just exceeded a positive number.
            if (width > 0.8f * size.x)
                pixels = std::max(1, static_cast<int>(static_cast<float>(pixels) * 0.8f * size.x / width));
            const glm::vec2 extent = text.Measure(icon->label, pixels, true);
            batch_.Flush(list);
            text.Draw(icon->label, pixels, true, centre - 0.5f * extent, GeometryBatch::ToColor(ink));
            return;
        }
    }
}

void UiRenderer::DrawText(engine::Text& label, glm::vec2 lo, glm::vec2 hi, float unit, DrawList& list,
                          TextCache& text) {
    const std::string& content = label.text();
    if (content.empty()) return;
    const glm::vec2 box = hi - lo;
    const bool bold = label.face() == engine::Text::Face::Bold;
    const engine::TextFit& fit = label.Fitted(text.measure(bold), box.x, box.y, unit);
    if (fit.lines().empty()) return;
    batch_.Flush(list);

    // Column and row of the anchor: 0 left/upper, 1 centre, 2 right/lower.
    const int anchor = static_cast<int>(label.alignment());
    // The alignment is read as a row-by-row index from 0 to 8: 5 gives column 2 and row 1, right
    // and centred vertically. Reordering the enum would move every text.
    const int column = anchor % 3, row = anchor / 3;
    const float blockHeight = fit.height();
    float y = row == 0 ? lo.y : row == 1 ? 0.5f * (lo.y + hi.y) - 0.5f * blockHeight : hi.y - blockHeight;
    const SDL_Color color = GeometryBatch::ToColor(label.color());
    const int pixels = fit.pixelSize();
    const std::string_view all = content;
    // Each line is placed by its own width, while y starts from the height of the whole block. In
    // a box from 100 to 200, a centred block 60 high starts at 150 - 30 = 120.
    for (const engine::TextLine& line : fit.lines()) {
        const float x = column == 0 ? lo.x : column == 1 ? 0.5f * (lo.x + hi.x) - 0.5f * line.width : hi.x - line.width;
        const std::string_view part = all.substr(line.begin, line.length);
        text.Draw(part, pixels, bold, {x, y}, color);
        // The ellipsis is not part of the content, so it is a separate draw, placed where the
        // measured visible part ends. A line with no visible part shows it at x.
        if (line.ellipsis) {
            const float partWidth = part.empty() ? 0.0f : text.measure(bold).Width(part, pixels);
            text.Draw(engine::TextFit::kEllipsis, pixels, bold, {x + partWidth, y}, color);
        }
        y += fit.lineHeight();
    }
}
