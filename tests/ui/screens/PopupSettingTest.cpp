/*
 * Checks the settings popup as a view of the flags stored in SystemData. Opening copies the flags
 * into the switches without side effects; while it is open, a tap writes the flag back, and for
 * music also stops or starts the track. After closing, the switches no longer reach the store. The
 * two link buttons open addresses from the settings file, with a built-in address taking over when
 * one is refused.
 */
#include <gtest/gtest.h>

#include "ui/kit/ToggleUI.h"
#include "ui/screens/PopupSetting.h"
#include "ui/screens/PopupTestScene.h"

namespace popup_setting_test {
namespace {

class PopupSettingTest : public PopupTestScene {
protected:
    std::vector<std::string> Music() const { return TraceOf("music", "action"); }
};

TEST_F(PopupSettingTest, SwitchesShowTheStoredStateWithoutTellingAnyone) {
    // Neighbouring switches get opposite values, so one that reads its neighbour's flag is
    // noticed.
    SystemData::SetSoundOn(false);
    SystemData::SetMusicOn(true);
    SystemData::SetVibrationOn(false);
    SystemData::SetColorSymbolsOn(true);
    PopupSetting* settings = Open(PopupSetting::Instance());
    EXPECT_FALSE(settings->soundToggle->isOn);
    EXPECT_TRUE(settings->musicToggle->isOn);
    EXPECT_FALSE(settings->vibrationToggle->isOn);
    EXPECT_TRUE(settings->colorSymbolsToggle->isOn);
    EXPECT_TRUE(Music().empty()) << "showing the stored state plays or stops nothing";

    settings->Close();
    Run(0.3);
    // The popup instance is reused, so the switches must be read from the store on each opening
    // and not just when it is built.
    SystemData::SetSoundOn(true);  // changed elsewhere while closed
    Open(settings);
    EXPECT_TRUE(settings->soundToggle->isOn);
}

TEST_F(PopupSettingTest, EachSwitchStoresItsOwnFlag) {
    PopupSetting* settings = Open(PopupSetting::Instance());
    // Three of the four switches are tapped and music is left alone; its flag must still be on at
    // the end. The store starts empty, so each tap flips a default.
    Click(settings, "panel/soundToggleRow/soundToggle");
    Run(0.3);
    Click(settings, "panel/vibrationToggleRow/vibrationToggle");
    Run(0.3);
    Click(settings, "panel/colorSymbolsToggleRow/colorSymbolsToggle");
    EXPECT_FALSE(SystemData::SoundOn());
    EXPECT_FALSE(SystemData::VibrationOn());
    EXPECT_TRUE(SystemData::MusicOn());
    EXPECT_TRUE(SystemData::ColorSymbolsOn()) << "off by default, on after one tap";
}

TEST_F(PopupSettingTest, MusicOffStopsAtOnceAndOnRestartsFromTheBeginning) {
    // A track has to be playing first, otherwise there would be nothing for the switch to stop.
    AudioManager::Instance->PlayMusic(MusicKey::Default);
    PopupSetting* settings = Open(PopupSetting::Instance());
    Click(settings, "panel/musicToggleRow/musicToggle");
    EXPECT_FALSE(SystemData::MusicOn());
    EXPECT_EQ(audio.PlayingCount(), 0u);
    Run(0.5);
    // Counted while the music is off, so the difference afterwards belongs to switching it on
    // again.
    std::size_t playsBefore = audio.plays().size();
    Click(settings, "panel/musicToggleRow/musicToggle");
    EXPECT_TRUE(SystemData::MusicOn());
    // The first "play" comes from this test's own PlayMusic call, the other two entries from the
    // two taps.
    EXPECT_EQ(Music(), (std::vector<std::string>{"play", "stop", "play"}));
    ASSERT_EQ(audio.plays().size(), playsBefore + 1) << "a new play of the track, not a resume";
    EXPECT_EQ(audio.PlayingCount(), 1u);
}

TEST_F(PopupSettingTest, ClosedPopupNoLongerListens) {
    PopupSetting* settings = Open(PopupSetting::Instance());
    settings->Close();
    Run(0.3);
    // Calls the switch itself, since the popup is hidden. The switch may change, but the stored
    // flag has to stay on.
    settings->musicToggle->OnClickSwitch();
    EXPECT_TRUE(SystemData::MusicOn());
}

TEST_F(PopupSettingTest, TermsAndPrivacyOpenTheirAddresses) {
    PopupSetting* settings = Open(PopupSetting::Instance());
    Click(settings, "panel/OnClickTerm");
    Click(settings, "panel/OnClickPolicy");
    EXPECT_EQ(TraceOf("url", "url"), (std::vector<std::string>{"https://quorvane.com/curbside/terms",
                                                              "https://quorvane.com/curbside/privacy"}));
}

TEST_F(PopupSettingTest, AnAddressThatIsNotAWebPageIsRefused) {
    std::filesystem::create_directories(overlay_ / "Settings");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the popup is opened.
    std::ofstream(overlay_ / "Settings" / "GameSettings.json")
        << R"({"termsUrl": "file:///etc/passwd", "privacyUrl": "https://example.com/privacy"})";
    PopupSetting* settings = Open(PopupSetting::Instance());
    Click(settings, "panel/OnClickTerm");
    Click(settings, "panel/OnClickPolicy");
    // The file address is replaced by the default terms page, while the web address beside it is
    // used as written. One bad entry does not discard the other.
    EXPECT_EQ(TraceOf("url", "url"), (std::vector<std::string>{"https://quorvane.com/curbside/terms",
                                                              "https://example.com/privacy"}));
    // One error for the refused address and none for the accepted one.
    EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
}  // namespace popup_setting_test
