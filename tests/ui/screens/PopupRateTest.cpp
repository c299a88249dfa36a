/*
 * Follows the rating popup from opening to submission. Choosing a star sets the rating, lights the
 * stars up to it and enables the submit button; submitting stores the rated flag, disables the
 * button and closes the popup. Only the top rating also starts the store review, which is read
 * from the trace. Reopening has to clear the choice.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/ui/Image.h"
#include "ui/screens/PopupRate.h"
#include "ui/screens/PopupTestScene.h"

namespace popup_rate_test {
namespace {

class PopupRateTest : public PopupTestScene {
protected:
    // Sprite names in star order, so a whole row can be compared with one expected vector.
    std::vector<std::string> Sprites(PopupRate* rate) const {
        std::vector<std::string> out;
        for (engine::Image* image : rate->imagesStar) out.push_back(image->sprite());
        return out;
    }
};

TEST_F(PopupRateTest, SubmitStaysDisabledUntilAStarIsChosen) {
    PopupRate* rate = Open(PopupRate::Instance());
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(rate->btnSubmit->interactable());
    Click(rate, "panel/Submit");
    EXPECT_FALSE(GameData::Rate()) << "a disabled button does nothing";
    // Star names count from zero, so this is the second star.
    Click(rate, "panel/stars/ClickStar1");
    EXPECT_TRUE(rate->btnSubmit->interactable());
}

struct RatingCase {
    const char* name;
    // Counts from zero: 2 is the third star and gives a rating of 3.
    int star;  // index clicked
    bool review;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const RatingCase& c, std::ostream* os) { *os << c.name; }

class Rating : public PopupRateTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(Rating, SubmitStoresTheFlagAndOnlyFiveStarsGoToTheStoreReview) {
    PopupRate* rate = Open(PopupRate::Instance());
    Click(rate, "panel/stars/ClickStar" + std::to_string(GetParam().star));
    EXPECT_EQ(rate->rate, GetParam().star + 1);
    // Begins all dark and lights index 0 up to the clicked one. For star 2 that is three light
    // sprites followed by two dark ones.
    std::vector<std::string> expected(5, rate->starDark);
    for (int i = 0; i <= GetParam().star; ++i) expected[i] = rate->starLight;
    EXPECT_EQ(Sprites(rate), expected);

    Click(rate, "panel/Submit");
    EXPECT_TRUE(GameData::Rate());
    EXPECT_FALSE(rate->btnSubmit->interactable());
    // Taken before time advances, so the review must start within the press itself and not after
    // the popup closes.
    const std::vector<std::string> review = TraceOf("review", "action");
    EXPECT_EQ(std::count(review.begin(), review.end(), "start"), GetParam().review ? 1 : 0);
    // Long enough for both the popup to close and the review steps to finish.
    Run(3.0);
    EXPECT_FALSE(Shown(rate));
    // The store stand-in's defaults: a token, then the review sheet.
    const std::vector<std::string> after = TraceOf("review", "action");
    EXPECT_EQ(std::count(after.begin(), after.end(), "sheet_shown"), GetParam().review ? 1 : 0);
}

// Four and five stars sit on either side of the limit for the review; three stars is a second case
// below it.
INSTANTIATE_TEST_SUITE_P(PopupRate, Rating,
                         ::testing::Values(RatingCase{"ThreeStars", 2, false}, RatingCase{"FourStars", 3, false},
                                           RatingCase{"FiveStars", 4, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(PopupRateTest, ReopeningStartsDarkAndDisabledAgain) {
    PopupRate* rate = Open(PopupRate::Instance());
    Click(rate, "panel/stars/ClickStar4");
    // Closed with a star chosen but nothing submitted, so the reset cannot depend on a submission.
    rate->Close();
    Run(0.3);
    Open(rate);
    EXPECT_EQ(Sprites(rate), std::vector<std::string>(5, rate->starDark));
    EXPECT_FALSE(rate->btnSubmit->interactable());
}

}  // namespace
}  // namespace popup_rate_test
