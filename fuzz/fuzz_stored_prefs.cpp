// libFuzzer target for stored preference values: the input is a list of rows
// (a key, a storage class, a value) written straight into a fresh
// preferences database, as another program or a damaged file could leave
// them; the store then opens it and the game reads its values. A crash, a
// sanitizer report, an escaped exception or a Level below 1 is a finding.
//
//   ./build-fuzz/bin/fuzz_stored_prefs -runs=4000 /tmp/prefs-corpus
//
// Row layout: one byte picks the key (a game key, or the next byte's count
// of bytes as the key's own text), one byte the storage class (integer, real,
// text, blob, null), then eight bytes of number or a counted run of bytes.

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/SystemData.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

constexpr const char* kKeys[] = {"Level", "Resource_Coin", "SoundOn", "MusicOn", "VibrationOn", "CountAppOpen",
                                 "ShowAd", "Resource_SortBooster", "Resource_ShuffleBooster", "Resource_VipBooster"};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Run() {
        const std::size_t n = std::min<std::size_t>(Byte(), size_ - at_);
        std::string text(reinterpret_cast<const char*>(data_) + at_, n);
        at_ += n;
        return text;
    }
    std::uint64_t Word() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
        return v;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void WriteRows(const std::filesystem::path& file, Reader& in) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &st, nullptr);
    for (int rows = 0; !in.Done() && rows < 64; ++rows) {
        const std::uint8_t pick = in.Byte();
        const std::string key = pick < std::size(kKeys) ? kKeys[pick] : in.Run();
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        switch (in.Byte() % 5) {
            case 0: sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(in.Word())); break;
            case 1: {
                const std::uint64_t bits = in.Word();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                sqlite3_bind_double(st, 2, d);
                break;
            }
            case 2: {
                const std::string text = in.Run();
                sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                const std::string blob = in.Run();
                sqlite3_bind_blob(st, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
                break;
            }
            default: sqlite3_bind_null(st, 2); break;
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        engine::Log::SetConsoleEnabled(false);
        // A memory-backed folder when there is one: the store syncs its file.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("curbside-fuzz-prefs-" + std::to_string(::getpid()));
    }();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    Reader in(data, size);
    WriteRows(dir / "prefs.db", in);

    if (engine::Prefs::Open(dir)) {
        if (SystemData::LevelToPlay() < 1) std::abort();
        SystemData::Level();
        SystemData::Coin();
        SystemData::SoundOn();
        SystemData::MusicOn();
        SystemData::VibrationOn();
        SystemData::CountAppOpen();
        SystemData::ShowAd();
        SystemData::CountSortBooster();
        SystemData::CountShuffleBooster();
        SystemData::CountVipBooster();
    }
    engine::Prefs::Close();
    return 0;
}
