/*
 * Hands each fuzz input to ReadModelItems and aborts when a round trip or an invariant fails,
 * because libFuzzer reports an abort as a crash.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/game/model/fuzz/ModelItemsFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without the sample items every record would be unknown.
  static const bool loaded = qlx::fuzz::LoadSampleItems();
  // A failed load aborts on the first input instead of fuzzing without items.
  if (!loaded) std::abort();
  const qlx::fuzz::ModelItemsResult result = qlx::fuzz::ReadModelItems(data, size);
  if (!result.roundTrips || !result.statsRoundTrips || !result.containerRoundTrips ||
      !result.medalsRoundTrip || !result.boardKeepsInvariants || !result.games.paramsRoundTrips ||
      !result.shopMarket.infoRoundTrips || !result.shopMarket.settingsRoundTrips ||
      result.position > result.size)
    std::abort();
  return 0;
}
