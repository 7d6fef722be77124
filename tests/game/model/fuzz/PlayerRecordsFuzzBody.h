#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/Player.h"
#include "game/model/PlayerLockList.h"
#include "game/model/PlayerOutfit.h"
#include "game/model/PlayerRequest.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/PlayerTop.h"
#include "game/model/PrizeNotify.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::fuzz {

// Which readers accepted the input, and what the texts of the tags read did.
struct PlayerRecordsResult {
  bool player = false;
  bool briefTag = false;
  bool fullTag = false;
  bool tagBlock = false;
  bool sortedBlock = false;
  bool locks = false;
  bool outfit = false;
  bool top = false;
  bool request = false;
  bool prize = false;
  int32_t tagsShown = 0;   // tags whose nick markup, link and hint were built
  int32_t strayLinks = 0;  // links in a markup or hint, or a nick link that was not exactly one link
};

// Lays out a text and answers how many links it asked for; empty when no layout is possible.
using LinkCounter = std::function<int32_t(const std::u16string&)>;

// Builds a tag's texts; with a counter, checks that only the nick link is a link.
inline void ShowPlayerTag(const PlayerTag& tag, const LinkCounter& linksOf, PlayerRecordsResult& result) {
  ++result.tagsShown;
  std::u16string markup;
  std::u16string link;
  std::u16string hint;
  tag.BuildNickLink(link, true);
  tag.BuildHint(hint);
  if (linksOf && (linksOf(link) != 1 || linksOf(hint) != 0)) ++result.strayLinks;
  for (int32_t iconMode = -1; iconMode <= 6; ++iconMode) {
    tag.BuildNickMarkup(markup, 0, iconMode < 3 ? 0.0f : 120.0f, iconMode < 0 ? 0 : iconMode % 5, iconMode);
    if (linksOf && linksOf(markup) != 0) ++result.strayLinks;
  }
}

// Reads the player, tag, lock, outfit, top, request and prize records, each from the start of the input;
// every tag read builds its nick markup, link and hint.
inline PlayerRecordsResult ReadPlayerRecords(const uint8_t* data, size_t size,
                                             const LinkCounter& linksOf = {}) {
  PlayerRecordsResult result;
  auto player = MakeIntrusive<Player>();
  result.player = player->Read(test::StreamOf(data, size));
  if (result.player) {
    player->GetRankStage();
    ShowPlayerTag(PlayerTag(player, static_cast<int32_t>(size % 6)), linksOf, result);
  }
  for (bool brief : {true, false}) {
    PlayerTag tag;
    const bool read = tag.Read(test::StreamOf(data, size), brief);
    (brief ? result.briefTag : result.fullTag) = read;
    if (read) ShowPlayerTag(tag, linksOf, result);
  }
  auto block = MakeIntrusive<PlayerTagBlock>();
  result.tagBlock = block->Read(test::StreamOf(data, size));
  if (result.tagBlock) {
    for (const auto& tag : block->tags.items) ShowPlayerTag(*tag, linksOf, result);
    if (!block->tags.Empty()) block->FindByNick(block->tags.At(0)->nick);
  }
  auto sorted = MakeIntrusive<PlayerTagSortedBlock>();
  sorted->SetSortMode(static_cast<int32_t>(size % 3));
  result.sortedBlock = sorted->Read(test::StreamOf(data, size));
  if (result.sortedBlock) {
    for (const auto& tag : sorted->GetTags()) ShowPlayerTag(*tag, linksOf, result);
    sorted->FindClanLeader();
    sorted->SetSortMode(1 - sorted->GetSortMode());
    if (sorted->Size() > 0) sorted->Update(sorted->At(0));
  }
  PlayerLockList locks;
  result.locks = locks.Read(test::StreamOf(data, size));
  if (result.locks) locks.SumAmounts();
  auto outfit = MakeIntrusive<PlayerOutfit>();
  result.outfit = outfit->Read(test::StreamOf(data, size));
  auto top = MakeIntrusive<PlayerTop>();
  result.top = top->Read(test::StreamOf(data, size));
  if (result.top) {
    for (const auto& table : top->tables) {
      for (const auto& entry : table) {
        const IntrusivePtr<PlayerTag> tag = top->players->tags.At(entry.index);
        if (tag) ShowPlayerTag(*tag, linksOf, result);
      }
    }
  }
  auto request = MakeIntrusive<PlayerRequest>(0, 0, 0, 0);
  result.request = request->Read(test::StreamOf(data, size));
  if (result.request) request->IsExpired();
  auto prize = MakeIntrusive<PrizeNotify>(-1, 0, 0);
  result.prize = prize->Read(test::StreamOf(data, size));
  if (result.prize) PrizeSourceName(prize->source);
  return result;
}

}  // namespace qlx::fuzz
