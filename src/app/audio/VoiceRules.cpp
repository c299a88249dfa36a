/*
 * Keeps the voices still sounding and judges each new start against those of its own family. Admit
 * first drops the expired ones, then merges the start or records it, retiring the oldest voice at
 * the cap. A voice that ends early counts until its length runs out unless Forget is called.
 */
#include "app/audio/VoiceRules.h"

#include <algorithm>

std::string_view VoiceRules::FamilyOf(std::string_view clipName) {
    const std::size_t cut = clipName.find_last_of('_');
    // A name ending in the underscore stays whole; its empty tail would otherwise pass the digit
    // test.
    if (cut == std::string_view::npos || cut + 1 == clipName.size()) return clipName;
    const std::string_view tail = clipName.substr(cut + 1);
    const bool digits = std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? clipName.substr(0, cut) : clipName;
}

VoiceRules::Verdict VoiceRules::Admit(std::string_view clipName, double now, double length, Id id) {
    std::erase_if(voices_, [now](const Voice& v) { return v.endsAt <= now; });
    const std::string_view family = FamilyOf(clipName);
    Verdict verdict;
    const Voice* newest = nullptr;
    const Voice* oldest = nullptr;
    int sounding = 0;
    for (const Voice& v : voices_) {
        if (v.family != family) continue;
        ++sounding;
        if (!newest || v.startedAt >= newest->startedAt) newest = &v;
        if (!oldest || v.startedAt < oldest->startedAt) oldest = &v;
    }
    // A merged start is not recorded, so the window runs from the voice's own start: with 0.05 s,
    // a start at 0.03 merges into one at 0, and one at 0.06 sounds.
    if (newest && rules_.mergeWindowSeconds > 0 && now - newest->startedAt < rules_.mergeWindowSeconds) {
        verdict.mergedInto = newest->id;
        return verdict;
    }
    if (oldest && rules_.maxVoicesPerFamily > 0 && sounding >= rules_.maxVoicesPerFamily) {
        verdict.giveWay = oldest->id;
        // Erasing from voices_ invalidates newest and oldest, so neither may be read after this.
        Forget(oldest->id);
    }
    voices_.push_back({id, std::string(family), now, now + length});
    return verdict;
}

void VoiceRules::Forget(Id id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}
