/*
 * Converts slot layouts between JSON text and LevelLayout records. Load fetches a level's text and
 * passes it to Parse, which reads each slot through ReadSlot and ReadPoint; Write mirrors them
 * through WriteSlot and WritePoint. Faults in the tree travel as json exceptions up to Parse,
 * which returns nothing and puts the message in why.
 */
#include "level/LevelLayout.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/Resources.h"

using nlohmann::json;

namespace {

glm::vec3 ReadPoint(const json& slot, const char* key) {
    const json& p = slot.at(key);
    // Throws the library's own exception type so that Parse's single catch also covers this case;
    // a missing key throws from at() above.
    if (!p.is_array() || p.size() != 3) throw json::type_error::create(302, std::string(key) + " is not [x, y, z]", &p);
    return {p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()};
}

SlotLayout ReadSlot(const json& j) {
    if (!j.is_object()) throw json::type_error::create(302, "a slot is not an object", &j);
    SlotLayout s;
    s.position = ReadPoint(j, "position");
    s.entryPoint = ReadPoint(j, "entryPoint");
    s.stopPoint = ReadPoint(j, "stopPoint");
    s.floorPoint = ReadPoint(j, "floorPoint");
    // yaw and isUnlock may be left out and then stay at 0 and true, while the four points are
    // required: a slot missing one fails the whole layout.
    if (auto it = j.find("yaw"); it != j.end()) s.yaw = it->get<float>();
    if (auto it = j.find("isUnlock"); it != j.end()) s.isUnlock = it->get<bool>();
    return s;
}

json WritePoint(const glm::vec3& p) { return json::array({p.x, p.y, p.z}); }

json WriteSlot(const SlotLayout& s) {
    return json{{"position", WritePoint(s.position)},     {"yaw", s.yaw},
                {"isUnlock", s.isUnlock},                 {"entryPoint", WritePoint(s.entryPoint)},
                {"stopPoint", WritePoint(s.stopPoint)},   {"floorPoint", WritePoint(s.floorPoint)}};
}

}  // namespace

// The VIP slot is not counted: slots of open, open, locked give 2 whatever vip.isUnlock says.
std::size_t LevelLayout::OpenCount() const {
    return static_cast<std::size_t>(std::count_if(slots.begin(), slots.end(), [](const SlotLayout& s) { return s.isUnlock; }));
}

std::optional<LevelLayout> LevelLayout::Parse(std::string_view text, std::string* why) {
    std::string fault;
    std::optional<json> parsed = engine::JsonDocument::Parse(text, fault);
    if (!parsed || !parsed->is_object()) {
        if (why) *why = parsed ? "not a JSON object" : fault;
        return std::nullopt;
    }
    const json& document = *parsed;
    try {
        LevelLayout layout;
        for (const json& slot : document.at("slots")) layout.slots.push_back(ReadSlot(slot));
        layout.vip = ReadSlot(document.at("vip"));
        return layout;
    } catch (const json::exception& e) {
        if (why) *why = e.what();
        return std::nullopt;
    }
}

std::optional<LevelLayout> LevelLayout::Load(int level) {
    const std::string path = kPath + std::to_string(level);
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Errorf("Level object {} is not found", path);
        return std::nullopt;
    }
    std::string why;
    std::optional<LevelLayout> layout = Parse(*text, &why);
    if (!layout) engine::Log::Errorf("Level object {} does not map: {}", path, why);
    return layout;
}

std::string LevelLayout::Write(const LevelLayout& layout) {
    // Starts as an array rather than the default null, so a layout without slots writes [] and not
    // null.
    json slots = json::array();
    for (const SlotLayout& s : layout.slots) slots.push_back(WriteSlot(s));
    return json{{"slots", slots}, {"vip", WriteSlot(layout.vip)}}.dump(2);
}
