/*
 * Keeps the rated flag and each level's play count under fixed preference keys, defaulting to
 * false and zero.
 */
#include "data/GameData.h"

#include <fmt/format.h>

#include "engine/Prefs.h"

namespace {

constexpr const char* kRate = "Rate";

// Level 12 uses CountPlayLevel followed by 12, for reading and writing alike.
std::string CountPlayLevelKey(int level) { return fmt::format("{}{}", GameData::CountPlayLevel, level); }

}  // namespace

bool GameData::Rate() { return GetBool(kRate, false); }
void GameData::SetRate(bool rated) { SetBool(kRate, rated); }

int GameData::GetCountPlayLevel(int level) { return engine::Prefs::GetInt(CountPlayLevelKey(level), 0); }
void GameData::SetCountPlayLevel(int level, int count) { engine::Prefs::SetInt(CountPlayLevelKey(level), count); }
