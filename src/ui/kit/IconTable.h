#pragma once
// The pictures the layouts name by sprite, and how each is drawn: most are
// glyphs of the Material Icons font (fonts-material-design-icons-iconfont),
// either alone in the image's colour or white on the image's shape; a few
// are drawings of their own (the coin, the switch knob) or a short label.
// One table, so the layout builder can warn about a name it lacks and the
// renderer draws every name it has.

#include <span>
#include <string_view>

namespace GameDevelopmentKit::Scripts {

struct Icon {
    enum class Kind {
        Glyph,   // the glyph alone, in the image's colour
        Badge,   // the image's shape, the glyph on it in white (or dark ink on a light shape)
        Dimmed,  // the glyph alone, greyed: a choice not (yet) made
        Coin,    // a gold coin
        Switch,  // a switch knob; the "off" sprite greys the switch out
        Label,   // a short text on the image's shape
        Plate,   // the image's shape alone: a plate for the label the layout puts on it
    };

    std::string_view sprite;
    Kind kind;
    char32_t glyph = 0;        // Material Icons code point (Glyph, Badge, Dimmed)
    std::string_view label{};  // Label's text
    bool on = true;            // Switch: the state the sprite shows
};

class IconTable {
public:
    // The entry for a sprite name; null when the table has none.
    static const Icon* Find(std::string_view sprite);
    static std::span<const Icon> All();
    // A code point as UTF-8, into `out` (4 bytes at most); the bytes used.
    static std::string_view Utf8(char32_t codePoint, char (&out)[4]);
};

}  // namespace GameDevelopmentKit::Scripts
