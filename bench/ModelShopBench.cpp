// Shop assortment, cart totals and market pages.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/MarketPage.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopCart.h"
#include "game/model/ShopColorItem.h"
#include "game/model/ShopGroupItem.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "game/model/StuffProto.h"
#include "game/model/UnitFaceRepository.h"

namespace {

// Lowest byte first, as many bytes as size says. The 64-bit parameter allows sizes up to 8, which
// the listing ids of the market page need.
void PutShopLe(std::vector<uint8_t>& bytes, uint64_t value, int32_t size) {
  for (int32_t i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copies the bytes into a file and rewinds it, so the vector may go away and a caller can read at
// once.
qlx::IntrusivePtr<qlx::MemoryFile> MemoryOf(const std::vector<uint8_t>& bytes) {
  auto file = qlx::MakeIntrusive<qlx::MemoryFile>(static_cast<int32_t>(bytes.size()));
  file->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  file->Seek(0, qlx::BaseFile::kSeekBegin);
  return file;
}

// One part of count items from firstId on, every tenth one hot; a root with one group per ten items.
void PutShopPart(std::vector<uint8_t>& bytes, int32_t count, uint16_t firstId, bool face) {
  PutShopLe(bytes, static_cast<uint32_t>(count), 2);
  for (int32_t i = 0; i < count; ++i) {
    PutShopLe(bytes, firstId + static_cast<uint32_t>(i), 2);
    // Runs from 100 to 136 and then repeats: item 40 gets 100 + 3 = 103.
    PutShopLe(bytes, 100 + static_cast<uint32_t>(i % 37), 4);
    PutShopLe(bytes, i % 10 == 0 ? 3 : 0, 1);
    // Only the face part carries this extra field, so its items take 9 bytes and those of the
    // other parts 7.
    if (face) PutShopLe(bytes, 7, 2);
  }
  // The count and the entry behind it both depend on face. A count of 1 without its entry, or the
  // reverse, would shift everything read afterwards.
  PutShopLe(bytes, face ? 1 : 0, 2);
  if (face) {
    PutShopLe(bytes, 3, 1);
    PutShopLe(bytes, 0xFF00FF00u, 4);
    PutShopLe(bytes, 12, 4);
    PutShopLe(bytes, 0, 1);
  }
  PutShopLe(bytes, face ? 1 : 0, 2);
  if (face) {
    PutShopLe(bytes, 5, 2);
    PutShopLe(bytes, 30, 4);
    PutShopLe(bytes, 0, 1);
  }
  // Rounds down, so count should be a multiple of 10; with 305 items the last five would belong to
  // no group.
  const int32_t groups = count / 10;
  PutShopLe(bytes, 0, 2);  // unnamed root
  PutShopLe(bytes, 0, 4);
  PutShopLe(bytes, 0, 2);
  PutShopLe(bytes, static_cast<uint32_t>(groups), 2);
  // A group repeats the layout of the root: a name, a 32-bit value, a counted list of item ids and
  // a counted list of child groups.
  for (int32_t g = 0; g < groups; ++g) {
    PutShopLe(bytes, 0, 2);
    PutShopLe(bytes, static_cast<uint32_t>(g), 4);
    PutShopLe(bytes, 10, 2);
    // The groups split the ids into runs of ten: group 2 of the part starting at 50000 lists 50020
    // to 50029.
    for (int32_t i = 0; i < 10; ++i) PutShopLe(bytes, firstId + static_cast<uint32_t>(g * 10 + i), 2);
    // No child groups, which ends the nesting at this level.
    PutShopLe(bytes, 0, 2);
  }
}

// 500 items: 300 prototypes, 100 face elements (from 600, hair 610 and 620..622 among them), 100 abilities.
std::vector<uint8_t> AssortmentBytes() {
  std::vector<uint8_t> bytes;
  PutShopLe(bytes, 1, 4);
  PutShopLe(bytes, 0, 2);
  // Has to equal the number of PutShopPart calls below. Their order matters too, because the
  // position of a part is the index by which the benchmarks address it.
  PutShopLe(bytes, 3, 2);
  PutShopPart(bytes, 300, 50000, false);
  PutShopPart(bytes, 100, 600, true);
  PutShopPart(bytes, 100, 1, false);
  return bytes;
}

void BM_ShopAssortmentRead(benchmark::State& state) {
  auto file = MemoryOf(AssortmentBytes());
  const qlx::IntrusivePtr<qlx::BaseFile> stream(file.get());
  qlx::ShopAssortment assortment;
  for (auto _ : state) {
    file->Seek(0, qlx::BaseFile::kSeekBegin);
    benchmark::DoNotOptimize(assortment.Read(stream));
  }
  // Validity is tested first, so parts[0] is not touched when the read failed. The first part
  // written holds the 300 prototypes.
  if (!assortment.IsValid() || assortment.parts[0]->items.size() != 300)
    state.SkipWithError("assortment not read");
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_ShopAssortmentRead);

// 40 prototypes, 10 abilities and a hair change per unit, priced against the assortment.
void BM_ShopCartGetTotalPrice(benchmark::State& state) {
  auto file = MemoryOf(AssortmentBytes());
  qlx::ShopAssortment assortment(qlx::IntrusivePtr<qlx::BaseFile>(file.get()));
  qlx::ShopCart cart(1, 2, 3);
  // Steps of 7 spread the 40 ids from 50000 to 50273, all inside the 300 prototypes on offer.
  for (uint16_t i = 0; i < 40; ++i) cart.Add(0, static_cast<uint16_t>(50000 + i * 7), 0);
  // Ids 1 to 10 come from the third part, the one with index 2, which starts at id 1.
  for (uint16_t i = 1; i <= 10; ++i) cart.Add(2, i, 0);
  // Face elements come from the face repository, which other benchmarks may have pointed elsewhere.
  for (int32_t unit = 0; unit < 3; ++unit) {
    cart.currentOutfits[static_cast<size_t>(unit)][6] = 620;
    // Both new ids differ from the current 620, so each of the three units has a change to pay
    // for. All of them lie in the face part, which covers 600 to 699.
    cart.newOutfits[static_cast<size_t>(unit)][6] = unit == 1 ? 610 : 622;
  }
  for (auto _ : state) benchmark::DoNotOptimize(cart.GetTotalPrice(assortment, 0.9f, 0.75f, 0.5f));
  // Prices the cart once more outside the timing. A total of zero would mean that the loop had
  // measured a cart in which nothing was found.
  if (cart.GetTotalPrice(assortment, 0.9f, 0.75f, 0.5f) <= 0) state.SkipWithError("cart not priced");
  // Counts the 40 prototypes and 10 abilities; the three hair changes are priced but not counted.
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_ShopCartGetTotalPrice);

// 100 listings of tickets, every other one an auction with a bid.
void BM_MarketPageRead(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  PutShopLe(bytes, 250, 4);
  PutShopLe(bytes, 7, 4);
  PutShopLe(bytes, 0xFFFF, 4);  // the filter
  for (uint64_t value : {0, 100, 1, 15, 17}) PutShopLe(bytes, value, 1);
  PutShopLe(bytes, 0, 2);
  PutShopLe(bytes, 0, 4);
  // The number of listings, which the loop below must match.
  PutShopLe(bytes, 100, 2);
  for (uint32_t i = 0; i < 100; ++i) {
    PutShopLe(bytes, 1000 + i, 8);  // item of prototype 101, count 1, no text
    PutShopLe(bytes, 101, 2);
    PutShopLe(bytes, 1, 2);
    PutShopLe(bytes, 0, 2);
    PutShopLe(bytes, 0, 2);
    PutShopLe(bytes, 500 + i, 4);
    // Odd listings are auctions and carry 12 more bytes, 34 instead of 22. The flag byte tells the
    // reader whether to expect them.
    const bool auction = i % 2 == 1;
    PutShopLe(bytes, auction ? 1 : 0, 1);
    PutShopLe(bytes, 0, 1);
    if (auction) {
      // The bid stays 100 above the price: listing 1 asks 501 and has a bid of 601.
      PutShopLe(bytes, 600 + i, 4);
      PutShopLe(bytes, 133000000000000000ull, 8);
    }
  }
  // Looks up the prototype the listings share before the loop, so a first load is not timed with
  // the page.
  qlx::PrototypeRepository::Instance().FindStuff(101);
  auto file = MemoryOf(bytes);
  const qlx::IntrusivePtr<qlx::BaseFile> stream(file.get());
  qlx::MarketPage page(nullptr);
  for (auto _ : state) {
    file->Seek(0, qlx::BaseFile::kSeekBegin);
    benchmark::DoNotOptimize(page.Read(stream));
  }
  // The page is reused, so 100 listings after many reads show that each read started the list
  // afresh.
  if (page.listings.size() != 100) state.SkipWithError("page not read");
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_MarketPageRead);

}  // namespace
