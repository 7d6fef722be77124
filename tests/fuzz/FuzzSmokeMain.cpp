// Stands in for libFuzzer where the compiler has none: runs every seed through the fuzz entry, then
// mutated seeds (flipped bits, changed, inserted and removed bytes, cuts, splices) from a fixed random
// sequence until the time is up. Takes libFuzzer's -max_total_time= and -max_len=, ignores its other flags.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// Applies one to four random edits in place. The seeds must not be empty, and an input that starts
// within maxLength stays within it: insertion needs room and a splice is cut back.
void Mutate(Bytes& input, const std::vector<Bytes>& seeds, size_t maxLength, std::mt19937& random) {
  // The bound must be at least 1, as bound - 1 would wrap at 0; callers test for empty input or
  // add 1.
  const auto below = [&random](size_t bound) {
    return std::uniform_int_distribution<size_t>(0, bound - 1)(random);
  };
  const size_t steps = 1 + below(4);
  for (size_t step = 0; step < steps; ++step) {
    switch (below(6)) {
      case 0:
        if (!input.empty()) input[below(input.size())] ^= static_cast<uint8_t>(1u << below(8));
        break;
      case 1:
        if (!input.empty()) input[below(input.size())] = static_cast<uint8_t>(below(256));
        break;
      case 2:
        if (input.size() < maxLength)
          input.insert(input.begin() + below(input.size() + 1), static_cast<uint8_t>(below(256)));
        break;
      case 3:
        if (!input.empty()) input.erase(input.begin() + below(input.size()));
        break;
      case 4:
        input.resize(below(input.size() + 1));
        break;
      default: {
        // Joins a random head of the input to a random tail of a seed: 4 bytes kept and a 6-byte
        // seed taken from offset 2 give 8 bytes.
        const Bytes& other = seeds[below(seeds.size())];
        const size_t from = below(other.size() + 1);
        input.resize(below(input.size() + 1));
        input.insert(input.end(), other.begin() + from, other.end());
        if (input.size() > maxLength) input.resize(maxLength);
        break;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 3;
  size_t maxLength = 65536;
  std::vector<Bytes> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-max_total_time=", 0) == 0) {
      // 16 is the length of the flag's text up to and including the equals sign; -max_len= below
      // has 9.
      seconds = std::atof(arg.c_str() + 16);
    } else if (arg.rfind("-max_len=", 0) == 0) {
      maxLength = std::strtoul(arg.c_str() + 9, nullptr, 10);
    } else if (arg.rfind("-", 0) != 0) {
      // An argument without a leading dash is a seed folder; its subfolders are not searched.
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        Bytes seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (seed.size() > maxLength) seed.resize(maxLength);
        seeds.push_back(std::move(seed));
      }
    }
  }
  // One empty seed stands in when none were loaded, because the random picks below need a seed to
  // choose from.
  if (seeds.empty()) seeds.emplace_back();
  for (const Bytes& seed : seeds) LLVMFuzzerTestOneInput(seed.data(), seed.size());

  // The fixed start value repeats the same mutations for the same seed order, but the time limit
  // decides how many of them run.
  std::mt19937 random(1);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  size_t runs = seeds.size();
  // The clock is read only between runs, so a slow input can overrun the limit.
  while (std::chrono::steady_clock::now() < end) {
    Bytes input = seeds[std::uniform_int_distribution<size_t>(0, seeds.size() - 1)(random)];
    Mutate(input, seeds, maxLength, random);
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++runs;
  }
  std::printf("fuzz smoke: %zu seeds, %zu runs\n", seeds.size(), runs);
  return 0;
}
