#pragma once
// Decides, for each start of a short sound, whether it sounds (MixRules):
// a start of a clip family that sounded less than the merge window ago is
// merged into that voice; a start beyond the family's voice cap makes the
// family's oldest voice give way. A family is a clip with its variants
// ("seat_2" belongs to "seat"). Times are seconds on any clock that only
// goes forward; each voice is forgotten when its length has passed.
//
//   VoiceRules rules(MixRules::Game());
//   VoiceRules::Verdict v = rules.Admit("seat_2", now, 0.18, voiceId);
//   if (v.mergedInto) ...reuse it...; else { if (v.giveWay) FadeOut(v.giveWay); Start(voiceId); }

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/MixRules.h"

class VoiceRules {
public:
    using Id = std::uint32_t;
    struct Verdict {
        Id mergedInto = 0;  // not 0: do not start; this voice stands for it
        Id giveWay = 0;     // not 0: fade this voice out, then start
    };

    explicit VoiceRules(MixRules rules) : rules_(rules) {}

    Verdict Admit(std::string_view clipName, double now, double length, Id id);
    // The voice ended early (stopped, or cut for want of a channel).
    void Forget(Id id);
    // "seat_3" -> "seat": the name without a trailing _<digits>.
    static std::string_view FamilyOf(std::string_view clipName);

private:
    struct Voice {
        Id id;
        std::string family;
        double startedAt;
        double endsAt;
    };
    MixRules rules_;
    std::vector<Voice> voices_;
};
