#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

class BaseFile;

inline constexpr int32_t kClanFeatureCount = 20;

// Feature names in index order: icon names, key suffixes and "clanbonus" prize names.
inline constexpr std::array<std::string_view, kClanFeatureCount> ClanFeatureNames = {
    "b_lockout",        "b_reshuffle", "b_intolerance",   "b_bleeding",     "b_enclave",
    "b_satellite",      "b_teleport",  "b_concentration", "b_stunrecovery", "b_blindrecovery",
    "b_poisonrecovery", "b_vampirism", "b_retaliation",   "b_gainaction",   "b_gainmovement",
    "b_armadillo",      "b_marauder",  "b_nakedtruth",    "b_nobility",     "b_extramembers"};

// Which features the battle collects (2, then 1); kind 1 carries the apply button.
inline constexpr std::array<int32_t, kClanFeatureCount> ClanFeatureKinds = {1, 0, 0, 1, 1, 2, 2, 2, 2, 2,
                                                                            2, 2, 2, 2, 2, 1, 2, 1, 0, 0};

inline constexpr std::array<int8_t, kClanFeatureCount> ClanFeatureLevelCaps = {
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 1, 1, 1, 10, 10, 10, 14};

// The twenty bonus features of a clan, each a (level, max) pair. Levels −2 and −1 are marks, not levels.
// Indices outside 0..19 give the neutral answers (0, empty).
class ClanFeatures {
 public:
  static constexpr int8_t kMarkDiscard = -2;
  static constexpr int8_t kMarkApply = -1;

  struct Pair {
    int8_t level = 0;
    int8_t max = 0;
    bool operator==(const Pair&) const = default;
  };

  // 20 × (max, level). False (this unchanged) on a truncated record or a failed stream.
  bool Read(BaseFile& stream);
  void Write(BaseFile& stream) const;

  // Some feature but the last has a level below min(max, cap, power).
  bool CanUpgradeAny(int8_t power) const;
  int16_t GetBattleValue(int32_t index) const;
  std::u16string GetEffectText(int32_t index) const;
  // Appends, in index order, every feature of the kind whose level is not 0 (marks count).
  void CollectActive(int32_t kind, std::vector<int16_t>& out) const;
  std::u16string BuildHint(int32_t index) const;
  std::u16string BuildButtonText(int32_t index, bool large) const;

  std::array<Pair, kClanFeatureCount> pairs{};

  bool operator==(const ClanFeatures&) const = default;
};

int8_t ClanFeatureLevelCap(int32_t index);
// 0 unless the kind is 2; then 2 for features 6 and 11, else 1.
int32_t ClanFeatureActivationKind(int32_t index);
std::u16string ClanFeatureIconMarkup(int32_t index, bool large);
std::u16string ClanFeatureTitle(int32_t index, bool coloured);
// The exact name's index, else −1.
int32_t ClanFeatureIndexByName(std::string_view name);

}  // namespace qlx
