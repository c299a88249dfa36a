#pragma once
// The advert formats LevelPlay is initialised with. Only the formats named at
// initialisation are loaded by the SDK on its own (rewarded videos); ad
// objects of the other formats load when asked.

namespace platform::levelplay {

enum class LevelPlayAdFormat { Rewarded, Interstitial, Banner };

}  // namespace platform::levelplay
