// Replays the committed datagram corpus through the fuzz entry, with every seed also cut at each length
// and with single bits flipped: the fuzzer's invariants under the normal compiler and sanitizers.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: net_fuzz_replay <corpus folder>\n");
    return 2;
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++files;
    for (size_t cut = 0; cut <= seed.size(); ++cut) LLVMFuzzerTestOneInput(seed.data(), cut);
    for (size_t bit = 0; bit < seed.size() * 8 && bit < 4096; ++bit) {
      std::vector<uint8_t> flipped = seed;
      flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      LLVMFuzzerTestOneInput(flipped.data(), flipped.size());
    }
  }
  std::printf("net_fuzz_replay: %d seeds replayed\n", files);
  return files > 0 ? 0 : 1;
}
