#pragma once
// Prefab builders of the game's own actors: the three vehicle sizes, the
// passenger and the helicopter. Their numbers come from the template assets
// (assets/Prefabs); their structure is here.

namespace GamePrefabs {
// Registers "Bus4", "Bus6", "Bus10", "Passenger" and "Helicopter" with engine::Prefabs.
void Register();
}
