/*
 * Feeds the sample node files to the fuzz body, first whole and then cut short or with bytes
 * overwritten. The damaged runs pass if nothing crashes, and afterwards the repository must hold
 * no node sources and still build a normal node.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/scene/repository/NodeFileFixture.h"
#include "tests/fuzz/NodeFileFuzzBody.h"

namespace qlx::test {
namespace {

// The fuzz target's seed corpus, replayed with truncations and byte flips (bounded, seeded).
class NodeFileFuzz : public NodeFileFixture {
 protected:
  // Directory order is unspecified, so the paths are sorted; otherwise the fixed seed would damage
  // different files from run to run. The path is relative to the working directory.
  static std::vector<std::string> Corpus() {
    std::vector<std::string> inputs;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator("data/sample/nodes"))
      paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
      std::ifstream in(path, std::ios::binary);
      inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
  }
  static bool Run(const std::string& input) {
    return fuzz::LoadNodeFile(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
};

TEST_F(NodeFileFuzz, CorpusLoads) {
  const std::vector<std::string> corpus = Corpus();
  ASSERT_GE(corpus.size(), 10u);
  // Not every sample has to build, ten are enough.
  int built = 0;
  for (const std::string& input : corpus) built += Run(input) ? 1 : 0;
  EXPECT_GE(built, 10);
}

TEST_F(NodeFileFuzz, TruncatedAndFlippedInputsFailSafely) {
  // A fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 random(20261214);
  for (const std::string& input : Corpus()) {
    for (size_t cut = 0; cut < input.size(); cut += 5) Run(input.substr(0, cut));
    // An empty input is skipped because the modulo below would divide by zero.
    for (int round = 0; round < 40 && !input.empty(); ++round) {
      std::string mutated = input;
      for (int flips = 0; flips < 3; ++flips) {
        mutated[random() % mutated.size()] = static_cast<char>(random() & 0xFF);
      }
      Run(mutated);
    }
  }
  // Nothing was cached and the loading guard is clear.
  EXPECT_TRUE(Repository().GetNodeSources().empty());
  Repository().SetNodeCaching(true);
  EXPECT_TRUE(Repository().CreateNode("/sample/nodes/sized.xml", 0));
}

}  // namespace
}  // namespace qlx::test
