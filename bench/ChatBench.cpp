#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "client/net/chat/ExpandMessageText.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/LocaleManager.h"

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

}  // namespace
