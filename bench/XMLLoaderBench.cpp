#include "engine/core/xml/XMLLoader.h"

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/files/MemoryFile.h"
#include "engine/core/xml/XMLElement.h"

namespace {

// One document whose bulk is a single token of the given kind and size; bytes per second compare the kinds,
// and the sizes show the time grows linearly with the token.
std::string Document(int64_t kind, int64_t megabytes) {
  const std::string bulk(static_cast<size_t>(megabytes) << 20, 'x');
  switch (kind) {
    case 0:
      return "<root><a>" + bulk + "</a></root>";
    case 1:
      return "<root><a v=\"" + bulk + "\"/></root>";
    default:
      return "<root><!--" + bulk + "--><a/></root>";
  }
}

// Loads the document from memory, as every resource is loaded; arguments: kind (0 text, 1 attribute,
// 2 comment) and megabytes.
void BM_XMLLoadBigToken(benchmark::State& state) {
  const std::string text = Document(state.range(0), state.range(1));
  for (auto _ : state) {
    auto file = qlx::MakeIntrusive<qlx::MemoryFile>(static_cast<int32_t>(text.size()));
    file->Write(text.data(), static_cast<int32_t>(text.size()));
    file->Seek(0, qlx::BaseFile::kSeekBegin);
    qlx::XMLLoader loader(qlx::IntrusivePtr<qlx::BaseFile>(file.get()));
    auto root = loader.Execute(true, false);
    if (!root) state.SkipWithError("the document did not parse");
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.SetLabel(state.range(0) == 0 ? "plain text" : state.range(0) == 1 ? "attribute" : "comment");
}
BENCHMARK(BM_XMLLoadBigToken)->ArgsProduct({{0, 1, 2}, {8, 32}})->Unit(benchmark::kMillisecond);

}  // namespace
