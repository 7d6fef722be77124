// The clan-tag and player-top commands: reading the message and rebuilding what the lobby shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/handlers/ClanCommands.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/ClanRankItem.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/Player.h"
#include "game/model/PlayerTagBlock.h"
#include "tests/support/MemoryFileOf.h"

namespace {

// Appends the low size bytes of value, lowest first: 1000 in two bytes becomes E8 03. A size of 8
// is the limit, since a longer shift would exceed the 64-bit value.
void PutLe(std::vector<uint8_t>& bytes, uint64_t value, int32_t size) {
  for (int32_t i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A clan top of clans 1 .. count, every column ranked in reverse and valued above 0.
qlx::IntrusivePtr<qlx::ClanTop> ClanTopOf(int32_t count) {
  auto top = qlx::MakeIntrusive<qlx::ClanTop>();
  for (int32_t clan = 1; clan <= count; ++clan) {
    auto item = qlx::MakeIntrusive<qlx::ClanRankItem>();
    item->clanId = static_cast<uint16_t>(clan);
    for (int32_t column = 0; column < qlx::kClanTopTables; ++column) {
      // With 1000 clans, clan 1 gets 999 and clan 1000 gets 0, so the places are distinct and run
      // against the order of the ids.
      item->shortValues[column] = static_cast<uint16_t>(count - clan);
      item->values[column] = clan;
    }
    top->items[item->clanId] = item;
  }
  return top;
}

// Command 119 kind 0 with tags of clans 1 .. count named "Clan<n>".
std::vector<uint8_t> ClanTagsBody(int32_t count) {
  std::vector<uint8_t> bytes = {0x00};
  PutLe(bytes, static_cast<uint64_t>(count), 2);
  for (int32_t clan = 1; clan <= count; ++clan) {
    const std::string name = "Clan" + std::to_string(clan);
    // One record is the id, a zero byte, the name's length and its bytes without a terminator.
    // Clan 7 takes 10 bytes: 07 00, 00, 05 00, then "Clan7".
    PutLe(bytes, static_cast<uint64_t>(clan), 2);
    PutLe(bytes, 0, 1);
    PutLe(bytes, name.size(), 2);
    bytes.insert(bytes.end(), name.begin(), name.end());
  }
  return bytes;
}

void BM_HandleClanTags(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  qlx::GameClient& client = qlx::GameClient::Instance();
  // The clan top has to be in the client before the message is handled, because the check after
  // the loop expects a ranking that covers all its clans.
  client.SetClanTop(ClanTopOf(count));
  const auto message = qlx::MakeIntrusive<qlx::DataGram>(119, qlx::test::FileOf(ClanTagsBody(count)));
  for (auto _ : state) {
    // Handling the message reads through its body, so each iteration goes back to the start. The
    // id 119 was given to the DataGram separately, so the body begins at offset 0 with the kind
    // byte.
    message->body->Seek(0, qlx::BaseFile::kSeekBegin);
    benchmark::DoNotOptimize(qlx::HandleClanTags(message));
  }
  const qlx::IntrusivePtr<qlx::ClanTagBlock> ranking = client.GetClanRanking(0);
  if (!ranking || ranking->tags.size() != static_cast<size_t>(count))
    state.SkipWithError("rankings not built");
  // GameClient is a singleton shared with the other benchmarks, so its state is reset, but only
  // after the ranking has been checked.
  client.ResetPlayerState();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_HandleClanTags)->Arg(1000)->Arg(10000);

// Command 124: 100 full-form players "Player<n>", five tables naming all of them, own places past 100.
std::vector<uint8_t> PlayerTopBody() {
  constexpr int32_t kPlayers = 100;
  std::vector<uint8_t> bytes;
  PutLe(bytes, 133000000000000000, 8);
  PutLe(bytes, 0, 1);  // full form
  PutLe(bytes, kPlayers, 2);
  for (int32_t n = 0; n < kPlayers; ++n) {
    const std::string nick = "Player" + std::to_string(n);
    // A record is 13 bytes plus the nick, so "Player7" takes 20. The widths and order of these
    // writes form the message layout; one wrong size would shift everything after it.
    PutLe(bytes, nick.size(), 2);
    bytes.insert(bytes.end(), nick.begin(), nick.end());
    PutLe(bytes, 10, 1);      // level
    PutLe(bytes, 1, 1);       // rank stage
    PutLe(bytes, 0, 2);       // clan
    PutLe(bytes, 0, 2);       // flags
    PutLe(bytes, 0, 1);       // away
    PutLe(bytes, 0, 1);       // state
    PutLe(bytes, 0, 1);       // country
    PutLe(bytes, 0xFFFF, 2);  // no place
  }
  for (int32_t table = 0; table < 5; ++table) {
    PutLe(bytes, kPlayers, 2);
    for (int32_t n = 0; n < kPlayers; ++n) {
      // Tables refer to players by their index in the list above, so nicks are sent just once.
      // Only the first two tables add a four-byte value, falling from 1000 to 901; they take 602
      // bytes each, the other three 202.
      PutLe(bytes, static_cast<uint64_t>(n), 2);
      if (table < 2) PutLe(bytes, static_cast<uint64_t>(1000 - n), 4);
    }
  }
  bytes.insert(bytes.end(), 20, 0x01);  // ten pairs
  for (int32_t i = 0; i < 5; ++i) {
    // One place and value for each of the five tables; 150 lies beyond the 100 listed players.
    PutLe(bytes, 150, 2);
    PutLe(bytes, 7, 4);
  }
  return bytes;
}

void BM_HandlePlayerTop(benchmark::State& state) {
  qlx::GameClient& client = qlx::GameClient::Instance();
  // The signed-in player's nick matches none of Player0 .. Player99, so the own row cannot
  // coincide with a listed one.
  client.SetPlayer(qlx::MakeIntrusive<qlx::Player>(0, "Owner1"));
  const auto message = qlx::MakeIntrusive<qlx::DataGram>(124, qlx::test::FileOf(PlayerTopBody()));
  for (auto _ : state) {
    message->body->Seek(0, qlx::BaseFile::kSeekBegin);
    benchmark::DoNotOptimize(qlx::HandlePlayerTop(message));
  }
  const qlx::IntrusivePtr<qlx::PlayerTagBlock> list = client.GetPlayerRanking(4);
  // 101 is the 100 listed players and one more row for the own player.
  if (!list || list->tags.Size() != 101) state.SkipWithError("player top not built");
  client.ResetPlayerState();
  state.SetItemsProcessed(state.iterations() * 5 * 100);
}
BENCHMARK(BM_HandlePlayerTop);

}  // namespace
