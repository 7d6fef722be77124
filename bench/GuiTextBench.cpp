/*
 * Times three text and event paths of the GUI: replacing locale keys in a string, wrapping
 * marked-up chat text to a width, and emitting a signal to many receivers. The first two share a
 * lazily built static that sets the storage folder, loads the font and owns the locale manager.
 * The signal benchmark needs none of that and builds its own receivers. Inputs are prepared before
 * each loop, so only the call under test is timed.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/signal/has_slots.h"
#include "engine/gui/signal/signal1.h"
#include "engine/gui/text/WrapText.h"
#include "engine/scene/text/Font.h"

namespace {

using namespace qlx;

// The sample languages of data/language and the block font in slot 0; the configuration is saved
// into the temporary folder.
struct GuiTextBench {
  GuiTextBench() {
    Core::Instance().SetStorageFolder(Utf8ToWide(std::filesystem::temp_directory_path().string() + "/"));
    // Slot 0 is process-wide, so a font that is already there is kept.
    if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
    locale = std::make_unique<LocaleManager>();
  }
  std::unique_ptr<LocaleManager> locale;
};

GuiTextBench& Bench() {
  static GuiTextBench bench;
  return bench;
}

void BM_Substitute(benchmark::State& state) {
  const LocaleManager& locale = *Bench().locale;
  std::u16string text = u"Chat line: ";
  // With an argument of 0 no key is added, which gives the cost of scanning plain text as a
  // baseline for 1 and 8 keys.
  for (int64_t i = 0; i < state.range(0); ++i) text += u"$hierarchy.hint.door_opened, then ";
  text += u"the end of the line.";
  for (auto _ : state) benchmark::DoNotOptimize(locale.Substitute(text));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Substitute)->Arg(0)->Arg(1)->Arg(8);

// Chat lines with colour codes, a link and a line code, cut to the length.
std::u16string ChatText(size_t length) {
  const std::u16string line =
      u"#{!0xFFFF8000}Bob#{!}: hello there, how are you? #{:nick|Ann} said 3.14 \"quoted\" well-known... "
      u"#[!0x40000000]and a longer sentence to wrap around the width\n";
  std::u16string text;
  while (text.size() < length) text += line;
  // The cut ignores markup and word ends. One line is 156 characters, so a length of 80 stops
  // right after the quoted word, before the line code and the newline, while 400 holds two full
  // lines and 88 characters of a third.
  text.resize(length);
  return text;
}

void BM_WrapText(benchmark::State& state) {
  // Called only for its constructor's effect: the font must be loaded even when this benchmark is
  // the first or only one to run.
  Bench();
  const std::u16string text = ChatText(static_cast<size_t>(state.range(0)));
  std::u16string out;
  std::vector<std::u16string> lines;
  for (auto _ : state) benchmark::DoNotOptimize(WrapText(out, text, 300.0f, 0, 50, &lines));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WrapText)->Arg(80)->Arg(400)->Arg(4000);

class CountingReceiver : public sigslot::has_slots {
 public:
  void OnValue(int32_t value) { sum += value; }
  int64_t sum = 0;
};

void BM_SignalEmit(benchmark::State& state) {
  sigslot::signal1<int32_t> signal;
  // The signal keeps each receiver's address, so receivers live on the heap and stay put when the
  // vector grows. Declared after the signal, they are destroyed first and can still disconnect
  // from it.
  std::vector<std::unique_ptr<CountingReceiver>> receivers;
  for (int64_t i = 0; i < state.range(0); ++i) {
    receivers.push_back(std::make_unique<CountingReceiver>());
    signal.connect(receivers.back().get(), &CountingReceiver::OnValue);
  }
  for (auto _ : state) signal.emit(1);
  // Reading a sum keeps the slots' work observable; front() needs at least one receiver, so the
  // arguments must stay above 0.
  benchmark::DoNotOptimize(receivers.front()->sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SignalEmit)->Arg(1)->Arg(100);

}  // namespace
