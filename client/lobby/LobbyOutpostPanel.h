#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qlx {

class BlockpostInfo;
class BlockpostSettings;
class ClanDiplomacyTagBlock;
class ClanTagBlock;
class LocationScreen;

// The own player as the outpost page sees it.
struct OutpostViewer {
  int16_t clanId = 0;
  int8_t clanRole = 0;
  int16_t level = 0;
  uint16_t flags = 0;
  std::string nick;
};

// What the outpost page reads besides the outpost state.
struct OutpostContext {
  const BlockpostSettings* settings = nullptr;
  const ClanTagBlock* tags = nullptr;
  const ClanDiplomacyTagBlock* diplomacy = nullptr;
  OutpostViewer viewer;
  // Seconds from the server's time of day to the start, 0..86399.
  int32_t secondsToStart = 0;
  // The local file time now.
  int64_t localNow = 0;
};

// One row of the registered clans' grid.
struct OutpostClanRow {
  std::u16string text;
  uint16_t clanId = 0;
};

// The outpost page's content.
struct OutpostPanelView {
  bool enterGameVisible = false;
  bool enterGameEnabled = false;
  // The registration message's language key; empty when none applies.
  std::u16string registrationKey;
  bool canRegister = false;
  std::vector<OutpostClanRow> clanRows;
  std::u16string info;
  bool helperVisible = false;
  std::array<std::u16string, 2> helpCaptions;
  std::array<int64_t, 2> helpTags{0, 1};
  std::array<bool, 2> helpVisible{};
  // The location player list shows the helpers' sides: rebuilt while no battle runs.
  bool rebuildPlayers = false;
};

// The relation of the own clan to the clan (0 for none or no clan).
int32_t OutpostRelation(const ClanDiplomacyTagBlock* diplomacy, uint16_t clanId);
// The registration message, the first that applies; empty when none does.
std::u16string OutpostRegistrationKey(const BlockpostInfo& outpost, const OutpostContext& context);
OutpostPanelView BuildOutpostPanel(const BlockpostInfo& outpost, const OutpostContext& context);

// The outpost page of an outpost area.
class LobbyOutpostPanel {
 public:
  explicit LobbyOutpostPanel(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds the page from the game client's outpost state.
  void UpdateBlockpostPanel();

 private:
  LocationScreen& screen_;
};

}  // namespace qlx
