#include "app/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/TextCache.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawOrder.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

float Luminance(const glm::vec4& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

struct Symbol {
    std::string_view sprite, glyph;
};
// DejaVu Sans has every one of these.
constexpr Symbol kSymbols[] = {
    {"icon_gear", "\xE2\x9A\x99"},        // U+2699 gear
    {"icon_replay", "\xE2\x86\xBB"},      // U+21BB clockwise arrow
    {"icon_home", "\xE2\x8C\x82"},        // U+2302 house
    {"icon_close", "\xE2\x9C\x95"},       // U+2715 cross
    {"icon_sound", "\xE2\x99\xAA"},       // U+266A note
    {"icon_music", "\xE2\x99\xAB"},       // U+266B notes
    {"icon_vibrate", "\xE2\x89\x8B"},     // U+224B triple tilde
    {"icon_ad", "\xE2\x96\xB6"},          // U+25B6 play
    {"icon_video", "\xE2\x96\xB6"},
    {"booster_sort", "\xE2\x87\x85"},     // U+21C5 up and down arrows
    {"booster_shuffle", "\xE2\x87\x84"},  // U+21C4 left and right arrows
    {"booster_vip", "VIP"},
    {"coin", "$"},
    {"star", "\xE2\x98\x85"},             // U+2605 star
};

}  // namespace

std::string_view UiRenderer::SymbolFor(std::string_view sprite) {
    for (const Symbol& s : kSymbols)
        if (s.sprite == sprite) return s.glyph;
    return {};
}

void UiRenderer::Draw(const engine::Scene& scene, const Letterbox& box, SDL_Renderer* renderer, TextCache& text) {
    engine::UIDrawOrder::Collect(scene, graphics_);
    const engine::CanvasMapping mapping = engine::CanvasMapping::Current();
    const float unit = mapping.scale * box.scale();  // output pixels per layout unit
    batch_.Clear();
    for (engine::Graphic* graphic : graphics_) {
        if (graphic->alpha() <= 0.0f) continue;
        engine::Rect r = mapping.ToScreenRect(graphic->rectTransform().canvasRect());
        glm::vec2 lo = box.ToOutput({r.x, r.y + r.height});
        glm::vec2 hi = box.ToOutput({r.x + r.width, r.y});
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
            DrawImage(*image, lo, hi, unit, renderer, text);
        } else if (auto* label = dynamic_cast<engine::Text*>(graphic)) {
            DrawText(*label, lo, hi, unit, renderer, text);
        }
    }
    batch_.Flush(renderer);
}

void UiRenderer::DrawImage(const engine::Image& image, glm::vec2 lo, glm::vec2 hi, float unit,
                           SDL_Renderer* renderer, TextCache& text) {
    const glm::vec4 rgba = image.color();
    const SDL_Color color = GeometryBatch::ToColor(rgba);
    const glm::vec2 size = hi - lo, centre = 0.5f * (lo + hi);
    const bool filled = image.type() == engine::Image::Type::Filled;
    const float fill = filled ? image.fillAmount() : 1.0f;
    if (fill <= 0.0f) return;

    if (filled && image.fillMethod() == engine::Image::FillMethod::Radial360 && fill < 1.0f) {
        // Clockwise from the top, like a cool-down dial.
        batch_.Pie(centre, 0.5f * size * (image.shape() == engine::Image::Shape::Ellipse ? 1.0f : 1.4142f), 0.0f,
                   kTwoPi * fill, color);
    } else {
        glm::vec2 a = lo, b = hi;
        if (filled && image.fillMethod() == engine::Image::FillMethod::Horizontal) b.x = lo.x + size.x * fill;
        if (filled && image.fillMethod() == engine::Image::FillMethod::Vertical) a.y = hi.y - size.y * fill;
        switch (image.shape()) {
            case engine::Image::Shape::Ellipse:
                if (fill < 1.0f) batch_.Rect(a, b, color);  // a cut ellipse: close enough for a bar
                else batch_.Ellipse(centre, 0.5f * size, color);
                break;
            case engine::Image::Shape::RoundedRectangle:
                batch_.RoundedRect(a, b, image.cornerRadius() * unit, color);
                break;
            case engine::Image::Shape::Rectangle: batch_.Rect(a, b, color); break;
        }
    }

    std::string_view symbol = SymbolFor(image.sprite());
    if (image.sprite() == "coin") {
        batch_.Ellipse(centre, 0.36f * size, GeometryBatch::ToColor({rgba.r * 0.8f, rgba.g * 0.7f, rgba.b * 0.3f, rgba.a}));
    }
    if (symbol.empty()) return;
    const glm::vec4 ink = Luminance(rgba) > 0.6f ? glm::vec4(0.16f, 0.25f, 0.45f, rgba.a) : glm::vec4(1, 1, 1, rgba.a);
    int pixels = static_cast<int>(std::lround(std::min(size.x, size.y) * (symbol.size() > 3 ? 0.36f : 0.7f)));
    glm::vec2 extent = text.Measure(symbol, pixels, true);
    batch_.Flush(renderer);
    text.Draw(symbol, pixels, true, centre - 0.5f * extent, GeometryBatch::ToColor(ink));
}

void UiRenderer::DrawText(engine::Text& label, glm::vec2 lo, glm::vec2 hi, float unit, SDL_Renderer* renderer,
                          TextCache& text) {
    const std::string& content = label.text();
    if (content.empty()) return;
    const glm::vec2 box = hi - lo;
    const engine::TextFit& fit = label.Fitted(text.measure(true), box.x, box.y, unit);
    if (fit.lines().empty()) return;
    batch_.Flush(renderer);

    // Column and row of the anchor: 0 left/upper, 1 centre, 2 right/lower.
    const int anchor = static_cast<int>(label.alignment());
    const int column = anchor % 3, row = anchor / 3;
    const float blockHeight = fit.height();
    float y = row == 0 ? lo.y : row == 1 ? 0.5f * (lo.y + hi.y) - 0.5f * blockHeight : hi.y - blockHeight;
    const SDL_Color color = GeometryBatch::ToColor(label.color());
    const int pixels = fit.pixelSize();
    const std::string_view all = content;
    for (const engine::TextLine& line : fit.lines()) {
        const float x = column == 0 ? lo.x : column == 1 ? 0.5f * (lo.x + hi.x) - 0.5f * line.width : hi.x - line.width;
        const std::string_view part = all.substr(line.begin, line.length);
        text.Draw(part, pixels, true, {x, y}, color);
        if (line.ellipsis) {
            const float partWidth = part.empty() ? 0.0f : text.measure(true).Width(part, pixels);
            text.Draw(engine::TextFit::kEllipsis, pixels, true, {x + partWidth, y}, color);
        }
        y += fit.lineHeight();
    }
}
