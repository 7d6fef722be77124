// Player tags: reading and updating the location's sorted block, and the nick line with the block font.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/window/GlApi.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/text/Font.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "tests/support/MemoryFileOf.h"

namespace {

using namespace qlx;

template <typename R, typename... A>
R GL_APIENTRY PlayersSilentEntry(A...) {
  if constexpr (!std::is_void_v<R>) return R{};
}

GLuint GL_APIENTRY PlayersOne() { return 1; }
GLuint GL_APIENTRY PlayersOneOf(GLenum) { return 1; }
void GL_APIENTRY PlayersSucceeds(GLuint, GLenum, GLint* value) { *value = 1; }

struct PlayersFillSilent {
  template <typename R, typename... A>
  void operator()(const char*, R(GL_APIENTRY*& entry)(A...)) const {
    entry = &PlayersSilentEntry<R, A...>;
  }
};

// The block font in slot 0 over a GL table that does nothing; run from the source root.
struct PlayersFontBench {
  PlayersFontBench() {
    Core::Instance();
    gl.ForEachEntry(PlayersFillSilent{});
    gl.CreateProgram = &PlayersOne;
    gl.CreateShader = &PlayersOneOf;
    gl.GetShaderiv = &PlayersSucceeds;
    gl.GetProgramiv = &PlayersSucceeds;
    renderer = std::make_unique<QuadRenderer>(
        gl, 778,
        [] {
          return WindowSize{800, 600};
        },
        [] {});
    renderer->SetSurfaceSource(
        [](const std::string& name) { return QlxEngine::Instance(true)->GetSurface(name).release(); });
    renderer->Start();
    Font::Load(0, "/sample/font/block8x16.xml");
  }
  GlApi gl;
  std::unique_ptr<QuadRenderer> renderer;
};

// Another benchmark may have loaded the font already.
void UsePlayersFont() {
  if (Font::GetByIndex(0)) return;
  static PlayersFontBench bench;
}

// n full tags: every fifth offline, every seventh a moderator, some in combat with a place text.
std::vector<uint8_t> SortedBlockBytes(int32_t n) {
  auto file = MakeIntrusive<MemoryFile>();
  BaseFile& out = *file;
  out << static_cast<uint16_t>(n);
  for (int32_t i = 0; i < n; ++i) {
    const bool combat = i % 3 == 1;
    out << ("player" + std::to_string(i * 7919 % 100000)) << static_cast<uint8_t>(1 + i % 50)
        << static_cast<int8_t>(i % 20) << static_cast<int16_t>(i % 4 == 0 ? 0 : 1 + i % 30);
    if (i % 4 != 0) out << static_cast<int8_t>(i % 8);
    out << static_cast<uint16_t>(0x8000 | (i % 7 == 0 ? 0x0008 : 0));
    out << static_cast<int8_t>(i % 11 == 0) << static_cast<uint8_t>(i % 5 == 0 ? 4 : (combat ? 1 : 0))
        << static_cast<uint8_t>(i % 249) << static_cast<int16_t>(combat ? 0 : -1);
    if (combat) out << std::u16string(u"Ridge of the north");
  }
  const uint8_t* data = file->GetData();
  return std::vector<uint8_t>(data, data + file->GetSize());
}

void BM_PlayerTagSortedBlockRead(benchmark::State& state) {
  const std::vector<uint8_t> bytes = SortedBlockBytes(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    PlayerTagSortedBlock block;
    benchmark::DoNotOptimize(block.Read(test::StreamOf(bytes)));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlayerTagSortedBlockRead)->Arg(1000);

// One player of a full location changes state: removed by nick and inserted again.
void BM_PlayerTagSortedBlockUpdate(benchmark::State& state) {
  PlayerTagSortedBlock block(test::StreamOf(SortedBlockBytes(1000)));
  std::vector<IntrusivePtr<PlayerTag>> moving;
  for (int32_t i = 0; i < 64; ++i) {
    auto tag = MakeIntrusive<PlayerTag>(*block.At(i * 15));
    tag->locationState = (tag->locationState + 1) % 5;
    moving.push_back(tag);
  }
  size_t next = 0;
  for (auto _ : state) {
    block.Update(moving[next]);
    next = (next + 1) % moving.size();
  }
}
BENCHMARK(BM_PlayerTagSortedBlockUpdate);

// The lobby's nick line: icons, colours and a nick shortened to 120 px.
void BM_BuildNickMarkup(benchmark::State& state) {
  UsePlayersFont();
  PlayerTag tag;
  tag.nick = "averyveryverylongnickname";
  tag.level = 42;
  tag.rankStage = 12;
  tag.clanId = 17;
  tag.flags = 0x8008;
  std::u16string out;
  for (auto _ : state) {
    tag.BuildNickMarkup(out, 0, 120.0f, 3, 0);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BuildNickMarkup);

}  // namespace
