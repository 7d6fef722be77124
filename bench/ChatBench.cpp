#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "client/net/chat/ExpandMessageText.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MsgChannelData.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/scene/text/Font.h"

namespace {

using namespace qlx;

// The sample language, its configuration saved into the temporary folder.
void LoadChatBenchLanguage() {
  static const bool loaded = [] {
    Core::Instance().SetStorageFolder(Utf8ToWide(std::filesystem::temp_directory_path().string() + "/"));
    LocaleManager::Instance();
    return true;
  }();
  (void)loaded;
}

// A system message as the server phrases it: a template, a nick link, an area and a plain argument.
void BM_ExpandMessageText(benchmark::State& state) {
  LoadChatBenchLanguage();
  const std::u16string text = u"$hierarchy.test.two|#{:nick|abcd}|A~1|spare argument";
  for (auto _ : state) {
    std::u16string expanded = ExpandMessageText(text);
    benchmark::DoNotOptimize(expanded);
  }
}
BENCHMARK(BM_ExpandMessageText);

// A channel of that many chat lines (players' lines with nick links, every fifth a coloured system line)
// formatted again for a 380-pixel log in the block font: what showing a channel's tab costs.
void BM_RebuildText(benchmark::State& state) {
  LoadChatBenchLanguage();
  if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
  const auto time = static_cast<int64_t>(MakeFileTime(2024, 5, 1, 12, 30, 5));
  auto channel = MakeIntrusive<MsgChannelData>("$12", "", nullptr);
  for (int64_t i = 0; i < state.range(0); ++i) {
    const std::u16string number = WidenString(std::to_string(i));
    if (i % 5 == 4) {
      channel->messages.push_back(MakeIntrusive<MSGData>(
          "", "", u"#{!0xFFFF8000}notice " + number + u" for everyone in the area", time));
    } else {
      channel->messages.push_back(
          MakeIntrusive<MSGData>("Player" + std::to_string(i % 7), "",
                                 u"line " + number + u": anyone up for a quick game at the docks?", time));
    }
  }
  for (auto _ : state) {
    channel->RebuildText(380.0f, true);
    benchmark::DoNotOptimize(channel->text.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildText)->Arg(50)->Arg(500)->Arg(2000);

}  // namespace
