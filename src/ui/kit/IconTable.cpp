/*
 * Looks up how a sprite name is drawn in one constant table, and encodes a glyph's code point as
 * UTF-8 for text drawing. The entries live as long as the program, so the pointers and spans
 * handed out stay valid and need no owner.
 */
#include "ui/kit/IconTable.h"

namespace GameDevelopmentKit::Scripts {

namespace {

using K = Icon::Kind;

// Code points from the font's own list of names (the name is in the comment).
constexpr Icon kIcons[] = {
    {"icon_gear", K::Glyph, 0xE8B8},         // settings
    {"icon_replay", K::Glyph, 0xE042},       // replay
    {"icon_home", K::Glyph, 0xE88A},         // home
    {"icon_close", K::Glyph, 0xE5CD},        // close
    {"arrow_down", K::Glyph, 0xE5DB},        // arrow_downward
    {"trophy", K::Glyph, 0xEA23},            // emoji_events
    {"star_light", K::Glyph, 0xE838},        // star
    {"star_dark", K::Dimmed, 0xE838},        // star
    {"booster_sort", K::Badge, 0xE8D5},      // swap_vert
    {"booster_shuffle", K::Badge, 0xE043},   // shuffle
    {"booster_vip", K::Label, 0, "VIP"},
    {"ad_video", K::Plate},                  // under its "AD" label
    {"sound", K::Badge, 0xE050},             // volume_up
    {"music", K::Badge, 0xE405},             // music_note
    {"vibration", K::Badge, 0xE62D},         // vibration
    {"color_symbols", K::Badge, 0xE40A},     // palette
    {"parking_full", K::Badge, 0xE54F},      // local_parking
    {"level_failed", K::Badge, 0xE811},      // sentiment_dissatisfied
    {"video_off", K::Badge, 0xE04C},         // videocam_off
    {"wifi_off", K::Badge, 0xE648},          // wifi_off
    {"hand", K::Glyph, 0xE913},              // touch_app
    {"coin", K::Coin},
    {"switch_on", K::Switch, 0, {}, true},
    {"switch_off", K::Switch, 0, {}, false},
};

}  // namespace

// A linear scan with an exact, case-sensitive match; were a name listed twice, the first entry
// would win.
const Icon* IconTable::Find(std::string_view sprite) {
    for (const Icon& icon : kIcons)
        if (icon.sprite == sprite) return &icon;
    return nullptr;
}

std::span<const Icon> IconTable::All() { return kIcons; }

// The view points into the caller's `out` and has no terminating zero, so it lasts no longer than
// that buffer. The lead byte carries the top bits and each later byte six more: 0xE8B8 takes the
// three-byte branch and gives EE A2 B8.
std::string_view IconTable::Utf8(char32_t c, char (&out)[4]) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return {out, 1};
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return {out, 2};
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return {out, 3};
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return {out, 4};
}

}  // namespace GameDevelopmentKit::Scripts
