#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/PairedRatio.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/window/GlApi.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/text/WrapText.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/StripMarkup.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"

namespace {

using namespace qlx;

template <typename R, typename... A>
R GL_APIENTRY SilentEntry(A...) {
  if constexpr (!std::is_void_v<R>) return R{};
}

// Every name is 1 and every status query succeeds.
GLuint GL_APIENTRY One() { return 1; }
GLuint GL_APIENTRY OneOf(GLenum) { return 1; }
void GL_APIENTRY Succeeds(GLuint, GLenum, GLint* value) { *value = 1; }

struct FillSilent {
  template <typename R, typename... A>
  void operator()(const char*, R(GL_APIENTRY*& entry)(A...)) const {
    entry = &SilentEntry<R, A...>;
  }
};

// Headless text: a renderer over a GL table that does nothing (textures decode, nothing draws), the
// block font in slot 0, the sample icons and colours, and a link factory that hands out one object.
struct TextBench {
  TextBench() {
    Core::Instance();
    gl.ForEachEntry(FillSilent{});
    gl.CreateProgram = &One;
    gl.CreateShader = &OneOf;
    gl.GetShaderiv = &Succeeds;
    gl.GetProgramiv = &Succeeds;
    renderer = std::make_unique<QuadRenderer>(
        gl, 777,
        [] {
          return WindowSize{800, 600};
        },
        [] {});
    renderer->SetSurfaceSource(
        [](const std::string& name) { return QlxEngine::Instance(true)->GetSurface(name).release(); });
    renderer->Start();
    Font::Load(0, "/sample/font/block8x16.xml");
    IconManager::Instance().Load("/-gui/icons.xml");
    ColorManager::Instance().Load("/-gui/colors.xml");
    auto node = MakeIntrusive<SceneNode>();
    node->SetVisualProperties(VisualProperties(40.0f, 12.0f, -1.0f, -1.0f));
    link = MakeIntrusive<TextObject>(node, u"link", true, Vector2f());
    RichTextSettings::SetLinkFactory([this](const TextStyle&) { return link; });
  }
  GlApi gl;
  std::unique_ptr<QuadRenderer> renderer;
  IntrusivePtr<TextObject> link;
};

TextBench& Bench() {
  static TextBench bench;
  return bench;
}

// Chat lines with colour codes, icons, a link and line codes, cut to the length.
std::u16string ChatText(size_t length) {
  const std::u16string line =
      u"#[!0x40000000]#{:nick|Bob}: #{!red}hello#{!} there #{coin} and #{star|24} "
      u"#{!0xFF00FF00!0xFF0000FF}grad#{!}\n"
      u"#[*2]#{~-1}right aligned#{~} with #{^^0.5}tab\n";
  std::u16string text;
  while (text.size() < length) text += line;
  text.resize(length);
  return text;
}

void SetRate(benchmark::State& state, size_t characters) {
  state.counters["chars_per_second"] = benchmark::Counter(
      static_cast<double>(characters) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BuildRichText(benchmark::State& state) {
  Bench();
  const std::u16string text = ChatText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto parent = MakeIntrusive<SceneNode>();
    benchmark::DoNotOptimize(BuildRichText(text, parent, 0, 0xFFFFFFFFu, 0, 0xFF000000u));
  }
  SetRate(state, text.size());
}
BENCHMARK(BM_BuildRichText)->Arg(64)->Arg(1024)->Arg(16384);

// The per-character cost of one long text against that of 1 K texts: one build of the long text paired
// with (length / 1024) builds of the 1 K text, interleaved; the ratio is the long text's cost per character
// over the short one's.
void BM_BuildRichTextVs1K(benchmark::State& state) {
  Bench();
  const std::u16string text = ChatText(static_cast<size_t>(state.range(0)));
  const std::u16string shortText = ChatText(1024);
  const size_t repeats = text.size() / shortText.size();
  qlx::bench::RunPaired(
      state,
      [&] {
        return qlx::bench::TimeNs([&] {
          auto parent = MakeIntrusive<SceneNode>();
          benchmark::DoNotOptimize(BuildRichText(text, parent, 0, 0xFFFFFFFFu, 0, 0xFF000000u));
        });
      },
      [&] {
        return qlx::bench::TimeNs([&] {
          for (size_t i = 0; i < repeats; ++i) {
            auto parent = MakeIntrusive<SceneNode>();
            benchmark::DoNotOptimize(BuildRichText(shortText, parent, 0, 0xFFFFFFFFu, 0, 0xFF000000u));
          }
        });
      });
}
BENCHMARK(BM_BuildRichTextVs1K)->Arg(2048)->Arg(4096)->Arg(16384);

void BM_BuildTextLine(benchmark::State& state) {
  Bench();
  const std::u16string text(static_cast<size_t>(state.range(0)), u'x');
  IntrusivePtr<Font> font = Font::GetByIndex(0);
  for (auto _ : state) {
    auto line = MakeIntrusive<SceneNode>();
    benchmark::DoNotOptimize(font->BuildTextLine(text, line, 0xFFFFFFFFu, -1, 0, true));
  }
  SetRate(state, text.size());
}
BENCHMARK(BM_BuildTextLine)->Arg(64)->Arg(1024);

// A chat line of tab stops behind the pen that land in gaps: one glyph laid at 16 over and over, each
// time followed by three stops back to the free room left of it. 24 characters a glyph.
std::u16string BackStopLine(size_t length) {
  std::u16string text;
  while (text.size() + 24 <= length) text += u"#{^16}a#{^12}#{^10}#{^0}";
  return text;
}

// The same line with each stop made the relative move to the same place.
std::u16string RelativeMoveLine(size_t glyphs) {
  std::u16string text;
  for (size_t i = 0; i < glyphs; ++i) text += u"#{*16}a#{<-12}#{<-2}#{<-10}";
  return text;
}

// The line of back stops (ours_us) against the same line with relative moves (ref_us), each wrapped
// at 400 px as a chat line is: all of it stays one line, and every token is measured with its line.
void BM_WrapBackStopsVsMoves(benchmark::State& state) {
  Bench();
  const std::u16string stops = BackStopLine(static_cast<size_t>(state.range(0)));
  const std::u16string moves = RelativeMoveLine(stops.size() / 24);
  std::u16string out;
  std::vector<std::u16string> lines;
  const auto wrap = [&](const std::u16string& text) {
    return qlx::bench::TimeNs([&] { benchmark::DoNotOptimize(WrapText(out, text, 400.0f, 0, 0, &lines)); });
  };
  qlx::bench::RunPaired(
      state, [&] { return wrap(stops); }, [&] { return wrap(moves); });
  if (lines.size() != 1) state.SkipWithError("the line wrapped");
}
BENCHMARK(BM_WrapBackStopsVsMoves)
    ->Arg(3000)
    ->Arg(6000)
    ->Arg(12000)
    ->Arg(24000)
    ->Unit(benchmark::kMillisecond);

// The line of back stops centred (alignment 0) or right-aligned (2) (ours_us) against the same line
// left-aligned (ref_us), each wrapped at 400 px: alignment only moves the laid line, so the ratio stays
// near 1.
void BM_WrapAlignedVsLeftBackStops(benchmark::State& state) {
  Bench();
  const std::u16string left = BackStopLine(static_cast<size_t>(state.range(0)));
  const std::u16string aligned =
      u"#[*" + std::u16string(1, static_cast<char16_t>(u'0' + state.range(1))) + u"]" + left;
  std::u16string out;
  std::vector<std::u16string> lines;
  const auto wrap = [&](const std::u16string& text) {
    return qlx::bench::TimeNs([&] { benchmark::DoNotOptimize(WrapText(out, text, 400.0f, 0, 0, &lines)); });
  };
  qlx::bench::RunPaired(
      state, [&] { return wrap(aligned); }, [&] { return wrap(left); });
  if (lines.size() != 1) state.SkipWithError("the line wrapped");
}
BENCHMARK(BM_WrapAlignedVsLeftBackStops)
    ->Args({3000, 0})
    ->Args({3000, 2})
    ->Args({24000, 0})
    ->Args({24000, 2})
    ->Unit(benchmark::kMillisecond);

// The same two lines laid out once each, without wrapping.
void BM_BuildBackStopsVsMoves(benchmark::State& state) {
  Bench();
  const std::u16string stops = BackStopLine(static_cast<size_t>(state.range(0)));
  const std::u16string moves = RelativeMoveLine(stops.size() / 24);
  const auto build = [](const std::u16string& text) {
    return qlx::bench::TimeNs([&] {
      auto parent = MakeIntrusive<SceneNode>();
      benchmark::DoNotOptimize(BuildRichText(text, parent, 0, 0xFFFFFFFFu, -1, 0xFF000000u));
    });
  };
  qlx::bench::RunPaired(
      state, [&] { return build(stops); }, [&] { return build(moves); });
}
BENCHMARK(BM_BuildBackStopsVsMoves)->Arg(3000)->Arg(24000);

void BM_StripMarkup(benchmark::State& state) {
  const std::u16string text = ChatText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(StripMarkup(text, kStripAll));
  SetRate(state, text.size());
}
BENCHMARK(BM_StripMarkup)->Arg(1024)->Arg(16384);

void BM_StripLinkMarkup(benchmark::State& state) {
  const std::u16string text = ChatText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(StripLinkMarkup(text));
  SetRate(state, text.size());
}
BENCHMARK(BM_StripLinkMarkup)->Arg(1024)->Arg(16384);

}  // namespace
