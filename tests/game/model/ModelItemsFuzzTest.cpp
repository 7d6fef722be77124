/*
 * Feeds generated, truncated, bit-flipped and stored byte sequences to the record readers and
 * checks what they report. The fixture loads sample prototypes and writes random item lists from
 * them; the bodies in the fuzz headers do the reading and return a result with flags, counts and a
 * position. Corpus tests map each seed to the flag its reader must set, while mutation tests check
 * only what must hold for damaged input. The random engines have fixed seeds, so a failing round
 * can be repeated. The last test runs on another fixture and counts links made from damaged tags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/scene/text/TextStyle.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"
#include "tests/engine/scene/text/LinkCountingFixture.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/fuzz/ModelItemsFuzzBody.h"
#include "tests/game/model/fuzz/PlayerRecordsFuzzBody.h"
#include "tests/game/model/fuzz/ShopMarketFuzzBody.h"

namespace qlx {
namespace {

// The seeded twin of the item fuzz target: valid item lists from the sample prototypes, cut short
// or with flipped bits, must read to a safe end.
class ModelItemsFuzz : public testing::Test {
 protected:
  void SetUp() override {
    // The prototypes must be loaded before the ids are collected. With an empty id list,
    // RandomList would call Next with 0.
    ASSERT_TRUE(fuzz::LoadSampleItems());
    for (const auto& [id, proto] : PrototypeRepository::Instance().GetStuffMap()) ids.push_back(id);
  }

  // Gives a value from 0 to bound - 1, and bound must not be 0 because of the modulo. Each call
  // advances the shared engine, so an added or removed draw changes all the data that follows it.
  uint32_t Next(uint32_t bound) { return static_cast<uint32_t>(random() % bound); }

  // Items written by the writer, then 34 bytes whose first 10 name prototype 0 so the item list ends there.
  std::vector<uint8_t> RandomList(int32_t* written = nullptr) {
    auto file = MakeIntrusive<MemoryFile>();
    // A second counted pointer to the same memory file, typed as the base that Write takes. Items
    // written through it and tail bytes written through the other pointer land in one buffer, one
    // after the other.
    const IntrusivePtr<BaseFile> stream(file.get());
    const uint32_t count = 1 + Next(6);
    // Hands the count to the caller, who can then compare it with the number of items read back.
    if (written != nullptr) *written = static_cast<int32_t>(count);
    for (uint32_t n = count; n > 0; --n) {
      Stuff item;
      item.SetPrototype(ids[Next(static_cast<uint32_t>(ids.size()))]);
      item.id = static_cast<int64_t>(random());
      item.count = static_cast<int16_t>(Next(200));
      item.durability = static_cast<int16_t>(Next(3000));
      // About one slot in three gets a prototype that exists; the rest stay 0.
      for (auto& slot : item.upgrades) slot = Next(3) == 0 ? ids[Next(static_cast<uint32_t>(ids.size()))] : 0;
      for (int32_t slot = 0; slot < 3; ++slot)
        item.modifications.SetSlot(slot, static_cast<int8_t>(Next(70)));
      item.specialText = std::string(Next(20), 'q');
      item.Write(stream);
    }
    // Bytes 0 to 7 stand where an item's id is read, and bytes 8 and 9 are its prototype, forced
    // to 0. The 24 random bytes behind them are left for the record that is read after the list.
    for (uint32_t n = 0; n < 34; ++n) *file << static_cast<uint8_t>(n == 8 || n == 9 ? 0 : random());
    return test::BytesOf(*file);
  }

  // The standard fixes the output of mt19937, so the same seed gives the same draws with any
  // library. The test framework builds a new fixture for each test, so each one starts from this
  // seed again.
  std::mt19937 random{20261214};
  std::vector<uint16_t> ids;
};

// A seed of the corpus.
std::vector<uint8_t> SeedBytes(const std::string& name) {
  // The path is relative, so the tests depend on the working directory. A file that can't be
  // opened gives an empty vector, which is why callers assert that the seed is not empty before
  // using it.
  std::ifstream input("tests/game/model/fuzz/corpus/" + name + ".bin", std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
}

TEST_F(ModelItemsFuzz, TruncatedListsStopSafely) {
  for (int round = 0; round < 600; ++round) {
    int32_t written = 0;
    const std::vector<uint8_t> bytes = RandomList(&written);
    const auto whole = fuzz::ReadModelItems(bytes.data(), bytes.size());
    // The uncut list is the reference: it must give back as many items as were written before the
    // cut version is judged.
    ASSERT_TRUE(whole.roundTrips) << round;
    ASSERT_EQ(written, whole.items) << round;
    // The record of prototype 0 marks the stream failed; the shot record then reads up to the end.
    ASSERT_TRUE(whole.flagged) << round;
    ASSERT_EQ(whole.size, whole.position) << round;

    // The cut runs from 0 to size - 1, so at least one byte is missing.
    const size_t cut = Next(static_cast<uint32_t>(bytes.size()));
    const auto part = fuzz::ReadModelItems(bytes.data(), cut);
    ASSERT_TRUE(part.roundTrips) << round;
    // Wherever the cut falls, the reader must notice that data ran out. It may return fewer items
    // than the whole list, but not more, and may not claim a position past the end.
    ASSERT_TRUE(part.flagged) << round << " cut " << cut;
    ASSERT_LE(part.position, part.size) << round;
    ASSERT_LE(part.items, whole.items) << round;
  }
}

TEST_F(ModelItemsFuzz, FlippedBitsNeverCrash) {
  for (int round = 0; round < 600; ++round) {
    std::vector<uint8_t> bytes = RandomList();
    // Flips one to six single bits. The same bit can be picked twice, which restores it, so a
    // round may leave the list unchanged.
    for (uint32_t flips = 1 + Next(6); flips > 0; --flips) {
      bytes[Next(static_cast<uint32_t>(bytes.size()))] ^= static_cast<uint8_t>(1u << Next(8));
    }
    // A flipped bit can change a prototype or a length, so no item count is expected. What must
    // hold is that the round-trip flags stay true and the position stays inside the buffer.
    const auto result = fuzz::ReadModelItems(bytes.data(), bytes.size());
    ASSERT_TRUE(result.roundTrips) << round;
    ASSERT_TRUE(result.statsRoundTrips) << round;
    ASSERT_TRUE(result.containerRoundTrips) << round;
    ASSERT_TRUE(result.games.paramsRoundTrips) << round;
    ASSERT_LE(result.position, result.size) << round;
  }
}

TEST_F(ModelItemsFuzz, SeedCorpusReads) {
  for (const char* name : {"weapon", "armor", "special", "ammo", "list", "unknown"}) {
    const std::vector<uint8_t> file = SeedBytes(name);
    ASSERT_FALSE(file.empty()) << name;
    const auto result = fuzz::ReadModelItems(file.data(), file.size());
    EXPECT_TRUE(result.roundTrips) << name;
    // The minimum reduces the item count to none or some: 3 items give 1, 0 items give 0. Just the
    // seed with the unknown prototype must give none.
    EXPECT_EQ(std::string(name) == "unknown" ? 0 : 1, std::min(result.items, 1)) << name;
  }
}

TEST_F(ModelItemsFuzz, StatRecordSeedsRead) {
  const struct {
    const char* name;
    // Tells whether the stats reader should accept the seed. The last two seeds hold bytes it must
    // refuse, and the round-trip flag has to stay true for them as well.
    bool statsRead;
  } seeds[] = {{"stats", true}, {"stats-unknown", true}, {"awards-37", false}, {"abilities", false}};
  for (const auto& seed : seeds) {
    const std::vector<uint8_t> file = SeedBytes(seed.name);
    ASSERT_FALSE(file.empty()) << seed.name;
    const auto result = fuzz::ReadModelItems(file.data(), file.size());
    EXPECT_EQ(seed.statsRead, result.statsRead) << seed.name;
    EXPECT_TRUE(result.statsRoundTrips) << seed.name;
  }
}

TEST_F(ModelItemsFuzz, UnitRecordSeedsRead) {
  // These seeds are judged by the container round trip alone; the test does not look at flags of
  // single unit readers.
  for (const char* name : {"container", "unit-minimal", "unit-stats", "outfit-hat", "summary-6", "summary-22",
                           "battlestate", "triple"}) {
    const std::vector<uint8_t> file = SeedBytes(name);
    ASSERT_FALSE(file.empty()) << name;
    const auto result = fuzz::ReadModelItems(file.data(), file.size());
    EXPECT_TRUE(result.containerRoundTrips) << name;
  }
}

TEST_F(ModelItemsFuzz, ClanRecordSeedsRead) {
  const struct {
    const char* name;
    // A pointer to the result flag that the seed must set. One call fills the flags of several
    // readers, so the table has to say which one counts for which seed.
    bool fuzz::ModelItemsResult::*reader;
  } seeds[] = {
      {"clan-short", &fuzz::ModelItemsResult::clanRead},
      {"clan-long", &fuzz::ModelItemsResult::clanRead},
      {"clan-storage", &fuzz::ModelItemsResult::clanStorageRead},
      {"clan-tags", &fuzz::ModelItemsResult::clanTagsRead},
      {"clan-medals", &fuzz::ModelItemsResult::clanMedalsRead},
      {"clan-top", &fuzz::ModelItemsResult::clanTopRead},
      {"address-log", &fuzz::ModelItemsResult::addressLogRead},
  };
  for (const auto& seed : seeds) {
    const std::vector<uint8_t> file = SeedBytes(seed.name);
    ASSERT_FALSE(file.empty()) << seed.name;
    const auto result = fuzz::ReadModelItems(file.data(), file.size());
    // Member access binds tighter than the pointer-to-member operator, so this reads the flag of
    // result that seed.reader points to.
    EXPECT_TRUE(result.*seed.reader) << seed.name;
    EXPECT_TRUE(result.medalsRoundTrip) << seed.name;
    EXPECT_TRUE(result.boardKeepsInvariants) << seed.name;
  }
}

TEST_F(ModelItemsFuzz, AHostileMedalCountReadsNothingButAnEmptyTagBlock) {
  const std::vector<uint8_t> file = SeedBytes("clan-medals-hostile-count");
  // The expectations below depend on these exact bytes, so the content of the corpus file is
  // checked first.
  ASSERT_EQ(file, (std::vector<uint8_t>{0xFF, 0xFF, 0x01, 0x02, 0x03}));
  const auto result = fuzz::ReadModelItems(file.data(), file.size());
  EXPECT_FALSE(result.clanRead);
  EXPECT_FALSE(result.clanStorageRead);
  // The count −1 is below 1: an empty block.
  EXPECT_TRUE(result.clanTagsRead);
  // The same two bytes make the medal reader refuse the record, while the tag reader accepts them
  // as an empty block.
  EXPECT_FALSE(result.clanMedalsRead);
  EXPECT_FALSE(result.clanTopRead);
  EXPECT_FALSE(result.addressLogRead);
}

TEST_F(ModelItemsFuzz, ClanSeedsCutOrFlippedKeepTheBoard) {
  for (const char* name : {"clan-long", "clan-storage", "clan-tags", "clan-medals", "clan-top"}) {
    const std::vector<uint8_t> seed = SeedBytes(name);
    ASSERT_FALSE(seed.empty()) << name;
    for (int round = 0; round < 150; ++round) {
      // Keeps a random prefix. The added 1 makes the full length possible, so some rounds only
      // flip bits and others can even run the seed unchanged.
      std::vector<uint8_t> bytes(
          seed.begin(),
          seed.begin() + static_cast<std::ptrdiff_t>(Next(static_cast<uint32_t>(seed.size()) + 1)));
      // Zero to three flips. The check for an empty buffer is needed because a prefix of length 0
      // would otherwise lead to Next(0).
      for (uint32_t flips = Next(4); flips > 0 && !bytes.empty(); --flips) {
        bytes[Next(static_cast<uint32_t>(bytes.size()))] ^= static_cast<uint8_t>(1u << Next(8));
      }
      const auto result = fuzz::ReadModelItems(bytes.data(), bytes.size());
      // Whether the record is accepted is left open, since a cut may fall anywhere. The medals
      // must still survive a round trip and the board must keep its invariants.
      ASSERT_TRUE(result.medalsRoundTrip) << name << " " << round;
      ASSERT_TRUE(result.boardKeepsInvariants) << name << " " << round;
      ASSERT_LE(result.position, result.size) << name << " " << round;
    }
  }
}

TEST_F(ModelItemsFuzz, GameRecordSeedsRead) {
  const struct {
    const char* name;
    // True for the one seed that holds game parameters. The parameter reader must turn down the
    // other four without breaking its round-trip flag.
    bool paramsRead;
  } seeds[] = {{"game-params", true},
               {"game-header", false},
               {"area-state", false},
               {"diplomacy", false},
               {"result-summary", false}};
  for (const auto& seed : seeds) {
    const std::vector<uint8_t> file = SeedBytes(seed.name);
    ASSERT_FALSE(file.empty()) << seed.name;
    const auto result = fuzz::ReadModelItems(file.data(), file.size());
    EXPECT_EQ(seed.paramsRead, result.games.paramsRead) << seed.name;
    EXPECT_TRUE(result.games.paramsRoundTrips) << seed.name;
  }
  const struct {
    const char* name;
    // These flags belong to the nested games result, so they need a table of their own. Both
    // blockpost seeds, waiting and battle, go through the same flag.
    bool fuzz::GameRecordsResult::*reader;
  } records[] = {
      {"pregame-slots", &fuzz::GameRecordsResult::slotsRead},
      {"player-entry", &fuzz::GameRecordsResult::entryRead},
      {"game-result", &fuzz::GameRecordsResult::gameResultRead},
      {"blockpost-waiting", &fuzz::GameRecordsResult::blockpostRead},
      {"blockpost-battle", &fuzz::GameRecordsResult::blockpostRead},
      {"clan-battles", &fuzz::GameRecordsResult::battlesRead},
  };
  for (const auto& seed : records) {
    const std::vector<uint8_t> file = SeedBytes(seed.name);
    ASSERT_FALSE(file.empty()) << seed.name;
    // The result is a temporary that lives until the end of the full statement, long enough for
    // the flag to be read from it.
    EXPECT_TRUE(fuzz::ReadModelItems(file.data(), file.size()).games.*seed.reader) << seed.name;
  }
}

TEST_F(ModelItemsFuzz, PlayerRecordSeedsRead) {
  using Result = fuzz::PlayerRecordsResult;
  const struct {
    const char* name;
    // Brief and full tags have separate flags, so the table also fixes which of the two forms each
    // tag seed must be read as.
    bool Result::*reader;
  } seeds[] = {{"player-minimal", &Result::player},   {"player-full", &Result::player},
               {"tag-brief", &Result::briefTag},      {"tag-full", &Result::fullTag},
               {"tag-outfit", &Result::briefTag},     {"tag-markup", &Result::fullTag},
               {"tagblock-full", &Result::tagBlock},  {"tagblock-brief", &Result::tagBlock},
               {"sortedblock", &Result::sortedBlock}, {"locks", &Result::locks},
               {"outfit", &Result::outfit},           {"top", &Result::top},
               {"request", &Result::request},         {"prize", &Result::prize}};
  for (const auto& seed : seeds) {
    const std::vector<uint8_t> file = SeedBytes(seed.name);
    ASSERT_FALSE(file.empty()) << seed.name;
    const Result result = fuzz::ReadPlayerRecords(file.data(), file.size());
    EXPECT_TRUE(result.*seed.reader) << seed.name;
    // The same bytes also go through the item readers, where they are foreign data. Nothing is
    // expected of them there except a position inside the buffer.
    const auto items = fuzz::ReadModelItems(file.data(), file.size());
    EXPECT_LE(items.position, items.size) << seed.name;
  }
}

TEST_F(ModelItemsFuzz, ShopMarketSeedsRead) {
  using Result = fuzz::ShopMarketResult;
  const struct {
    const char* name;
    bool Result::*reader;
  } seeds[] = {{"shop-assortment", &Result::assortmentRead},
               {"shop-assortment-extra", &Result::assortmentRead},
               {"shop-bonuses", &Result::bonusesRead},
               {"market-filter", &Result::filterRead},
               {"market-listing-fixed", &Result::listingRead},
               {"market-listing-bid", &Result::listingRead},
               {"market-info-won", &Result::infoRead},
               {"market-info-bid", &Result::infoRead},
               {"market-own", &Result::ownListingRead},
               {"market-page", &Result::pageRead},
               {"market-message-page", &Result::pageMessageRead},
               {"market-message-listing", &Result::pageMessageRead},
               {"market-message-remove", &Result::pageMessageRead},
               {"tournament-settings", &Result::settingsRead},
               {"tournament-mode0", &Result::tournamentRead},
               {"tournament-mode1", &Result::tournamentRead},
               {"tournament-mode2", &Result::tournamentRead},
               {"tournament-standing", &Result::standingRead}};
  for (const auto& seed : seeds) {
    const std::vector<uint8_t> file = SeedBytes(seed.name);
    ASSERT_FALSE(file.empty()) << seed.name;
    const Result result = fuzz::ReadShopMarketRecords(file.data(), file.size());
    EXPECT_TRUE(result.*seed.reader) << seed.name;
    // Checked for every seed, not just the info and settings ones, so these two flags must also
    // hold when the bytes belong to another kind of record.
    EXPECT_TRUE(result.infoRoundTrips) << seed.name;
    EXPECT_TRUE(result.settingsRoundTrips) << seed.name;
  }
  const std::vector<uint8_t> assortment = SeedBytes("shop-assortment");
  // Pins a decoded value in addition to the success flag: this assortment must report three hot
  // pages.
  EXPECT_EQ(fuzz::ReadShopMarketRecords(assortment.data(), assortment.size()).hotPages, 3);
}

TEST_F(ModelItemsFuzz, ShopMarketSeedsCutOrFlippedReadSafely) {
  for (const char* name : {"shop-assortment", "shop-bonuses", "market-info-bid", "market-page", "market-own",
                           "tournament-mode1", "tournament-mode2", "tournament-standing"}) {
    const std::vector<uint8_t> seed = SeedBytes(name);
    ASSERT_FALSE(seed.empty()) << name;
    for (int round = 0; round < 150; ++round) {
      // As with the clan seeds, the prefix can have any length from 0 to the full size.
      std::vector<uint8_t> bytes(
          seed.begin(),
          seed.begin() + static_cast<std::ptrdiff_t>(Next(static_cast<uint32_t>(seed.size()) + 1)));
      for (uint32_t flips = Next(4); flips > 0 && !bytes.empty(); --flips) {
        bytes[Next(static_cast<uint32_t>(bytes.size()))] ^= static_cast<uint8_t>(1u << Next(8));
      }
      const fuzz::ShopMarketResult result = fuzz::ReadShopMarketRecords(bytes.data(), bytes.size());
      // Success of a reader is not required for damaged bytes, only that the two round-trip flags
      // stay true.
      ASSERT_TRUE(result.infoRoundTrips) << name << " " << round;
      ASSERT_TRUE(result.settingsRoundTrips) << name << " " << round;
    }
  }
}

// Player records from mutated seeds, their texts laid out with the block font: only the nick link of
// each tag reaches the link factory.
using ModelItemsFuzzLinks = test::LinkCountingFixture;

// Uses its own suite name because the test framework requires all tests of one suite to share a
// fixture class, and this one needs the link-counting fixture.
TEST_F(ModelItemsFuzzLinks, MutatedTagsPlantNoLinks) {
  std::vector<std::vector<uint8_t>> seeds;
  for (const char* name : {"tag-full", "tag-markup", "tagblock-full", "sortedblock", "player-full", "top"})
    seeds.push_back(SeedBytes(name));
  // The reader calls this for texts it has laid out and gets back how many calls reached the link
  // factory. It captures the fixture, so it must not outlive the test.
  const fuzz::LinkCounter linksOf = [this](const std::u16string& text) { return CallsFor(text); };
  std::mt19937 random{20261214};
  int32_t shown = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
    ASSERT_FALSE(bytes.empty());
    for (uint32_t flips = 1 + random() % 4; flips > 0; --flips) {
      // The string has seven characters, so modulo 7 never picks its terminating zero.
      const uint8_t markupByte = static_cast<uint8_t>("#{}|:[]"[random() % 7]);
      // About half of the edits insert a markup character, the others a random byte. The right
      // side is evaluated before the index, so the order of the draws is fixed.
      bytes[random() % bytes.size()] = random() % 2 == 0 ? markupByte : static_cast<uint8_t>(random());
    }
    const auto result = fuzz::ReadPlayerRecords(bytes.data(), bytes.size(), linksOf);
    ASSERT_EQ(result.strayLinks, 0) << round;
    shown += result.tagsShown;
  }
  // Without any tags shown, the check for stray links would pass while testing nothing. More than
  // 100 tags over 200 rounds rules that out.
  EXPECT_GT(shown, 100);
}

}  // namespace
}  // namespace qlx
