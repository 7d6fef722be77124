/*
 * Computes what the game list and the game-type icons show as plain data, without touching a
 * widget. Rows are built from the game headers together with the player and ignore lists; icon
 * places and the chosen type follow from the set of offered types. Callers apply the results to
 * the screen.
 */
#include "client/lobby/LobbyGameList.h"

#include "client/lobby/LobbyRowTexts.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/GameParamsHeaderList.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"

namespace qlx {

namespace {

constexpr uint16_t kStartedGame = 0x0001;
// Combines the bits 0x80, 0x40 and 0x08; holding one of them is enough to pass the tests below.
constexpr uint16_t kGameListStaff = 0x00C8;
constexpr float kIconStep = 100.0f;

}  // namespace

std::vector<LobbyListRowData> BuildGameListRows(const GameParamsHeaderList& games,
                                                const GameListSource& source) {
  std::vector<LobbyListRowData> rows;
  rows.reserve(games.headers.size());
  bool separated = false;
  for (const IntrusivePtr<GameParamsHeader>& header : games.headers) {
    if (!header) continue;
    // The header's title is matched as a nick, here and in the creator lookup below.
    if (source.ignoreGameCreate && source.ignored != nullptr && source.ignored->FindByNick(header->title))
      continue;
    LobbyListRowData row;
    row.tag = header->id;
    GameListRowText(row.text, *header, source.area, source.players, source.viewerFlags);
    const bool started = (header->options & kStartedGame) != 0;
    if (started && !separated) {
      // Set even when the first started game is row 0, so a list that opens with a started game
      // gets no separator at all.
      separated = true;
      row.separator = !rows.empty();
    }
    const IntrusivePtr<PlayerTag> creator =
        source.players != nullptr ? source.players->FindByNick(header->title) : nullptr;
    if (creator) creator->BuildHint(row.hint);
    if (started) row.hint.insert(0, Localize(u"$hierarchy.Screen.NewGame.gamealreadystarted\n"));
    if ((source.viewerFlags & kGameListStaff) != 0)
      row.hint += u"\n#[*0]GameID: " + WidenString(std::to_string(header->id));
    rows.push_back(std::move(row));
  }
  return rows;
}

bool CanJoinGame(const GameParamsHeader* header, uint16_t viewerFlags) {
  if (header == nullptr) return false;
  return (header->options & kStartedGame) == 0 || (viewerFlags & kGameListStaff) != 0;
}

GameTypeIconLayout LayoutGameTypeIcons(const std::set<int64_t>& offered, int32_t chosen) {
  GameTypeIconLayout layout;
  layout.chosen = chosen;
  // Centres the icons on -122 at steps of 100: three offered types start at 50 - 150 - 122 = -222
  // and go on to -122 and -22.
  float x = 50.0f - 50.0f * static_cast<float>(offered.size()) - 122.0f;
  for (int32_t type = 0; type < kGameTypeCount; ++type) {
    const auto index = static_cast<size_t>(type);
    if (offered.count(type) == 0) continue;
    layout.visible[index] = true;
    layout.x[index] = x;
    x += kIconStep;
  }
  // The set is ordered, so the fallback is the smallest offered type: {2, 4} with 3 chosen gives
  // 2.
  if (!offered.empty() && offered.count(chosen) == 0) layout.chosen = static_cast<int32_t>(*offered.begin());
  return layout;
}

int32_t ShownGameType(const std::array<bool, kGameTypeCount>& visible, int32_t chosen) {
  if (chosen >= 0 && chosen < kGameTypeCount && visible[static_cast<size_t>(chosen)]) return chosen;
  int32_t shown = chosen;
  for (int32_t type = 0; type < kGameTypeCount; ++type) {
    // There is no break, so higher types overwrite lower ones: with 0 and 1 visible and 2 chosen,
    // the result is 1.
    if (visible[static_cast<size_t>(type)]) shown = type;
  }
  return shown;
}

}  // namespace qlx
