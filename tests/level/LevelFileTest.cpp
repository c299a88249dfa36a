/*
 * Pins down how level JSON becomes typed records and back. LevelFile::Parse is fed small documents
 * to fix which type errors refuse the whole document and which omissions fall back to defaults,
 * then records go through Write and Parse to show that nothing checked is lost. JsonHelper gets
 * the same treatment for bare arrays, where text that does not map yields an empty vector.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/JsonHelper.h"
#include "level/LevelFile.h"

namespace level_file_test {
namespace {

// One document and whether Parse should accept it. The name also becomes the test's suffix, so it
// must be unique and made of characters valid in an identifier.
struct MappingCase {
    const char* name;
    const char* text;
    bool maps;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class LevelFileMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(LevelFileMapping, MapsOnlyWellTypedDocuments) {
    const MappingCase& c = GetParam();
    std::string why;
    // The false argument lets a root without LevelData through, which is why EmptyObject counts as
    // mapping. On a mismatch the parser's own reason is printed.
    EXPECT_EQ(LevelFile::Parse(c.text, false, &why).has_value(), c.maps) << why;
}

// Two cases are well-formed JSON that fails on range alone: 4294967296 is 2^32, one past the
// largest unsigned 32-bit value, and 1e300 fits a double but not a float, whose limit is about
// 3.4e38. An integer where a float is expected is accepted, but a fraction where an integer is
// expected is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileMapping,
    ::testing::Values(
        MappingCase{"EmptyObject", "{}", true},
        MappingCase{"NotJson", "{\"LevelData\": ", false},
        MappingCase{"RootIsArray", "[1, 2]", false},
        MappingCase{"ColourAsText", R"({"LevelData":{"GuestColor":["1"]}})", false},
        MappingCase{"ColourAsFraction", R"({"LevelData":{"GuestColor":[1.5]}})", false},
        MappingCase{"ColourBeyond32Bits", R"({"LevelData":{"GuestColor":[4294967296]}})", false},
        MappingCase{"ArrayAsObject", R"({"LevelData":{"CarInfo":{}}})", false},
        MappingCase{"NullArray", R"({"LevelData":{"GarageInfo":null}})", false},
        MappingCase{"PositionAsNumber", R"({"LevelData":{"CarInfo":[{"carPosition":3}]}})", false},
        MappingCase{"FloatTooLarge", R"({"LevelData":{"LevelScaleFactor":1e300}})", false},
        MappingCase{"IntegerForFloat", R"({"LevelData":{"LevelScaleFactor":2}})", true},
        MappingCase{"NestedWrongType", R"({"LevelData":{"GarageInfo":[{"cars":[{"carSize":"big"}]}]}})", false},
        MappingCase{"UnknownMembersIgnored", R"({"LevelData":{"Extra":[1,{"a":2}]},"Other":true})", true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(LevelFile, AbsentMembersKeepTheirDefaults) {
    // The empty garage object still makes one record, so a missing member differs from a missing
    // element.
    auto wrapper = LevelFile::Parse(R"({"LevelData":{"CarInfo":[{"carColor":3}],"GarageInfo":[{}]}})");
    ASSERT_TRUE(wrapper);
    const LevelData& d = wrapper->LevelData;
    ASSERT_EQ(d.CarInfo.size(), 1u);
    EXPECT_EQ(d.CarInfo[0].carColor, 3);
    EXPECT_EQ(d.CarInfo[0].carSize, 0);
    EXPECT_EQ(d.CarInfo[0].carDirection, 0);
    EXPECT_EQ(d.CarInfo[0].carPosition.x, 0.0f);
    ASSERT_EQ(d.GarageInfo.size(), 1u);
    EXPECT_TRUE(d.GarageInfo[0].cars.empty());
    EXPECT_TRUE(d.ConveyorBeltInfo.empty());
    EXPECT_TRUE(d.GuestColor.empty());
}

TEST(LevelFile, RequiringLevelDataRefusesARootWithoutIt) {
    EXPECT_TRUE(LevelFile::Parse("{}", false));
    EXPECT_FALSE(LevelFile::Parse("{}", true));
    // An empty LevelData is enough: the flag asks for the member to be present, not for it to have
    // content.
    EXPECT_TRUE(LevelFile::Parse(R"({"LevelData":{}})", true));
}

TEST(LevelFile, WrittenFileReadsBackTheSameRecords) {
    LevelDataWrapper w;
    w.LevelData.GuestColor = {2, 0, 1};
    CarInfo car;
    car.carColor = 2;
    car.carSize = 1;
    car.carDirection = 5;
    car.carPosition.x = 5;
    car.carPosition.y = -10;
    // Written as a value of its own. Normalising (5, -10) would give about -0.894, so the
    // comparison below would notice if reading recomputed it instead of taking the stored -0.89.
    car.carPosition.normalized.y = -0.89f;
    w.LevelData.CarInfo = {car};
    GarageInfo garage;
    garage.direction = 6;
    garage.garagePosition = {1, 2, 3};
    // Vehicles nested in a garage or on a belt use the same CarInfo record as those in the lot.
    garage.cars = {car, car};
    w.LevelData.GarageInfo = {garage};
    ConveyorBeltInfo belt;
    belt.conveyorBeltPosition.y = -14.5f;
    belt.cars = {car};
    w.LevelData.ConveyorBeltInfo = {belt};

    auto back = LevelFile::Parse(LevelFile::Write(w));
    ASSERT_TRUE(back);
    const LevelData& d = back->LevelData;
    EXPECT_EQ(d.GuestColor, w.LevelData.GuestColor);
    ASSERT_EQ(d.CarInfo.size(), 1u);
    EXPECT_EQ(d.CarInfo[0].carSize, 1);
    EXPECT_EQ(d.CarInfo[0].carDirection, 5);
    EXPECT_FLOAT_EQ(d.CarInfo[0].carPosition.y, -10.0f);
    EXPECT_FLOAT_EQ(d.CarInfo[0].carPosition.normalized.y, -0.89f);
    ASSERT_EQ(d.GarageInfo.size(), 1u);
    EXPECT_EQ(d.GarageInfo[0].cars.size(), 2u);
    EXPECT_EQ(d.GarageInfo[0].direction, 6);
    EXPECT_FLOAT_EQ(d.GarageInfo[0].garagePosition.z, 3.0f);
    ASSERT_EQ(d.ConveyorBeltInfo.size(), 1u);
    EXPECT_FLOAT_EQ(d.ConveyorBeltInfo[0].conveyorBeltPosition.y, -14.5f);
}

TEST(JsonHelper, BareArraysRoundTripThroughTheWrapper) {
    const std::vector<int> numbers{3, 1, 4};
    const std::string text = JsonHelper::arrayToJson(numbers);
    // The exact text matters here: a bare array without spaces and without a wrapping object
    // around it.
    EXPECT_EQ(text, "[3,1,4]");
    EXPECT_EQ(JsonHelper::getJsonArray<int>(text), numbers);

    CarInfo car;
    car.carColor = 7;
    const auto cars = JsonHelper::getJsonArray<CarInfo>(JsonHelper::arrayToJson(std::vector<CarInfo>{car, car}));
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[1].carColor, 7);
}

TEST(JsonHelper, TextThatDoesNotMapGivesNoElements) {
    // One bad element discards the whole array: the valid 1 before it is not returned either.
    EXPECT_TRUE(JsonHelper::getJsonArray<int>("[1, \"two\"]").empty());
    EXPECT_TRUE(JsonHelper::getJsonArray<int>("not json").empty());
    EXPECT_TRUE(JsonHelper::getJsonArray<CarInfo>(R"([{"carColor": []}])").empty());
}

}  // namespace
}  // namespace level_file_test
