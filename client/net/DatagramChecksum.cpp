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

// Adler-32: sums modulo the largest prime under 65536; kAdlerRun bytes (a multiple of 32) is the
// longest run whose unreduced sums stay within 32 bits.
constexpr uint32_t kAdlerBase = 65521;
constexpr size_t kAdlerRun = 5536;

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

// The Adler-32 sums (a, b) carried over the whole 32-byte blocks of size bytes, each block stored
// exclusive-or the key at `to`; answers the bytes done. The sums are taken modulo kAdlerBase every
// kAdlerRun bytes, as far as 32-bit lanes hold them unreduced.
__attribute__((target("avx2"))) size_t AdlerBlocksAvx2(const uint8_t* from, uint8_t* to, size_t size,
                                                       uint8_t key, uint32_t& a, uint32_t& b) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
  // Byte i of a block adds (32 - i) times itself to b.
  const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                           15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m256i ones = _mm256_set1_epi16(1);
  size_t done = 0;
  while (size - done >= 32) {
    const size_t run = std::min(size - done, kAdlerRun) / 32 * 32;
    __m256i sumsA = _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(a)));
    __m256i sumsB = _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(b)));
    // The a before each block, each to be counted 32 times into b.
    __m256i earlierA = zero;
    for (size_t i = done; i < done + run; i += 32) {
      const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_xor_si256(block, keys));
      earlierA = _mm256_add_epi32(earlierA, sumsA);
      sumsA = _mm256_add_epi32(sumsA, _mm256_sad_epu8(block, zero));
      sumsB = _mm256_add_epi32(sumsB, _mm256_madd_epi16(_mm256_maddubs_epi16(block, weights), ones));
    }
    sumsB = _mm256_add_epi32(sumsB, _mm256_slli_epi32(earlierA, 5));
    // sumsA holds one sum per 64-bit lane; sumsB one per 32-bit lane.
    const __m128i halvesA = _mm_add_epi32(_mm256_castsi256_si128(sumsA), _mm256_extracti128_si256(sumsA, 1));
    __m128i halvesB = _mm_add_epi32(_mm256_castsi256_si128(sumsB), _mm256_extracti128_si256(sumsB, 1));
    halvesB = _mm_add_epi32(halvesB, _mm_unpackhi_epi64(halvesB, halvesB));
    halvesB = _mm_add_epi32(halvesB, _mm_shuffle_epi32(halvesB, 1));
    a = (static_cast<uint32_t>(_mm_cvtsi128_si32(halvesA)) +
         static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(halvesA, halvesA)))) %
        kAdlerBase;
    b = static_cast<uint32_t>(_mm_cvtsi128_si32(halvesB)) % kAdlerBase;
    done += run;
  }
  return done;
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

uint32_t CopyScrambledAdler32(const uint8_t* from, uint8_t* to, size_t size, uint8_t key, uint32_t adler) {
  uint32_t a = adler & 0xFFFF;
  uint32_t b = adler >> 16;
  size_t i = 0;
#if defined(QLX_HAVE_AVX2_PATH)
  if (size >= 32 && HasAvx2()) i = AdlerBlocksAvx2(from, to, size, key, a, b);
#endif
  while (i < size) {
    const size_t end = i + std::min(size - i, kAdlerRun);
    for (; i < end; ++i) {
      a += from[i];
      b += a;
      to[i] = static_cast<uint8_t>(from[i] ^ key);
    }
    a %= kAdlerBase;
    b %= kAdlerBase;
  }
  return (b << 16) | a;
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
