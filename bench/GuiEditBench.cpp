#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/tasks/Core.h"
#include "engine/core/window/InputSource.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "tests/support/XmlText.h"

namespace gui_edit_bench {
namespace {

using namespace qlx;

// Headless edit boxes: the block font in slot 0, the sample icons and colours. No renderer is made, so
// the process's other benchmarks keep theirs.
struct EditBench {
  EditBench() {
    Core::Instance();
    // The icons' nodes are read through the repository.
    SceneRepository::Instance();
    if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
    IconManager::Instance().Load("/-gui/icons.xml");
    ColorManager::Instance().Load("/-gui/colors.xml");
    ColorManager::Instance().SelectColorSet("default");
    owner = MakeIntrusive<GUIComponent>();
  }

  // A formatted multi-line box with icons, 600 × 400.
  IntrusivePtr<GUIEditBox> Box() const {
    return MakeIntrusive<GUIEditBox>(
        *owner, test::RootOfText(R"(<editbox name="bench" multiline="1" enableformat="1" enableicons="1" )"
                                 R"(width="600" height="400"/>)"));
  }

  IntrusivePtr<GUIComponent> owner;
};

EditBench& EditBoxes() {
  static EditBench bench;
  return bench;
}

// 80 characters of formatted text with a colour, a pen position and an icon.
std::u16string FormattedLine() {
  std::u16string line = u"#{!red}Bob#{!}: hello #{coin} there, how are you? #{^300}all fine here";
  while (line.size() < 80) line += u'x';
  return line;
}

IntrusivePtr<GUIEditBox> BoxOfLines(int64_t count) {
  IntrusivePtr<GUIEditBox> box = EditBoxes().Box();
  box->BeginUpdate();
  for (int64_t i = 0; i < count; ++i) box->AppendLine(FormattedLine(), true);
  box->EndUpdate();
  return box;
}

// One character typed at the caret in the middle of a formatted line, measured and recorded for undo.
void BM_EditBoxTypeChar(benchmark::State& state) {
  IntrusivePtr<GUIEditBox> box = BoxOfLines(state.range(0));
  const int32_t line = static_cast<int32_t>(state.range(0) / 2);
  int64_t typed = 0;
  for (auto _ : state) {
    if (typed % 64 == 0) {
      state.PauseTiming();
      box->SetSelection({30, line}, {30 + 64, line});
      box->DeleteSelection();
      box->SetCaret({30, line}, false);
      state.ResumeTiming();
    }
    box->InsertText(u"q", 0);
    ++typed;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditBoxTypeChar)->Arg(100)->Arg(5000);

// One formatted 80-character line with an icon appended to a box of N lines.
void BM_EditBoxAppendLine(benchmark::State& state) {
  IntrusivePtr<GUIEditBox> box = BoxOfLines(state.range(0));
  const std::u16string line = FormattedLine();
  int64_t appended = 0;
  for (auto _ : state) {
    if (++appended % 256 == 0) {
      state.PauseTiming();
      box = BoxOfLines(state.range(0));
      state.ResumeTiming();
    }
    box->AppendLine(line, true);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditBoxAppendLine)->Arg(100)->Arg(5000);

// A paste of 16 KiB of formatted text into an empty box.
void BM_EditBoxInsertText(benchmark::State& state) {
  std::u16string text;
  while (text.size() < 8192) text += FormattedLine() + u"\r\n";
  text.resize(8192);
  IntrusivePtr<GUIEditBox> box = EditBoxes().Box();
  for (auto _ : state) {
    state.PauseTiming();
    box->Clear();
    state.ResumeTiming();
    box->InsertText(text, 0);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_EditBoxInsertText);

// The export of 1000 formatted lines.
void BM_EditBoxGetText(benchmark::State& state) {
  IntrusivePtr<GUIEditBox> box = BoxOfLines(1000);
  if (box->GetText(false, true).find(u"#{coin}") == std::u16string::npos) {
    state.SkipWithError("the lines hold no icon");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    const std::u16string text = box->GetText(false, true);
    bytes = text.size() * sizeof(char16_t);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_EditBoxGetText);

// Input that only types: one character waits until the box takes it.
class TypingInput : public InputSource {
 public:
  void GetMousePosition(float& x, float& y) override {
    x = -10000.0f;
    y = -10000.0f;
  }
  int32_t GetMouseWheel() override { return 0; }
  bool IsLeftButtonDown() override { return false; }
  bool IsRightButtonDown() override { return false; }
  bool IsMiddleButtonDown() override { return false; }
  bool GetTouchPoint(int32_t&, int32_t&) override { return false; }
  int32_t GetPressedKey() override { return 0; }
  int32_t PopPressedKey() override { return 0; }
  char16_t GetTypedChar() override { return static_cast<char16_t>(std::exchange(typed, 0)); }
  bool IsKeyDown(int32_t) override { return false; }

  int32_t typed = 0;
};

// One character typed through the widget's per-frame work into the middle of a focused, formatted box
// of N lines on a screen: the line rebuilt, the caret and the scroll bars updated.
void BM_EditBoxTyping(benchmark::State& state) {
  EditBoxes();
  GUIEditBox::Register();
  const auto input = std::make_shared<TypingInput>();
  InputSourceRegistry::Set(input);
  GUIManager::Instance();
  auto screen = MakeIntrusive<GUIScreen>();
  screen->LoadDocument(
      "bench.xml",
      test::RootOfText(R"(<screen><name>bench</name><rootcomponent><name>root</name>)"
                       R"(<component><name>holder</name><editbox name="bench" multiline="1" )"
                       R"(enableformat="1" enableicons="1" width="600" height="400" hasfocus="1"/>)"
                       R"(</component></rootcomponent></screen>)"));
  auto box = DynamicPointerCast<GUIEditBox>(screen->FindBaseObject("bench", nullptr));
  if (!box || !box->HasFocus()) {
    state.SkipWithError("no focused box");
    return;
  }
  box->BeginUpdate();
  for (int64_t i = 0; i < state.range(0); ++i) box->AppendLine(FormattedLine(), true);
  box->EndUpdate();
  const int32_t line = static_cast<int32_t>(state.range(0) / 2);
  int64_t typed = 0;
  for (auto _ : state) {
    if (typed % 64 == 0) {
      state.PauseTiming();
      box->SetSelection({30, line}, {30 + 64, line});
      box->DeleteSelection();
      box->SetCaret({30, line}, false);
      state.ResumeTiming();
    }
    input->typed = u'q';
    box->Update();
    ++typed;
  }
  if (box->GetLines()[line]->GetChunkCount() < 31) state.SkipWithError("nothing was typed");
  state.SetItemsProcessed(state.iterations());
  InputSourceRegistry::Set(nullptr);
}
BENCHMARK(BM_EditBoxTyping)->Arg(100)->Arg(5000);

}  // namespace
}  // namespace gui_edit_bench
