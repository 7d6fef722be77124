/*
 * Checks how "$hierarchy.key" tokens in a text are replaced by the current language's texts, again
 * and again until none is left or a bound stops it. The same walk over a text also serves queries
 * for missing and for empty keys, while lookups that fail are noted in a bounded list that the
 * caller takes. The last test reaches substitution through the core layer's localizer, which works
 * only while the manager lives. A test with its own files must write them before the first use of
 * the manager, which loads them when it is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/locale/LocaleManager.h"
#include "tests/engine/gui/locale/LocaleFixture.h"

namespace qlx::test::substitute_test {
namespace {

using Texts = std::vector<std::string>;

std::u16string Substituted(std::u16string_view text) { return LocaleManager::Instance().Substitute(text); }
std::u16string Localized(std::u16string_view text) { return ::qlx::Localize(text, 7); }

// The sample English texts.
using Substitute = LocaleFixture;

TEST_F(Substitute, Table) {
  // Creates the manager up front, so that its loading lines do not count as warnings of the first
  // case.
  LocaleManager::Instance();
  struct Case {
    std::u16string text;
    std::u16string result;
    size_t warnings;
  };
  // A blank, comma, hyphen, bracket, "$" or unpaired surrogate ends a key. A full stop before a
  // blank stays in the text, but at the end of the text it belongs to the key: "$hierarchy.ok."
  // asks for "ok." and finds nothing. A bare prefix at the end is left alone, while before a blank
  // it vanishes without a warning.
  const Case cases[] = {
      {u"", u"", 0},
      {u"no token here", u"no token here", 0},
      {u"$hierarchy.", u"$hierarchy.", 0},
      {u"$hierarchy.ok", u"OK", 0},
      {u"$hierarchy.a", u"", 1},
      {u"$hierarchy.ok. Next", u"OK. Next", 0},
      {u"$hierarchy.ok.", u"", 1},
      {u"$hierarchy.ok-x", u"OK-x", 0},
      {u"$hierarchy.ok, $hierarchy.no", u"OK, No", 0},
      {u"$hierarchy. x", u" x", 0},
      {u"$hierarchy.. x", u". x", 0},
      {u"$hierarchy... x", u".. x", 0},
      {u"[$hierarchy.test.nested]", u"[First line!]", 0},
      {u"$hierarchy.test.line1$hierarchy.yes", u"First lineYes", 0},
      {u"$hierarchy.hint.unithinthp", u"Hit points: %d / %d", 0},
      {u"$HIERARCHY.ok", u"$HIERARCHY.ok", 0},
      {u"$hierarchy.ok\xD800", u"OK\xD800", 0},
      {u"\xDC00$hierarchy.\xD800", u"\xDC00\xD800", 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.text.begin(), test.text.end()));
    FreshLog();
    EXPECT_EQ(Substituted(test.text), test.result);
    EXPECT_EQ(log->lines.size(), test.warnings);
  }
}

// A text that contains its own token would be replaced forever, so the number of replacements is
// bounded. What has been built by then is returned with its last tokens unreplaced, and the log
// names the original text.
TEST_F(Substitute, SelfReferenceStopsAtTheBound) {
  LocaleManager::Instance();
  FreshLog();
  EXPECT_EQ(Substituted(u"$hierarchy.test.self"), u"$hierarchy.test.self");
  EXPECT_EQ(log->Texts(),
            (Texts{"LocaleManager::Substitute: substitution limit reached: $hierarchy.test.self"}));

  FreshLog();
  const std::u16string twice = Substituted(u"<$hierarchy.test.twice>");
  // 256 replacements, each adding one token and a blank: 257 tokens of 21 units, 256 blanks.
  EXPECT_EQ(twice.size(), 5655u);
  EXPECT_EQ(twice.substr(0, 23), u"<$hierarchy.test.twice ");
  EXPECT_EQ(twice.substr(twice.size() - 22), u"$hierarchy.test.twice>");
  EXPECT_EQ(log->Texts(),
            (Texts{"LocaleManager::Substitute: substitution limit reached: <$hierarchy.test.twice>"}));
}

// The length is bounded as well, since a text that doubles its tokens grows long before the count
// runs out.
TEST_F(Substitute, LengthCap) {
  Tree({{"data/language/english-1252.xml",
         "<hierarchy><big>$hierarchy.big $hierarchy.big " + std::string(30000, 'x') + "</big><long>" +
             std::string(10000, 'k') + "</long><" + std::string(10000, 'k') + ">K</" +
             std::string(10000, 'k') + "></hierarchy>"}});
  LocaleManager::Instance();
  FreshLog();
  const std::u16string big = Substituted(u"$hierarchy.big");
  // The text of "big" is 30030 units: two tokens of 14, two blanks and 30000 letters. The first
  // replacement gives 30030 and the second 30030 - 14 + 30030 = 60046; a third would give 90062
  // and is not made.
  EXPECT_EQ(big.size(), 60046u);
  EXPECT_EQ(log->lines.size(), 1u);
  // A very long key is still found whole. With a full stop at the very end it is a different key
  // and gives an empty text.
  EXPECT_EQ(Substituted(u"$hierarchy." + std::u16string(10000, u'k')), u"K");
  EXPECT_EQ(Substituted(u"$hierarchy." + std::u16string(10000, u'k') + u"."), u"");
}

TEST_F(Substitute, MissingKeysAreTheKeysOfNeitherLanguageEachOnceAndUnlogged) {
  LocaleManager& manager = LocaleManager::Instance();
  // Russian, with English as its default language.
  ASSERT_TRUE(manager.SwitchLanguage(12));
  struct Case {
    std::u16string text;
    Texts missing;
  };
  // "test.english" is absent in Russian but held by the default language, so it is not missing. A
  // key asked for twice is listed once, in the order of first appearance.
  const Case cases[] = {
      {u"", {}},
      {u"no token here", {}},
      {u"$hierarchy.", {}},
      {u"$hierarchy.ok", {}},
      {u"$hierarchy.test.english", {}},
      {u"[$hierarchy.test.nested]", {}},
      {u"$hierarchy.nothing", {"nothing"}},
      {u"$hierarchy.nothing. $hierarchy.ok, $hierarchy.gone.key $hierarchy.nothing", {"nothing", "gone.key"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.text.begin(), test.text.end()));
    FreshLog();
    EXPECT_EQ(manager.MissingKeys(test.text), test.missing);
    EXPECT_EQ(log->Texts(), Texts{});
  }
}

TEST_F(Substitute, MissingKeysFollowTheTextsSubstitutePutsIn) {
  Tree({{"data/language/english-1252.xml",
         "<hierarchy><outer>[$hierarchy.inner.gone]</outer><self>$hierarchy.self</self></hierarchy>"}});
  const LocaleManager& manager = LocaleManager::Instance();
  // The token "outer" itself is found; the missing key stands only in the text put in for it.
  EXPECT_EQ(manager.MissingKeys(u"$hierarchy.outer"), Texts{"inner.gone"});
  // Bounded as Substitute is.
  EXPECT_EQ(manager.MissingKeys(u"$hierarchy.self"), Texts{});
}

// Each key that Lookup finds in neither language is noted once until it is taken, whatever asked for it; a
// key the default language holds is no miss, and MissingKeys notes nothing.
TEST_F(Substitute, TakeMissedKeysGivesTheKeysOfNeitherLanguageSinceTheLastTake) {
  LocaleManager& manager = LocaleManager::Instance();
  // Russian, with English as its default language.
  ASSERT_TRUE(manager.SwitchLanguage(12));
  // Empties the list first, so that only misses made below are counted.
  manager.TakeMissedKeys();
  Substituted(u"$hierarchy.nothing $hierarchy.test.english $hierarchy.gone.key $hierarchy.nothing");
  // The localizer leads to the same lookup, so its miss joins the same list.
  Localized(u"[$hierarchy.also.gone]");
  EXPECT_EQ(manager.MissingKeys(u"$hierarchy.asked.only"), Texts{"asked.only"});
  EXPECT_EQ(manager.TakeMissedKeys(), (Texts{"nothing", "gone.key", "also.gone"}));
  // Taking the keys also clears them.
  EXPECT_EQ(manager.TakeMissedKeys(), Texts{});
}

TEST_F(Substitute, TakeMissedKeysKeepsABoundedNumber) {
  LocaleManager& manager = LocaleManager::Instance();
  manager.TakeMissedKeys();
  // Makes 300 different misses, more than the list holds.
  for (int32_t i = 0; i < 300; ++i) Substituted(u"$hierarchy.gone.k" + Utf8ToWide(std::to_string(i)));
  const Texts missed = manager.TakeMissedKeys();
  // The first 256 are kept, k0 to k255; the 44 later ones are dropped rather than pushing out
  // older keys.
  ASSERT_EQ(missed.size(), 256u);
  EXPECT_EQ(missed.front(), "gone.k0");
  EXPECT_EQ(missed.back(), "gone.k255");
}

// The keys whose text is empty in the language Lookup takes them from, once each, also of the texts they
// put in.
TEST_F(Substitute, EmptyKeysAreTheKeysWhoseTextIsEmpty) {
  Tree({{"data/language/english-1252.xml",
         "<hierarchy><blank></blank><full>x</full><outer>[$hierarchy.blank]</outer></hierarchy>"}});
  const LocaleManager& manager = LocaleManager::Instance();
  struct Case {
    std::u16string text;
    Texts empty;
  };
  // A key that does not exist, such as "none", is missing and not empty, so it is not listed.
  const Case cases[] = {
      {u"", {}},
      {u"$hierarchy.full $hierarchy.none", {}},
      {u"$hierarchy.blank", {"blank"}},
      {u"$hierarchy.outer", {"blank"}},
      {u"$hierarchy.blank. $hierarchy.full $hierarchy.blank", {"blank"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.text.begin(), test.text.end()));
    EXPECT_EQ(manager.EmptyKeys(test.text), test.empty);
  }
}

// The text localizer of the core layer.
using Localize = LocaleFixture;

// Without a manager a text passes through unchanged, tokens included, both before its creation and
// after its destruction. Both ways into the localizer are tried, the free function and the
// registry.
TEST_F(Localize, SubstitutesOnlyWhileTheManagerLives) {
  EXPECT_EQ(Localized(u"$hierarchy.ok!"), u"$hierarchy.ok!");
  LocaleManager::Instance();
  EXPECT_EQ(Localized(u"$hierarchy.ok!"), u"OK!");
  EXPECT_EQ(TextLocalizerRegistry::Get().Localize(u"$hierarchy.hint.door_opened"), u"Open door");
  Singleton<LocaleManager>::Destroy();
  EXPECT_EQ(Localized(u"$hierarchy.ok!"), u"$hierarchy.ok!");
  EXPECT_EQ(TextLocalizerRegistry::Get().Localize(u"$hierarchy.ok"), u"$hierarchy.ok");
}

}  // namespace
}  // namespace qlx::test::substitute_test
