#include "engine/gui/widget/GUIList.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "tests/support/XmlText.h"

namespace gui_list_bench {
namespace {

using namespace qlx;

// Lists and grids on a screen of their own, headless: the block font in slots 0 and 1 and the sample
// style repository (the "scrollbar" style). No renderer is made, so the process's other benchmarks keep
// theirs.
struct ListBench {
  ListBench() {
    Core::Instance();
    SceneRepository::Instance();
    if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
    if (!Font::GetByIndex(1)) Font::Load(1, "/sample/font/block8x16.xml");
    GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false);
    screen = MakeIntrusive<GUIScreen>();
    screen->LoadDocument("bench.xml",
                         test::RootOfText("<screen><name>bench</name><rootcomponent><name>root</name>"
                                          "<event><name>create</name><node/></event>"
                                          "</rootcomponent></screen>"));
  }

  GUIComponent& Owner() const { return *screen->GetRoot(); }

  IntrusivePtr<GUIScreen> screen;
};

ListBench& Bench() {
  static ListBench bench;
  return bench;
}

// A chat-like list, 400 × 300 with lines of 20, holding the lines.
IntrusivePtr<GUIList> ListOfLines(int64_t count) {
  auto list = MakeIntrusive<GUIList>(Bench().Owner(),
                                     test::RootOfText(R"(<list name="bench" width="400" height="300" )"
                                                      R"(lineheight="20" align="left" selectable="1"/>)"));
  list->BeginUpdate();
  for (int64_t i = 0; i < count; ++i) list->AddLine(u"line " + Utf8ToWide(std::to_string(i)));
  list->EndUpdate();
  return list;
}

// One line appended to a list already holding N lines, the view kept at the end.
void BM_GuiListAddLine(benchmark::State& state) {
  const int64_t count = state.range(0);
  IntrusivePtr<GUIList> list = ListOfLines(count);
  int64_t added = 0;
  for (auto _ : state) {
    if (added % 256 == 0) {
      state.PauseTiming();
      list->Detach();
      list = ListOfLines(count);
      state.ResumeTiming();
    }
    list->AddLine(u"one more line of chat");
    ++added;
  }
  list->Detach();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GuiListAddLine)->Arg(100)->Arg(10000);

// One scroll step (and its relayout) over a list of N lines.
void BM_GuiListScroll(benchmark::State& state) {
  IntrusivePtr<GUIList> list = ListOfLines(state.range(0));
  const int32_t range = static_cast<int32_t>(list->GetContentHeight() - list->GetHeight());
  int32_t offset = 0;
  for (auto _ : state) {
    offset = (offset + 7) % range;
    list->SetScrollOffset(offset);
  }
  list->Detach();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GuiListScroll)->Arg(10000);

// One relayout of a list-mode grid of N rows of mixed heights, scrolled to the middle.
void BM_GuiGridLayout(benchmark::State& state) {
  auto grid = MakeIntrusive<GUIGrid>(Bench().Owner(), 400.0f, 300.0f);
  grid->BeginUpdate();
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto node = MakeIntrusive<SceneNode>();
    node->SetVisualProperties(VisualProperties(100.0f, 12.0f, -1.0f, -1.0f));
    auto item = MakeIntrusive<GUIGridItem>(node, u"row", i);
    item->SetHeight(i % 3 == 0 ? 24 : 0);
    grid->InsertItem(grid->GetItemCount(), item);
  }
  grid->EndUpdate();
  grid->SetScrollOffset(grid->GetItemsHeight(0, grid->GetItemCount() - 1) / 2.0f);
  for (auto _ : state) grid->UpdateLayout();
  grid->Detach();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GuiGridLayout)->Arg(100)->Arg(10000);

}  // namespace
}  // namespace gui_list_bench
