#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/handlers/GameCommands.h"
#include "client/net/handlers/LobbyCommands.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/GameParamsHeaderList.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace {

using namespace qlx;

// A lobby whose game set the game list handler fills.
class BenchLobby : public NullScreenPort {
 public:
  bool IsLobbyOpen() override { return true; }
  GameParamsHeaderList* LobbyGames() override { return &games; }
  GameParamsHeaderList games;
};

// A message of the id over the bytes, its body after the id as the dispatcher hands it on.
IntrusivePtr<DataGram> Message(int16_t id, const testpeer::Bytes& body) {
  auto payload = MakeIntrusive<MemoryFile>();
  payload->Write(&id, 2);
  payload->Write(body.data(), static_cast<int32_t>(body.size()));
  return DataGram::FromNetDatagram(payload);
}

void Rewind(const IntrusivePtr<DataGram>& message) { message->body->Seek(2, BaseFile::kSeekBegin); }

// A full game list of n games in the server's order (oldest first, every third started): the set is
// emptied and sorted anew into the lobby's order.
void BM_GameListFull(benchmark::State& state) {
  auto lobby = std::make_shared<BenchLobby>();
  ScreenPortRegistry::Set(lobby);
  testpeer::WireWriter writer;
  writer.U8(1).U16(static_cast<uint16_t>(state.range(0)));
  for (int64_t i = 0; i < state.range(0); ++i) {
    GameParamsHeader header;
    header.id = 1000 + i;
    header.options = i % 3 == 0 ? 1 : 0;
    header.title = "Creator" + std::to_string(i % 100);
    header.text = u"game " + WidenString(std::to_string(i));
    testpeer::WriteGameParamsHeader(writer, header);
    writer.U8(0);
  }
  const IntrusivePtr<DataGram> message = Message(402, writer.Get());
  for (auto _ : state) {
    Rewind(message);
    benchmark::DoNotOptimize(HandleGameList(message));
  }
  if (lobby->games.headers.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("games lost");
  state.SetComplexityN(state.range(0));
  ScreenPortRegistry::Set(nullptr);
}
BENCHMARK(BM_GameListFull)->Arg(100)->Arg(2000)->Complexity(benchmark::oNLogN);

// One tag update on a location list of n players: a lookup and a re-insert in the sorted set.
void BM_PlayerTagUpdate(benchmark::State& state) {
  Core::Instance().SetStorageFolder(Utf8ToWide(std::filesystem::temp_directory_path().string() + "/"));
  GameClient& client = GameClient::Instance();
  auto list = MakeIntrusive<PlayerTagSortedBlock>();
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = "Player" + std::to_string(i);
    tag->level = static_cast<uint8_t>(1 + i % 50);
    list->Insert(tag);
  }
  client.SetPlayerList(0, list);
  auto updated = MakeIntrusive<PlayerTag>();
  updated->nick = "Player" + std::to_string(state.range(0) / 2);
  updated->level = 25;
  testpeer::WireWriter writer;
  testpeer::WritePlayerTagSortedBlock(writer, {updated});
  const IntrusivePtr<DataGram> message = Message(202, writer.Get());
  for (auto _ : state) {
    Rewind(message);
    benchmark::DoNotOptimize(HandlePlayerTagUpdate(message));
  }
  if (list->Size() != static_cast<size_t>(state.range(0))) state.SkipWithError("tags lost");
  state.SetComplexityN(state.range(0));
  client.SetPlayerList(0, nullptr);
}
BENCHMARK(BM_PlayerTagUpdate)->Arg(1000)->Arg(10000)->Complexity(benchmark::oLogN);

}  // namespace
