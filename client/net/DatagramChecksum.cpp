#include "client/net/DatagramChecksum.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QLX_HAVE_AVX2_PATH 1
#endif

#include <algorithm>
#include <cstring>

#include "engine/core/files/MemoryFile.h"

namespace qlx {

namespace {

// Both passes go a machine word at a time. The byte sum adds the bytes of each word into four 16-bit
// lanes; a lane takes at most 2 × 255 per word, so 128 words fit before the lanes are folded.
constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
constexpr size_t kWordsPerFold = 128;

uint64_t LoadWord(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof(word));
  return word;
}

uint32_t FoldLanes(uint64_t lanes) {
  return static_cast<uint32_t>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) +
                               (lanes >> 48));
}

uint64_t LaneSum(uint64_t word) { return (word & kLowBytes) + ((word >> 8) & kLowBytes); }

#if defined(QLX_HAVE_AVX2_PATH)
bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

// Selects the first n bytes (0 < n < 32) of a 32-byte block: 32 bytes from kHeadMask + 32 - n.
alignas(64) constexpr uint8_t kHeadMask[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};

// SumBytes of at least 32 bytes on processors with AVX2: adds their sum to `sum`. The blocks go from
// the end backwards, as the bytes written last (by the receive or by zlib) are the ones still in the
// nearest cache. The bytes before the first whole block come from the first 32 bytes, loaded before
// any store (so `to` may be `from`), summed under a mask and stored again whole.
template <bool write>
__attribute__((target("avx2"))) void SumBlocksAvx2(const uint8_t* from, uint8_t* to, size_t size, uint8_t key,
                                                   uint32_t& sum) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  __m256i sums = zero;
  __m256i moreSums = zero;
  size_t i = size;
  // Two blocks per step, into two sums.
  for (; i >= 64; i -= 64) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i - 32));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i - 64));
    sums = _mm256_add_epi64(sums, _mm256_sad_epu8(block, zero));
    moreSums = _mm256_add_epi64(moreSums, _mm256_sad_epu8(before, zero));
    if constexpr (write) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i - 32), _mm256_xor_si256(block, keys));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i - 64), _mm256_xor_si256(before, keys));
    }
  }
  sums = _mm256_add_epi64(sums, moreSums);
  if (i >= 32) {
    i -= 32;
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    sums = _mm256_add_epi64(sums, _mm256_sad_epu8(block, zero));
    if constexpr (write)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_xor_si256(block, keys));
  }
  if (i > 0) {
    const __m256i mask = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kHeadMask + 32 - i));
    sums = _mm256_add_epi64(sums, _mm256_sad_epu8(_mm256_and_si256(first, mask), zero));
    if constexpr (write) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_xor_si256(first, keys));
  }
  const __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  sum += static_cast<uint32_t>(_mm_cvtsi128_si32(halves)) +
         static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(halves, halves)));
}

// ScrambleBytes of at least 32 bytes on processors with AVX2, in the order and with the head as in
// SumBlocksAvx2.
__attribute__((target("avx2"))) void ScrambleBlocksAvx2(uint8_t* bytes, size_t size, uint8_t key) {
  const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
  auto* blocks = reinterpret_cast<__m256i*>(bytes);
  const __m256i first = _mm256_loadu_si256(blocks);
  size_t i = size;
  for (; i >= 64; i -= 64) {
    auto* block = reinterpret_cast<__m256i*>(bytes + i - 32);
    auto* before = reinterpret_cast<__m256i*>(bytes + i - 64);
    const __m256i last = _mm256_loadu_si256(block);
    const __m256i previous = _mm256_loadu_si256(before);
    _mm256_storeu_si256(block, _mm256_xor_si256(last, keys));
    _mm256_storeu_si256(before, _mm256_xor_si256(previous, keys));
  }
  if (i >= 32) {
    i -= 32;
    auto* block = reinterpret_cast<__m256i*>(bytes + i);
    _mm256_storeu_si256(block, _mm256_xor_si256(_mm256_loadu_si256(block), keys));
  }
  if (i > 0) _mm256_storeu_si256(blocks, _mm256_xor_si256(first, keys));
}
#endif

