#pragma once
// Makes the banner-family placements known to layouts. A screen whose layout
// carries one calls RegisterLayoutComponents before building (idempotent):
//
//   "components": [
//     {"type": "ShowHideBannerController", "showOnEnabled": true, "position": "Bottom",
//      "showCollapsible": true},
//     {"type": "ShowMrecController", "showOnEnabled": true, "position": "Center",
//      "neighboringPadding": 10},
//     {"type": "InternalHideMrecController", "showOnEnabled": false}
//   ]
//
// Every member but "type" is optional: showOnEnabled and showCollapsible
// default to false, position to "Top" (any BannerPosition name but
// "Custom"), neighboringPadding to 10. A placement gets its values before it
// joins its object, so even on an object that is already active it pushes
// the layout's values, never the defaults.

namespace engine {
class GameObject;
}

class BannerPlacements {
public:
    static void RegisterLayoutComponents();
    // Has the advert controller watch `object`, a placement's object, from
    // its build on, so that its screen's first show allocates nothing.
    static void PrepareOwner(engine::GameObject& object);
};
