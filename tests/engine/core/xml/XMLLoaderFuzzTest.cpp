/*
 * Feeds generated, damaged and random documents to the fuzz body and checks whether they parsed
 * and how deep they went. Element() and Text() build well-formed content, Document() wraps it with
 * a declared entity, and Mutate() damages the result. The generator has a fixed seed, so a failing
 * round can be repeated.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/XmlFuzzBody.h"

namespace {

class XMLLoaderFuzz : public testing::Test {
 protected:
  // The fixture is built anew for each test, so every test starts from the same seed whatever ran
  // before it.
  std::mt19937 random{1214};

  // The bound must not be 0, as it is a divisor; Pick() therefore needs at least one choice.
  uint32_t Next(uint32_t bound) { return static_cast<uint32_t>(random() % bound); }

  std::string Pick(const std::vector<std::string>& choices) {
    return choices[Next(static_cast<uint32_t>(choices.size()))];
  }

  // Each choice is well-formed inside an element, but "&e;" only because Document() declares that
  // entity.
  std::string Text() {
    return Pick({"", "1", " \n\t", "a&amp;b", "&#x41;&#66;", "&e;", "<![CDATA[<x>]]>", "<!-- c -->",
                 "<?pi x?>", "\xC3\xA9", "text with spaces"});
  }

  // From depth 4 on an element closes itself, so generated documents nest at most five levels. The
  // prefix in "n:s" is never declared, so such names parse only as long as the parser does not
  // resolve namespaces.
  std::string Element(int depth) {
    const std::string name = Pick({"a", "b", "c", "config", "x", "y", "n:s"});
    std::string text = "<" + name;
    // The counter is part of the name, as in "id2" and "id1", because a repeated attribute would
    // make the document malformed.
    for (uint32_t i = Next(3); i > 0; --i)
      text +=
          " " + Pick({"id", "k", "v"}) + std::to_string(i) + "=\"" + Pick({"", "1", "&lt;", "q'q"}) + "\"";
    if (depth > 3 || Next(4) == 0) return text + "/>";
    text += ">" + Text();
    for (uint32_t i = Next(4); i > 0; --i) text += Element(depth + 1) + Text();
    return text + "</" + name + ">";
  }

  // A valid document: a declaration, now and then an internal subset, and one document element.
  std::string Document() {
    std::string text = Next(2) ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "";
    text += "<!DOCTYPE a [<!ENTITY e \"entity\">]>";
    return text + Element(0) + "\n";
  }

  std::string Mutate(std::string text) {
    switch (Next(4)) {
      case 0:
        // The new length runs from 0 up to the full size, so the text may be emptied or left
        // whole.
        text.resize(Next(static_cast<uint32_t>(text.size()) + 1));
        break;
      case 1:
        // Flips one to four single bits; the check for empty text keeps the bound above 0.
        for (uint32_t flips = 1 + Next(4); flips > 0 && !text.empty(); --flips) {
          text[Next(static_cast<uint32_t>(text.size()))] ^= static_cast<char>(1u << Next(8));
        }
        break;
      case 2:
        text.insert(Next(static_cast<uint32_t>(text.size()) + 1),
                    Pick({"<", ">", "&", "\"", "<!DOCTYPE", "]]>", "\0", "&#0;", "\xFF\xFE"}));
        break;
      default:
        for (uint32_t i = Next(40); i > 0; --i) text += static_cast<char>(random());
        break;
    }
    return text;
  }

  // The body takes a single buffer, so the flags go in as its first byte, ahead of the document.
  qlx::fuzz::XmlFuzzResult Run(const std::string& text, uint8_t flags) {
    std::string input(1, static_cast<char>(flags));
    input += text;
    return qlx::fuzz::ParseXml(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
};

TEST_F(XMLLoaderFuzz, GeneratedDocumentsParse) {
  for (int round = 0; round < 1000; ++round) {
    const std::string text = Document();
    // The two low bits of the round take each flag value from 0 to 3 in turn.
    const qlx::fuzz::XmlFuzzResult result = Run(text, static_cast<uint8_t>(round & 3));
    ASSERT_TRUE(result.parsed) << text;
    ASSERT_LE(result.depth, qlx::XMLLoader::kMaxDepth) << text;
  }
}

TEST_F(XMLLoaderFuzz, TruncatedFlippedAndPaddedDocumentsFailSafely) {
  for (int round = 0; round < 3000; ++round) {
    const std::string text = Mutate(Document());
    const qlx::fuzz::XmlFuzzResult result = Run(text, static_cast<uint8_t>(round & 3));
    // Damage may leave a valid document, for example when just the final line break is cut off, so
    // success is not checked, only the depth.
    ASSERT_LE(result.depth, qlx::XMLLoader::kMaxDepth) << text;
  }
}

TEST_F(XMLLoaderFuzz, RandomBytesFailSafely) {
  for (int round = 0; round < 2000; ++round) {
    std::string text(Next(200), '\0');
    for (char& c : text) c = static_cast<char>(random());
    // Half of the inputs get an opening tag, so that random bytes are also read as element
    // content.
    if (Next(2)) text = "<a>" + text;
    // Without any "<" there can be no root element, so such a text must not parse.
    EXPECT_FALSE(Run(text, static_cast<uint8_t>(round & 3)).parsed && text.find('<') == std::string::npos);
  }
}

TEST_F(XMLLoaderFuzz, DeepAndWideDocumentsStayBounded) {
  // Just below, at and just above the limit of 256, then far beyond it; the depth must stay within
  // the limit even when the parse fails.
  for (int depth : {255, 256, 257, 300, 5000}) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<e a=\"1\">";
    for (int i = 0; i < depth; ++i) text += "</e>";
    const qlx::fuzz::XmlFuzzResult result = Run(text, 3);
    EXPECT_EQ(result.parsed, depth <= 256) << depth;
    EXPECT_LE(result.depth, 256) << depth;
  }
}

}  // namespace
