/*
 * Tests the table that maps XML names to reader functions. Read first walks the table for
 * attributes and defaults, then walks the element's children in document order, and stops early
 * when a reader returns false. A recorder that notes every applied value makes that order visible;
 * a second record type shows how parsed values are converted to fields, written out again and
 * applied one at a time.
 */
#include "engine/core/xml/XMLKeyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"

namespace {

using qlx::IntrusivePtr;
using qlx::XMLElement;
using qlx::XMLKeyPlace;
using qlx::XMLKeyValue;

// Every applied key as "name=text", with "*" after the name when the value came with a child element and "@"
// when it is an attribute's value.
struct Recorder {
  // Kept in call order, so comparing the list checks the sequence as well as the values.
  std::vector<std::string> applied;
};

using RecorderKeys = qlx::XMLKeyTable<Recorder>;

// A default comes with neither an element nor an attribute, so it has no mark: "mode=auto" against
// "mode*=" for an empty child.
void Record(Recorder& recorder, const XMLKeyValue& value) {
  recorder.applied.push_back(value.name + (value.element ? "*" : "") + (value.attribute ? "@" : "") + "=" +
                             value.text);
}

// Takes lists of pairs, not maps, because repeated child names and their order matter to the
// tests.
IntrusivePtr<XMLElement> ElementOf(std::vector<std::pair<std::string, std::string>> children,
                                   std::vector<std::pair<std::string, std::string>> attributes = {}) {
  auto element = qlx::MakeIntrusive<XMLElement>();
  for (const auto& [name, text] : children) {
    auto child = qlx::MakeIntrusive<XMLElement>();
    child->AppendText(text.data(), text.size());
    element->AddChild(name, child);
  }
  for (const auto& [name, value] : attributes) element->SetAttribute(name, value);
  return element;
}

TEST(XMLKeyTable, AttributesInTableOrderThenDefaultsThenChildrenInDocumentOrder) {
  // A key without a place, such as "x", is read from children only, so the attribute x="8" is
  // ignored. "pivot" is for attributes only, so a child of that name counts as unknown.
  RecorderKeys keys = {
      {"size", Record, XMLKeyPlace::kAttribute},     {"x", Record},
      {"pivot", Record, XMLKeyPlace::kAttribute},    {"mode", Record, XMLKeyPlace::kChild, "auto"},
      {"y", Record, XMLKeyPlace::kChildOrAttribute}, {"scale", Record, XMLKeyPlace::kAttribute, "1"},
  };
  keys.SetUnknownChild([](Recorder& recorder, const XMLKeyValue& value) {
    recorder.applied.push_back("unknown " + value.name);
  });
  const auto element = ElementOf({{"x", "3"}, {"pivot", "9"}, {"y", "4"}, {"x", "5"}},
                                 {{"pivot", "2"}, {"size", "10"}, {"x", "8"}, {"y", "6"}});
  Recorder recorder;
  EXPECT_TRUE(keys.Read(recorder, *element));
  // The first five come from the table walk: attributes where present, defaults for the absent
  // "mode" and "scale". The other four are the children. "y" is applied twice, 6 and then 4, so
  // with an ordinary field the child's value would win.
  const std::vector<std::string> expected = {"size@=10", "pivot@=2",      "mode=auto", "y@=6", "scale=1",
                                             "x*=3",     "unknown pivot", "y*=4",      "x*=5"};
  EXPECT_EQ(recorder.applied, expected);
}

TEST(XMLKeyTable, DefaultOnlyForAnAbsentKey) {
  const RecorderKeys keys = {
      {"mode", Record, XMLKeyPlace::kChild, "auto"},
      {"scale", Record, XMLKeyPlace::kChildOrAttribute, "1"},
  };
  // An empty child still counts as present and suppresses the default. An attribute "mode" does
  // not, since that key is read from children only.
  const struct {
    IntrusivePtr<XMLElement> element;
    std::vector<std::string> expected;
  } cases[] = {
      {ElementOf({}), {"mode=auto", "scale=1"}},
      {ElementOf({{"mode", ""}}), {"scale=1", "mode*="}},
      {ElementOf({}, {{"scale", "2"}, {"mode", "x"}}), {"mode=auto", "scale@=2"}},
      {ElementOf({{"scale", "3"}}), {"mode=auto", "scale*=3"}},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    keys.Read(recorder, *c.element);
    EXPECT_EQ(recorder.applied, c.expected);
  }
}

TEST(XMLKeyTable, UnknownChildrenAreSkippedSilentlyByDefault) {
  const RecorderKeys keys = {{"x", Record}};
  Recorder recorder;
  // Names are case-sensitive: "X" is not "x" and is skipped along with "y".
  EXPECT_TRUE(keys.Read(recorder, *ElementOf({{"X", "1"}, {"y", "2"}, {"x", "3"}}, {{"x", "4"}})));
  EXPECT_EQ(recorder.applied, std::vector<std::string>{"x*=3"});
}

TEST(XMLKeyTable, AReaderReturningFalseEndsTheWalk) {
  // A reader may return nothing, as Record does, or a bool. The value that stops the walk is still
  // recorded, because the lambda records before it returns; the second "a" is never reached.
  const RecorderKeys keys = {
      {"a", Record},
      {"stop",
       [](Recorder& recorder, const XMLKeyValue& value) {
         Record(recorder, value);
         return false;
       }},
  };
  Recorder recorder;
  EXPECT_FALSE(keys.Read(recorder, *ElementOf({{"a", "1"}, {"stop", "2"}, {"a", "3"}})));
  EXPECT_EQ(recorder.applied, (std::vector<std::string>{"a*=1", "stop*=2"}));
}

// The integer members are narrower than the numbers fed to them, so the conversion can be seen.
struct Record16 {
  int16_t small = -1;
  uint8_t tiny = 0;
  float number = 0.0f;
  bool flag = false;
  std::string text = "unset";
};

TEST(XMLKeyTable, FieldsConvertTheParsedValueToTheMemberType) {
  const qlx::XMLKeyTable<Record16> keys = {
      {"small", qlx::XMLField(&Record16::small, qlx::StringToUShort)},
      {"tiny", qlx::XMLField(&Record16::tiny, qlx::ToInt)},
      {"number", qlx::XMLField(&Record16::number, qlx::ToDouble)},
      {"flag", qlx::XMLField(&Record16::flag, qlx::ParseBool)},
      {"text", qlx::XMLField(&Record16::text)},
  };
  Record16 record;
  keys.Read(record,
            *ElementOf(
                {{"small", "70000"}, {"tiny", "-1"}, {"number", "2.5"}, {"flag", "YES"}, {"text", " a&b "}}));
  // 70000 - 65536 = 4464, and -1 wraps to 255 in the unsigned byte.
  EXPECT_EQ(record.small, 4464);
  EXPECT_EQ(record.tiny, 255);
  EXPECT_EQ(record.number, 2.5f);
  EXPECT_TRUE(record.flag);
  // A text field without a parser takes the text as it is, blanks included.
  EXPECT_EQ(record.text, " a&b ");
}

TEST(XMLKeyTable, WriteListsTheWrittenKeysInTableOrderAndApplyReadsOneKey) {
  // The nullopt fills the place of the default so that a writer can follow it. "flag" has no
  // writer and is therefore left out of the output.
  const qlx::XMLKeyTable<Record16> keys = {
      {"text", qlx::XMLField(&Record16::text), XMLKeyPlace::kChild, std::nullopt,
       [](const Record16& record) { return record.text; }},
      {"flag", qlx::XMLField(&Record16::flag, qlx::ParseBool)},
      {"small", qlx::XMLField(&Record16::small, qlx::StringToUShort), XMLKeyPlace::kChild, std::nullopt,
       [](const Record16& record) { return std::to_string(record.small); }},
  };
  Record16 record;
  // Apply looks up one key by name without any element, and answers false for a name that is not
  // in the table.
  EXPECT_TRUE(keys.Apply(record, "small", "12"));
  EXPECT_FALSE(keys.Apply(record, "missing", "1"));
  std::vector<std::string> written;
  keys.Write(record,
             [&](const std::string& name, const std::string& text) { written.push_back(name + "=" + text); });
  // "text" was never applied, so its initial value is written; the order is that of the table, not
  // of the calls.
  EXPECT_EQ(written, (std::vector<std::string>{"text=unset", "small=12"}));
}

}  // namespace