// The byte sum of `from`; with `write`, also stores each word exclusive-or the key at `to` (which may
// be `from`).
template <bool write>
uint16_t SumBytes(const uint8_t* from, uint8_t* to, size_t size, uint8_t key) {
  const uint64_t keyWord = 0x0101010101010101ull * key;
  uint32_t sum = 0;
  size_t i = 0;
#if defined(QLX_HAVE_AVX2_PATH)
  if (size >= 32 && HasAvx2()) {
    SumBlocksAvx2<write>(from, to, size, key, sum);
    return static_cast<uint16_t>(sum);
  }
#endif
#if defined(__SSE2__)
  // Sixteen bytes at a time: the sum of absolute differences against zero adds each half's bytes.
  const __m128i zero = _mm_setzero_si128();
  const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
  __m128i sums = zero;
  for (; size - i >= 16; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(block, zero));
    if constexpr (write) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_xor_si128(block, keys));
  }
  sum += static_cast<uint32_t>(_mm_cvtsi128_si32(sums)) +
         static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
#endif
  while (size - i >= sizeof(uint64_t)) {
    const size_t words = std::min(kWordsPerFold, (size - i) / sizeof(uint64_t));
    uint64_t lanes = 0;
    for (size_t w = 0; w < words; ++w, i += sizeof(uint64_t)) {
      const uint64_t word = LoadWord(from + i);
      lanes += LaneSum(word);
      if constexpr (write) {
        const uint64_t scrambled = word ^ keyWord;
        std::memcpy(to + i, &scrambled, sizeof(scrambled));
      }
    }
    sum += FoldLanes(lanes);
  }
  for (; i < size; ++i) {
    sum += from[i];
    if constexpr (write) to[i] = static_cast<uint8_t>(from[i] ^ key);
  }
  return static_cast<uint16_t>(sum);
}

uint16_t Scaled(uint16_t sum, uint16_t multiplier) {
  return static_cast<uint16_t>(static_cast<uint32_t>(sum) * multiplier);
}

}  // namespace

uint16_t DatagramChecksum(MemoryFile& payload, uint16_t multiplier) {
  return DatagramChecksum(payload.GetData(), static_cast<size_t>(payload.GetSize()), multiplier);
}

uint16_t DatagramChecksum(const uint8_t* bytes, size_t size, uint16_t multiplier) {
  return Scaled(SumBytes<false>(bytes, nullptr, size, 0), multiplier);
}

uint16_t DatagramChecksumThenScramble(MemoryFile& payload, uint16_t multiplier, uint8_t key) {
  uint8_t* bytes = payload.GetData();
  return Scaled(SumBytes<true>(bytes, bytes, static_cast<size_t>(payload.GetSize()), key), multiplier);
}

uint16_t CopyWithChecksum(const uint8_t* from, uint8_t* to, size_t size, uint16_t multiplier, uint8_t key) {
  return Scaled(SumBytes<true>(from, to, size, key), multiplier);
}

void CopyScrambled(const uint8_t* from, uint8_t* to, size_t size, uint8_t key) {
  SumBytes<true>(from, to, size, key);
}

void ScrambleBytes(MemoryFile& data, uint8_t key) {
  ScrambleBytes(data.GetData(), static_cast<size_t>(data.GetSize()), key);
}

void ScrambleBytes(uint8_t* bytes, size_t size, uint8_t key) {
  const uint64_t keyWord = 0x0101010101010101ull * key;
  size_t i = 0;
#if defined(QLX_HAVE_AVX2_PATH)
  if (size >= 32 && HasAvx2()) {
    ScrambleBlocksAvx2(bytes, size, key);
    return;
  }
#endif
#if defined(__SSE2__)
  const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
  for (; size - i >= 16; i += 16) {
    auto* block = reinterpret_cast<__m128i*>(bytes + i);
    _mm_storeu_si128(block, _mm_xor_si128(_mm_loadu_si128(block), keys));
  }
#endif
  for (; size - i >= sizeof(uint64_t); i += sizeof(uint64_t)) {
    const uint64_t word = LoadWord(bytes + i) ^ keyWord;
    std::memcpy(bytes + i, &word, sizeof(word));
  }
  for (; i < size; ++i) bytes[i] ^= key;
}

}  // namespace qlx

#undef QLX_HAVE_AVX2_PATH
