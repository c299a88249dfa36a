#include <gtest/gtest.h>

#include <thread>

#include "kit/ads/AdsTestRig.h"
#include "kit/data/QVNData.h"
#include "platform/standin/Sandbox.h"
#include "platform/standin/StandInBackend.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/ump/ConsentForm.h"
#include "platform/ump/ConsentFormPanel.h"
#include "platform/ump/StandInSettings.h"

namespace consent_step_test {
namespace {

using QuorvaneFoundation::Ads::AdsMediationController;
using QuorvaneFoundation::Data::QVNData;
using platform::ump::ConsentForm;
using platform::ump::ConsentFormPanel;
using platform::ump::StandInSettings;
using Update = StandInSettings::UpdateAnswer;
using Form = StandInSettings::FormAnswer;

// One outcome: the state before the step, how the service answers, and what must hold afterwards.
// alreadyGiven is the stored flag before the start and flagAfter the same flag at the end.
struct ConsentCase {
    const char* name;
    bool alreadyGiven;
    Update update;
    Form form;
    bool pressButton;  // the form's button, instead of waiting for it to go
    bool flagAfter;
    const char* answer;  // of the consent trace line
    int errorLines;
};
// Found by GoogleTest through argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class ConsentStep : public ::testing::TestWithParam<ConsentCase> {
protected:
    // The destructor body runs before the members are destroyed, so the form is reset while the
    // rig still exists.
    ~ConsentStep() override { ConsentForm::Reset(); }

    testrig::AdsRig rig;
    std::vector<std::string> answers;
    // Declared after answers, so it is destroyed first and disconnects before the vector its
    // lambda writes to is gone.
    engine::ScopedConnection sink = engine::Trace::Connect([this](const engine::Trace::Json& line) {
        if (line["type"] == "ad" && line["format"] == "consent") answers.push_back(line["answer"]);
    });
};

TEST_P(ConsentStep, CallsBackOnceOnTheMainThreadAndRemembersAnAnswerWithoutError) {
    const ConsentCase& c = GetParam();
    StandInSettings settings;
    settings.update = c.update;
    settings.form = c.form;
    // 600 lies far beyond the limit of 10 given to RunUntil, so if the button did nothing the case
    // would time out instead of passing by the form's own dismissal.
    if (c.pressButton) settings.dismissAfter = 600;  // only the button closes it in time
    StandInSettings::Configure(settings);
    QVNData::SetPopupConsentShowed(c.alreadyGiven);

    // Filled in by the callback, because the flag has to be sampled at the moment of the call; it
    // may have changed by the time the test looks.
    struct Heard {
        int calls = 0;
        bool flagWhenCalled = false;
        bool onMain = false;
    } heard;
    const std::thread::id mainId = std::this_thread::get_id();
    rig.ads->StartConsentProgress(AdsMediationController::Callback::FromLambda(&heard, [&heard, mainId] {
        ++heard.calls;
        heard.flagWhenCalled = QVNData::PopupConsentShowed();
        heard.onMain = std::this_thread::get_id() == mainId;
    }));
    // With consent already stored the callback comes before StartConsentProgress returns, so a
    // caller must be ready for it at that point.
    if (c.alreadyGiven) {
        EXPECT_EQ(heard.calls, 1) << "called inside the request";
        EXPECT_EQ(platform::standin::StandInBackend::Get().PendingCount(), 0u) << "the service is not asked";
    }
    bool formShown = false;
    // The condition also plays the user: on each evaluation it notes whether the form is up and,
    // in the button case, presses Accept. It ends on the first callback, not on the form closing.
    ASSERT_TRUE(rig.firebase.RunUntil(
        [&] {
            auto* panel = ConsentFormPanel::Ensure();
            if (ConsentForm::IsShowing() && panel->isShown()) {
                formShown = true;
                if (c.pressButton) panel->gameObject().FindChild("Form/Card/Accept")->GetComponent<engine::Button>()->Press();
            }
            return heard.calls > 0;
        },
        10.0));
    // Runs on past the first callback, so that a second one would be counted and the flag and
    // panel can settle.
    rig.firebase.RunFor(0.5);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_TRUE(heard.onMain);
    // A form appears only if it is required, the update succeeded and consent was not stored. The
    // AlreadyGiven row has Required and Ok and still expects none.
    EXPECT_EQ(formShown, c.form == Form::Required && c.update == Update::Ok && !c.alreadyGiven);
    EXPECT_FALSE(ConsentFormPanel::Ensure()->isShown()) << "the panel goes with the form";
    // Skipped when consent was stored beforehand, as the flag is then true from the start.
    if (!c.alreadyGiven) {
        EXPECT_FALSE(heard.flagWhenCalled) << "the flag is written after the callback";
    }
    EXPECT_EQ(QVNData::PopupConsentShowed(), c.flagAfter);
    // Compares the whole list, so a second consent line in the trace would fail as well as a wrong
    // answer.
    EXPECT_EQ(answers, (std::vector<std::string>{c.answer}));
    EXPECT_EQ(rig.firebase.CountLogs(engine::LogLevel::Error, "Consent"), c.errorLines);
}

// A form that is not required counts as dismissed and sets the flag. The two error rows still call
// back, but leave the flag false and log one error each.
INSTANTIATE_TEST_SUITE_P(
    AdsMediationController, ConsentStep,
    ::testing::Values(
        ConsentCase{"AlreadyGiven", true, Update::Ok, Form::Required, false, true, "already_given", 0},
        ConsentCase{"NotRequired", false, Update::Ok, Form::NotRequired, false, true, "dismissed", 0},
        ConsentCase{"RequiredAndLeftToClose", false, Update::Ok, Form::Required, false, true, "dismissed", 0},
        ConsentCase{"RequiredAndButtonPressed", false, Update::Ok, Form::Required, true, true, "dismissed", 0},
        ConsentCase{"UpdateError", false, Update::Error, Form::NotRequired, false, false, "update_error", 1},
        ConsentCase{"FormError", false, Update::Ok, Form::Error, false, false, "form_error", 1}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(ConsentStandIn, ReadsItsSandboxSectionAndNamesABadMember) {
    std::vector<std::string> errors;
    // Connected before the sandbox is installed, so an error logged at any point of reading it is
    // caught.
    engine::ScopedConnection logSink = engine::Log::Connect([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    auto& backend = platform::standin::StandInBackend::Get();
    // Only form holds an unknown word. The members on either side of it are valid and must still
    // be taken over, which shows that one bad member does not discard the section.
    backend.UseSandbox(platform::standin::Sandbox::FromText(
        R"({"ump": {"update": "error", "form": "sometimes", "dismiss_after": 4}})", "sandbox.json"));
    StandInSettings s = StandInSettings::Current();
    EXPECT_EQ(s.update, Update::Error);
    EXPECT_EQ(s.form, Form::NotRequired) << "a bad member keeps its default";
    EXPECT_EQ(s.dismissAfter, 4);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ump.form"), std::string::npos) << errors[0];
    // Drops the sandbox text, so the settings go back to their defaults here and for later tests.
    backend.Reset();
    EXPECT_EQ(StandInSettings::Current().update, Update::Ok);
}

}  // namespace
}  // namespace consent_step_test
