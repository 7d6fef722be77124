/*
 * Checks the results body of a battle scenario variant from both sides: against bytes written by
 * hand and through ReadGameResult, the client's reader. The summary and rows joined by HandWritten
 * serve as the reference, and damaged copies of them show that the reader refuses bad input whole.
 * The last test makes sure BattleScenario accepts the variant's constant.
 */
#include "tools/testpeer/ResultsVariant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameResultItem.h"
#include "game/model/GameResultSummary.h"
#include "game/model/PlayerTag.h"
#include "tests/support/MemoryFileOf.h"
#include "tools/testpeer/BattleScenario.h"

namespace qlx::test::results_variant_test {
namespace {

using testpeer::Bytes;

// The summary (39 bytes) and the two rows of the variant, written out by hand.
const Bytes kSummary = {
    0x02, 0x00, 0x01, 0x00,                          // 2 killed, 1 lost
    0x78, 0x00, 0x00, 0x00, 0x54, 0x01, 0x00, 0x00,  // 120 taken, 340 given
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00,              // reserved, won, reserved
    0xDC, 0x05, 0x00, 0x00,                          // 1500 experience
    0x48, 0xE8, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,  // 125000 ms
    0x00, 0x08, 0x20, 0x28, 0x00,                    // reserved, bits 3 and 13, 40 money
    0x00, 0x00, 0x00, 0x00,                          // reserved
};
// Each row takes 20 bytes, its nick preceded by a 16-bit length. With the count that makes 42
// bytes, and 39 + 42 = 81 for the whole body.
const Bytes kRows = {
    0x02, 0x00,                                                              // two rows
    0x06, 0x00, 'A',  'l',  'p',  'h',  'a',  '1',  0x01, 0x00, 0x00, 0x00,  // nick, level 1, rank, clan
    0x00, 0x00, 0x0C, 0x00, 0xBC, 0x02, 0x08, 0x00,                          // flags, 12, 700, bit 3
    0x06, 0x00, 'B',  'r',  'a',  'v',  'o',  '2',  0x05, 0x00, 0x00, 0x00,  // nick, level 5, rank, clan
    0x00, 0x00, 0x03, 0x00, 0x20, 0x03, 0x00, 0x00,                          // flags, 3, 800, none
};

Bytes HandWritten() {
  Bytes body = kSummary;
  body.insert(body.end(), kRows.begin(), kRows.end());
  return body;
}

TEST(ResultsVariant, TheResultIsTheBodyWrittenByHand) {
  // Checks the hand-written summary against the reader's own size first, so a miscounted byte is
  // not mistaken for a wrong variant body.
  ASSERT_EQ(kSummary.size(), static_cast<size_t>(GameResultSummary::kWireSize));
  EXPECT_EQ(testpeer::ResultsVariantBody(), HandWritten());
}

TEST(ResultsVariant, TheClientReadsTheResultBack) {
  GameResultSummary summary;
  std::vector<IntrusivePtr<GameResultItem>> rows;
  ASSERT_TRUE(ReadGameResult(FileOf(testpeer::ResultsVariantBody()), summary, rows));
  EXPECT_EQ(summary.unitsKilled, 2);
  EXPECT_EQ(summary.unitsLost, 1);
  EXPECT_EQ(summary.damageTaken, 120);
  EXPECT_EQ(summary.damageGiven, 340);
  EXPECT_EQ(summary.outcome, 1);
  EXPECT_EQ(summary.experience, 1500);
  EXPECT_EQ(summary.elapsed, 125000);
  // The bytes 0x08 0x20 are read low byte first: bit 13 (8192) plus bit 3 (8).
  EXPECT_EQ(summary.expModifiers, 0x2008);
  EXPECT_EQ(summary.money, 40);
  // Has to stop the test on a wrong count, because the rows are indexed below.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->tag->nick, "Alpha1");
  EXPECT_EQ(rows[0]->score, 12);
  EXPECT_EQ(rows[0]->rawExperience, 700);
  EXPECT_EQ(rows[0]->value3, 0x0008);
  EXPECT_EQ(rows[1]->tag->nick, "Bravo2");
  EXPECT_EQ(rows[1]->tag->level, 5);
  EXPECT_EQ(rows[1]->rawExperience, 800);
}

TEST(ResultsVariant, ShortOrOverAnnouncedResultsReadAsNothing) {
  Bytes overAnnounced = HandWritten();
  // The row count directly follows the summary, at offsets 39 and 40.
  overAnnounced[kSummary.size()] = 0xFF;
  overAnnounced[kSummary.size() + 1] = 0xFF;  // 65535 rows, two sent
  Bytes cut = HandWritten();
  // Leaves 78 bytes: the summary and the first row are complete and only the second row is short.
  cut.resize(cut.size() - 3);
  // One byte less than the summary, 38 of 39, so not even that part can be read.
  const Bytes summaryOnly(kSummary.begin(), kSummary.end() - 1);
  for (const Bytes& body : {overAnnounced, cut, summaryOnly}) {
    GameResultSummary summary;
    // Both outputs are filled beforehand to show that a refused body changes neither. The cut body
    // holds a readable summary with 40 money, so a reader that stored it before failing on the
    // rows would overwrite the 99.
    summary.money = 99;
    std::vector<IntrusivePtr<GameResultItem>> rows(1);
    EXPECT_FALSE(ReadGameResult(FileOf(body), summary, rows)) << body.size();
    EXPECT_EQ(summary.money, 99);
    EXPECT_EQ(rows.size(), 1u);
  }
}

TEST(ResultsVariant, IsRegisteredWithTheBattleScenario) {
  testpeer::BattleScenario scenario;
  EXPECT_TRUE(scenario.UseVariant(testpeer::kResultsVariant));
}

}  // namespace
}  // namespace qlx::test::results_variant_test
