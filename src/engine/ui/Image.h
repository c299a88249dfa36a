#pragma once
// A picture: a sprite by name, tinted by the graphic's colour. The shape and
// corner radius are hints for the renderer when it has no sprite to draw (it
// then fills the shape with the colour). A filled image shows only
// `fillAmount` of itself, cut along `fillMethod`; the hit test always uses the
// whole rectangle.

#include <algorithm>
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum class Shape { Rectangle, RoundedRectangle, Ellipse };

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }

    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // 0 shows nothing, 1 the whole image; only Filled images use it.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

    Shape shape() const { return shape_; }
    void SetShape(Shape shape) { shape_ = shape; }
    // Layout units; the renderer clamps it to half the shorter side.
    float cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) {
        cornerRadius_ = std::max(radius, 0.0f);
        if (cornerRadius_ > 0.0f && shape_ == Shape::Rectangle) shape_ = Shape::RoundedRectangle;
    }

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    Shape shape_ = Shape::Rectangle;
    float cornerRadius_ = 0.0f;
};

}  // namespace engine
