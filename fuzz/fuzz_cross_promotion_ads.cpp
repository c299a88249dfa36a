// libFuzzer target for the house-advert list: any bytes are read as a
// downloaded list and then as the disk copy a failed download falls back on
// (written to a scratch data folder and served to a request). A crash, a
// sanitizer report or an escaped exception is a finding; so is a list the
// reader accepts that the disk copy does not serve the same way.
//
//   ./build-fuzz/bin/fuzz_cross_promotion_ads -runs=4000 fuzz/cross_promotion_seeds

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <unistd.h>

#include "engine/Device.h"
#include "engine/Log.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/crosspromotion/CrossPromotionAdManager.h"
#include "kit/crosspromotion/QVNAdList.h"

using QuorvaneFoundation::CrossPromotion::CrossPromotionAdManager;
using QuorvaneFoundation::CrossPromotion::QVNAd;
using QuorvaneFoundation::CrossPromotion::QVNAdList;

namespace {
struct Served {
    int count = 0;
    void OnAd(const QVNAd&) { ++count; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        engine::Log::SetConsoleEnabled(false);
        auto dir = std::filesystem::temp_directory_path() / ("fuzz-cross-promotion-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Device::Mutable().persistentDataPath = dir;
        // No service address: every load is a failed download read from the copy.
        QuorvaneFoundation::Config::QuorvaneAppSettingsLoader::AppSettings().crossPromotionBaseUrl.clear();
        return dir;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = QVNAdList::Parse(text);

    std::ofstream(folder / CrossPromotionAdManager::CACHE_FILE_NAME, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    CrossPromotionAdManager::ResetInstance();
    CrossPromotionAdManager& manager = CrossPromotionAdManager::Instance();
    Served served;
    manager.RequestAd({&served, &Served::OnAd});
    if (manager.IsLoading()) std::abort();
    const bool servedOne = served.count == 1;
    if (parsed.has_value() != manager.Ads().has_value() || servedOne != (parsed && !parsed->empty())) std::abort();
    if (parsed && !parsed->empty()) (void)manager.GetContextTrackingUrl(parsed->front(), "fuzz");
    return 0;
}
