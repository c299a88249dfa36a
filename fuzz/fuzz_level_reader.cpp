// libFuzzer target for the level reader: any bytes go through the level-file
// mapping and the level-object reader; whatever maps must write back to text
// that maps again to the same counts, and must survive the checker's layout
// pass. A crash, a sanitizer report or a failed round trip is a finding.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   mkdir -p /tmp/level-corpus
//   ./build-fuzz/bin/fuzz_level_reader -runs=5000 -max_total_time=50 /tmp/level-corpus assets/Jsons
//
// The first folder receives new inputs; the shipped levels seed the run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "level/LevelFile.h"
#include "level/LevelLayout.h"
#include "tools/LevelChecker.h"
#include "tools/LevelDesigner.h"
#include "tools/LevelModel.h"

namespace {

// The layout pass is quadratic in the number of objects; huge inputs only
// test the reader.
constexpr std::size_t kMaxCheckedObjects = 200;

std::size_t ObjectCount(const LevelData& d) {
    std::size_t n = d.CarInfo.size() + d.GarageInfo.size() + d.ConveyorBeltInfo.size();
    for (const auto& g : d.GarageInfo) n += g.cars.size();
    for (const auto& b : d.ConveyorBeltInfo) n += b.cars.size();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    static const LevelModel::Templates templates = LevelModel::Templates::Load();
    static const LevelLayout row = LevelDesigner::SlotRow(5, 2);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelLayout::Parse(text);
    LevelFile::Parse(text, /*requireLevelData=*/true);
    std::optional<LevelDataWrapper> file = LevelFile::Parse(text);
    if (!file) return 0;

    std::optional<LevelDataWrapper> again = LevelFile::Parse(LevelFile::Write(*file, -1));
    if (!again || ObjectCount(again->LevelData) != ObjectCount(file->LevelData) ||
        again->LevelData.GuestColor != file->LevelData.GuestColor)
        std::abort();

    if (ObjectCount(file->LevelData) <= kMaxCheckedObjects) {
        const LevelModel model = LevelModel::Build(*file, row, templates);
        LevelChecker::LayoutFaults(*file, row, model);
    }
    return 0;
}
