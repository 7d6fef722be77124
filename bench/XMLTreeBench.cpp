// The XML tree loader against expat alone (empty handlers) on the same bytes, in interleaved pairs.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"

namespace {

// The five largest documents of the sample data.
const char* const kDocuments[] = {"data/font/sansbold20.xml", "data/font/sans14.xml",
                                  "data/prototype/mapobject/basic.xml", "data/sample/font/block8x16.xml",
                                  "data/-gui/panels.xml"};

std::string ReadText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The document without its XML declaration.
std::string Body(const std::string& text) {
  const size_t declaration = text.find("?>");
  return declaration == std::string::npos ? text : text.substr(declaration + 2);
}

// Index 0..4: one of the documents as it is; 5: all five bodies repeated under one root up to 5 MiB.
const std::string& Document(int64_t index) {
  static const std::vector<std::string> documents = [] {
    std::vector<std::string> all;
    std::string bodies;
    for (const char* path : kDocuments) {
      all.push_back(ReadText(path));
      bodies += Body(all.back());
    }
    std::string big = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<bench>\n";
    while (big.size() < 5 * 1024 * 1024) big += bodies;
    big += "</bench>\n";
    all.push_back(big);
    return all;
  }();
  return documents[static_cast<size_t>(index)];
}

void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL NoEnd(void*, const XML_Char*) {}
void XMLCALL NoText(void*, const XML_Char*, int) {}

void BM_XMLTreeVsExpat(benchmark::State& state) {
  const std::string& text = Document(state.range(0));
  auto file = qlx::MakeIntrusive<qlx::MemoryFile>(static_cast<int32_t>(text.size()));
  file->Write(text.data(), static_cast<int32_t>(text.size()));
  qlx::bench::RunPaired(
      state,
      [&] {
        file->Seek(0, qlx::BaseFile::kSeekBegin);
        return qlx::bench::TimeNs([&] {
          // Parse, build and destroy the tree.
          qlx::XMLLoader loader(file);
          benchmark::DoNotOptimize(loader.Execute(true, false).get());
        });
      },
      [&] {
        return qlx::bench::TimeNs([&] {
          XML_Parser parser = XML_ParserCreate(nullptr);
          XML_SetElementHandler(parser, &NoStart, &NoEnd);
          XML_SetCharacterDataHandler(parser, &NoText);
          benchmark::DoNotOptimize(XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE));
          XML_ParserFree(parser);
        });
      });
  state.counters["bytes"] = static_cast<double>(text.size());
}
// 0..4: the five largest sample documents; 5: the 5 MiB document.
BENCHMARK(BM_XMLTreeVsExpat)->DenseRange(0, 5);

}  // namespace
