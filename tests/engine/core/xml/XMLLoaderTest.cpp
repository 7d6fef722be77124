/*
 * Tests the loader that turns XML from memory or disk into a tree of XMLElement objects. The root
 * it answers with is a container, and the document element is its child. Execute either replaces
 * the root's children or merges into them, and on a syntax error it leaves the root alone unless
 * told to keep the partial tree. Further tests cover how long strings and elements live, how files
 * are read, and the limits on nesting and entities. Errors are checked through the recording log.
 */
#include "engine/core/xml/XMLLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/files/File.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/xml/ParsePoint.h"
#include "engine/core/xml/XMLElement.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace {

namespace fs = std::filesystem;
using qlx::IntrusivePtr;
using qlx::XMLElement;

// The loader is gone when this returns, so every test that uses it also relies on the tree
// outliving its loader. Without a root the loader makes its own.
IntrusivePtr<XMLElement> Parse(const std::string& text, const IntrusivePtr<XMLElement>& root = nullptr,
                               bool replace = true, bool keepOnError = false) {
  qlx::XMLLoader loader(qlx::test::FileOfText(text), root);
  return loader.Execute(replace, keepOnError);
}

// Copies the names, so the result may outlive the element.
std::vector<std::string> ChildNames(const XMLElement& element) {
  std::vector<std::string> names;
  for (const auto& child : element.GetChildren()) names.emplace_back(child.name);
  return names;
}

// Record the sizes the parser asks for.
class CountingMemoryFile : public qlx::MemoryFile {
 public:
  int32_t Read(void* destination, int32_t count) override {
    requests.push_back(count);
    return MemoryFile::Read(destination, count);
  }
  std::vector<int32_t> requests;
};

// The same for a file on disk, where the sizes show how the loader cuts the file into pieces.
class CountingDiskFile : public qlx::File {
 public:
  int32_t Read(void* destination, int32_t count) override {
    requests.push_back(count);
    return File::Read(destination, count);
  }
  std::vector<int32_t> requests;
};

class XMLLoaderTest : public testing::Test {
 protected:
  qlx::test::ScopedWorkingFolder folder;
  std::shared_ptr<qlx::test::RecordingLogTarget> log = qlx::test::AttachRecordingLog();
};

TEST_F(XMLLoaderTest, ElementTextIsItsCharacterDataUntrimmed) {
  const IntrusivePtr<XMLElement> root = Parse("<a>1</a>");
  ASSERT_TRUE(root);
  ASSERT_EQ(ChildNames(*root), std::vector<std::string>{"a"});
  EXPECT_EQ(root->FindChild("a")->GetText(), "1");
  EXPECT_EQ(root->GetParent(), nullptr);
  // The document element hangs below the returned root, which itself has no parent.
  EXPECT_EQ(root->FindChild("a")->GetParent(), root.get());

  const IntrusivePtr<XMLElement> nested =
      Parse("<?xml version=\"1.0\"?>\n<a>\n  <b>x</b> mid\n  <c/>\n</a>\n");
  ASSERT_TRUE(nested);
  const IntrusivePtr<XMLElement> a = nested->FindChild("a");
  // The pieces around the children are joined: "\n  " before b, " mid\n  " between b and c, and
  // "\n" after c. The blanks are kept.
  EXPECT_EQ(a->GetText(), "\n   mid\n  \n");
  EXPECT_EQ(ChildNames(*a), (std::vector<std::string>{"b", "c"}));
  // Line breaks outside the document element are not collected as the root's text.
  EXPECT_EQ(nested->GetText(), "");
}

TEST_F(XMLLoaderTest, AttributesAndEntities) {
  const IntrusivePtr<XMLElement> root = Parse("<a k=\"v&amp;w\" e=\"\" k2='x'>&lt;&#x41;</a>");
  ASSERT_TRUE(root);
  const IntrusivePtr<XMLElement> a = root->FindChild("a");
  EXPECT_EQ(a->GetAttribute("k"), "v&w");
  EXPECT_EQ(a->GetAttribute("k2"), "x");
  EXPECT_EQ(a->GetAttribute("e"), "");
  EXPECT_EQ(a->GetAttribute("missing"), "");
  // An empty and a missing attribute both read as "", so the count shows that the empty one was
  // stored.
  EXPECT_EQ(a->GetAttributes().size(), 3u);
  EXPECT_EQ(a->GetText(), "<A");
}

// Attributes come out sorted by name, whatever their order in the document or of later sets.
TEST_F(XMLLoaderTest, AttributesAreListedByName) {
  const IntrusivePtr<XMLElement> root = Parse("<a zeta=\"1\" alpha=\"2\" mid=\"3\" Beta=\"4\"/>");
  ASSERT_TRUE(root);
  const IntrusivePtr<XMLElement> a = root->FindChild("a");
  a->SetAttribute("mid", "5");
  a->SetAttribute("b", "6");
  std::vector<std::string> pairs;
  for (const auto& [name, value] : a->GetAttributes())
    pairs.push_back(std::string(name) + "=" + std::string(value));
  // The order is by character code, so "Beta" comes before "alpha". Setting "mid" again replaced
  // its value in place, while "b" was added.
  EXPECT_EQ(pairs, (std::vector<std::string>{"Beta=4", "alpha=2", "b=6", "mid=5", "zeta=1"}));
}

// Parsed elements share their document's memory; any one of them keeps working after the loader, the
// root and every other element are gone (the sanitizer build checks the memory).
TEST_F(XMLLoaderTest, AnElementOutlivesTheRestOfItsDocument) {
  IntrusivePtr<XMLElement> kept;
  {
    const IntrusivePtr<XMLElement> root = Parse("<a><b k=\"v\">text<c/></b><d/></a>");
    ASSERT_TRUE(root);
    kept = root->FindChildByPath("a.b");
    // Cuts the document element from the root, so that the element held in "kept" loses its parent
    // when the rest is released.
    root->RemoveAllChildren();
  }
  ASSERT_TRUE(kept);
  // One reference, the one held here: neither the loader nor the former parent still holds the
  // element.
  EXPECT_EQ(kept->RefCount(), 1);
  EXPECT_EQ(kept->GetParent(), nullptr);
  EXPECT_EQ(kept->GetAttribute("k"), "v");
  EXPECT_EQ(kept->GetText(), "text");
  EXPECT_EQ(ChildNames(*kept), (std::vector<std::string>{"c"}));
  // A parsed element can still take children that were built by code.
  kept->AddChild("e", qlx::MakeIntrusive<XMLElement>());
  EXPECT_EQ(ChildNames(*kept), (std::vector<std::string>{"c", "e"}));
}

// Names and values handed out as views stay valid while any element of their document lives.
TEST_F(XMLLoaderTest, AttributeViewsOutliveTheLoaderAndTheRoot) {
  IntrusivePtr<XMLElement> kept;
  std::vector<std::pair<std::string_view, std::string_view>> views;
  std::optional<std::string_view> found;
  XMLElement::Child entry;
  {
    const IntrusivePtr<XMLElement> root =
        Parse("<a x=\"1\"><b name=\"first\" id=\"-1\" long=\"" + std::string(200, 'v') + "\"/></a>");
    ASSERT_TRUE(root);
    kept = root->FindChildByPath("a.b");
    // Only views are stored, not characters, so the comparisons below read the document's own
    // memory.
    for (const auto& attribute : kept->GetAttributes()) views.push_back(attribute);
    found = root->FindChild("a")->FindAttribute("x");
    entry = root->GetChildren().front();
    root->RemoveAllChildren();
  }
  EXPECT_EQ(entry.name, "a");
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0].first, "id");
  EXPECT_EQ(views[0].second, "-1");
  EXPECT_EQ(views[1].first, "long");
  EXPECT_EQ(views[1].second, std::string(200, 'v'));
  EXPECT_EQ(views[2].first, "name");
  EXPECT_EQ(views[2].second, "first");
  // Another element of the same document: kept alive by the element still held.
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, "1");
}

// One root merged from two files: both files' names, values and texts stay valid after the loader and
// the files are gone.
TEST_F(XMLLoaderTest, ARootMergedFromTwoFilesKeepsBothFilesStrings) {
  auto root = qlx::MakeIntrusive<XMLElement>();
  std::optional<std::string_view> firstValue;
  {
    qlx::XMLLoader loader(qlx::test::FileOfText("<first k=\"one\">text one<inner v=\"deep\"/></first>"),
                          root);
    // With replace off, the second run adds its element beside "first". The loader answers with
    // the same root it was given.
    ASSERT_EQ(loader.Execute(false, false), root);
    // Taken before the second file is parsed, so it also shows that a later parse leaves the
    // earlier strings in place.
    firstValue = root->FindChildByPath("first.inner")->FindAttribute("v");
    loader.SetSource(qlx::test::FileOfText("<second k=\"two\">text two</second>"));
    ASSERT_EQ(loader.Execute(false, false), root);
  }
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(root->FindChild("first")->GetAttribute("k"), "one");
  EXPECT_EQ(root->FindChild("first")->GetText(), "text one");
  EXPECT_EQ(root->FindChild("second")->GetAttribute("k"), "two");
  EXPECT_EQ(root->FindChild("second")->GetText(), "text two");
  ASSERT_TRUE(firstValue);
  EXPECT_EQ(*firstValue, "deep");
}

TEST_F(XMLLoaderTest, FindChildByPathLogsOnlyAMissingInnerLevel) {
  const IntrusivePtr<XMLElement> root = Parse("<a><b><c>deep</c></b><B/></a>");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->FindChildByPath("a.b.c")->GetText(), "deep");
  // A path of one level is the same lookup as FindChild.
  EXPECT_EQ(root->FindChildByPath("a"), root->FindChild("a"));
  EXPECT_FALSE(root->FindChildByPath("a.x"));
  EXPECT_FALSE(root->FindChild("A"));
  // A missing last level is an ordinary answer and is not logged. This must be checked before the
  // calls below add lines.
  EXPECT_EQ(log->lines.size(), 0u);
  EXPECT_FALSE(root->FindChildByPath("x.b"));
  EXPECT_EQ(log->CountLinesWith("Resource path x not found."), 1);
  // The message names the level that was missing, "q", and not the whole path.
  EXPECT_FALSE(root->FindChildByPath("a.q.c"));
  EXPECT_EQ(log->CountLinesWith("Resource path q not found."), 1);
}

TEST_F(XMLLoaderTest, ReplaceAndMergeIntoARoot) {
  auto root = qlx::MakeIntrusive<XMLElement>();
  auto p = qlx::MakeIntrusive<XMLElement>();
  auto q = qlx::MakeIntrusive<XMLElement>();
  root->AddChild("p", p);
  root->AddChild("q", q);

  // Merging removes the old child of the same name and adds the new one; "p" stays the same
  // object, and the removed "q" loses its parent.
  EXPECT_EQ(Parse("<q>new</q>", root, false), root);
  EXPECT_EQ(Parse("<r/>", root, false), root);
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"p", "q", "r"}));
  EXPECT_EQ(root->FindChild("q")->GetText(), "new");
  EXPECT_EQ(root->FindChild("p"), p);
  EXPECT_EQ(q->GetParent(), nullptr);

  // With replace on, all former children go, whatever their names.
  EXPECT_EQ(Parse("<s/>", root, true), root);
  EXPECT_EQ(ChildNames(*root), std::vector<std::string>{"s"});
  EXPECT_EQ(p->GetParent(), nullptr);
}

TEST_F(XMLLoaderTest, OneLoaderMergesSeveralSourcesIntoItsRoot) {
  qlx::XMLLoader loader(qlx::test::FileOfText("<a>1</a>"));
  // The root exists before the first run and can be fetched early.
  const IntrusivePtr<XMLElement> root = loader.GetRoot();
  EXPECT_EQ(loader.Execute(false, false), root);
  loader.SetSource(qlx::test::FileOfText("<b>2</b>"));
  EXPECT_EQ(loader.Execute(false, false), root);
  loader.SetSource(qlx::test::FileOfText("<a>3</a>"));
  EXPECT_EQ(loader.Execute(false, false), root);
  // The second "a" did not take the place of the first: the old one was removed and the new one
  // added at the end, behind "b".
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(root->FindChild("a")->GetText(), "3");
  // The source is read up: another run finds no document.
  EXPECT_FALSE(loader.Execute(false, false));
  EXPECT_TRUE(log->HasLineWith("no element found at line 1")) << log->lines.back().text;

  auto other = qlx::MakeIntrusive<XMLElement>();
  // Only the new root is touched from here on, even though the next run replaces; the former root
  // keeps "b" and "a".
  loader.SetRoot(other);
  loader.SetSource(qlx::test::FileOfText("<c/>"));
  EXPECT_EQ(loader.Execute(true, false), other);
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(ChildNames(*other), std::vector<std::string>{"c"});
}

TEST_F(XMLLoaderTest, MalformedDocumentsAnswerNullAndKeepTheRootUnlessAsked) {
  auto root = qlx::MakeIntrusive<XMLElement>();
  root->AddChild("old", qlx::MakeIntrusive<XMLElement>());
  // The closing tag on the third line does not match "c", so the parse fails after "b" is
  // complete.
  const std::string broken = "<a>\n<b>text</b>\n<c></d>\n</a>";
  EXPECT_FALSE(Parse(broken, root, true, false));
  // Replace was asked for, but the old child stays because the failed parse was not to be kept.
  EXPECT_EQ(ChildNames(*root), std::vector<std::string>{"old"});
  // A memory file has no name, so the quotes are empty.
  ASSERT_EQ(log->CountLinesWith("Failed parsing \"\": "), 1);
  EXPECT_NE(log->lines.back().text.find("mismatched tag at line 3"), std::string::npos)
      << log->lines.back().text;

  // Now the partial tree is kept, and the replacement takes place as if the document had been
  // complete.
  EXPECT_FALSE(Parse(broken, root, true, true));
  ASSERT_EQ(ChildNames(*root), std::vector<std::string>{"a"});
  EXPECT_EQ(root->FindChildByPath("a.b")->GetText(), "text");
}

// Sibling tags whose attribute names repeat, change order, grow, shrink or differ in one name each get
// their own list in name order; sibling names of different lengths stay apart.
TEST_F(XMLLoaderTest, EveryTagListsItsOwnAttributesByName) {
  const IntrusivePtr<XMLElement> root = Parse(
      "<list>"
      "<item y=\"1\" x=\"2\"/>"
      "<item y=\"3\" x=\"4\"/>"
      "<it x=\"5\" y=\"6\"/>"
      "<itemx y=\"7\" x=\"8\" w=\"9\"/>"
      "<item y=\"10\"/>"
      "<i yy=\"11\" x=\"12\"/>"
      "<item y=\"13\" xx=\"14\"/>"
      "<item/>"
      "<item b=\"15\" a=\"16\" d=\"17\" c=\"18\" f=\"19\" e=\"20\" h=\"21\" g=\"22\" j=\"23\" i=\"24\" "
      "l=\"25\" k=\"26\" n=\"27\" m=\"28\" p=\"29\" o=\"30\" q=\"31\"/>"
      "</list>");
  ASSERT_TRUE(root);
  const IntrusivePtr<XMLElement> list = root->FindChild("list");
  std::vector<std::string> names;
  std::vector<std::string> tags;
  // Puts each tag's attributes into one string, "name=value " for each, so a tag without
  // attributes gives an empty string.
  for (const XMLElement::Child& child : list->GetChildren()) {
    names.emplace_back(child.name);
    std::string tag;
    for (const auto& [name, value] : child.element->GetAttributes())
      tag += std::string(name) + "=" + std::string(value) + " ";
    tags.push_back(tag);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"item", "item", "it", "itemx", "item", "i", "item", "item", "item"}));
  // "xx" comes before "y", so names are compared by character and not by length. The tag with 17
  // attributes has each pair swapped, and the listing puts them right.
  EXPECT_EQ(tags, (std::vector<std::string>{
                      "x=2 y=1 ",
                      "x=4 y=3 ",
                      "x=5 y=6 ",
                      "w=9 x=8 y=7 ",
                      "y=10 ",
                      "x=12 yy=11 ",
                      "xx=14 y=13 ",
                      "",
                      "a=16 b=15 c=18 d=17 e=20 f=19 g=22 h=21 i=24 j=23 k=26 l=25 m=28 n=27 o=30 p=29 q=31 ",
                  }));
}

// A document that breaks off keeps, when asked, every element opened so far with the children and text
// it had collected.
TEST_F(XMLLoaderTest, ABrokenDocumentKeepsWhatItsOpenElementsCollected) {
  auto root = qlx::MakeIntrusive<XMLElement>();
  // Three elements are still open at the end: a, b and d.
  EXPECT_FALSE(Parse("<a k=\"1\">one<b>two<c/>three<d>four", root, true, true));
  ASSERT_EQ(ChildNames(*root), std::vector<std::string>{"a"});
  const IntrusivePtr<XMLElement> a = root->FindChild("a");
  EXPECT_EQ(a->GetText(), "one");
  EXPECT_EQ(a->GetAttribute("k"), "1");
  ASSERT_EQ(ChildNames(*a), std::vector<std::string>{"b"});
  const IntrusivePtr<XMLElement> b = a->FindChild("b");
  // Text on both sides of "c" belongs to "b", even though "b" was never closed.
  EXPECT_EQ(b->GetText(), "twothree");
  EXPECT_EQ(ChildNames(*b), (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(b->GetParent(), a.get());
  EXPECT_EQ(b->FindChild("d")->GetText(), "four");
  // Parents are set for elements whose end tag never came, too.
  EXPECT_EQ(b->FindChild("d")->GetParent(), b.get());
}

TEST_F(XMLLoaderTest, LoadsFromAPathWithTheFileRules) {
  fs::create_directories("data/gui");
  // The unnamed stream is closed at the end of the statement, so the text is on disk before the
  // loader opens the file.
  std::ofstream("data/gui/a.xml") << "<layout name=\"main\"/>";
  // The lone "<" stands on the third line, which the message must report.
  std::ofstream("bad.xml") << "<a>\n\n<";
  // A path with a leading slash is found below data/; "bad.xml" further down has none and is found
  // in the working folder itself.
  qlx::XMLLoader loader(u"/gui/a.xml");
  const IntrusivePtr<XMLElement> root = loader.Execute(true, false);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->FindChild("layout")->GetAttribute("name"), "main");

  qlx::XMLLoader bad(u"bad.xml");
  EXPECT_FALSE(bad.Execute(true, false));
  EXPECT_TRUE(log->HasLineWith("Failed parsing \"bad.xml\": ")) << log->lines.back().text;
  EXPECT_NE(log->lines.back().text.find(" at line 3"), std::string::npos) << log->lines.back().text;

  // Cleared so that the count below covers the missing file alone: one line about opening it and
  // no parse error after that.
  log->lines.clear();
  qlx::XMLLoader missing(u"missing.xml");
  EXPECT_FALSE(missing.Execute(true, false));
  EXPECT_EQ(log->lines.size(), 1u);
  EXPECT_TRUE(log->HasLineWith("Unable to open file \"missing.xml\""));
}

TEST_F(XMLLoaderTest, MemoryDocumentsAreParsedInOneCallFromTheirPosition) {
  const std::string text = "<a>" + std::string(100000, 'x') + "</a>";
  auto file = qlx::MakeIntrusive<CountingMemoryFile>();
  file->Write(text.data(), static_cast<int32_t>(text.size()));
  // Writing leaves the position at the end, and the loader starts from the current position.
  file->Seek(0, qlx::BaseFile::kSeekBegin);
  qlx::XMLLoader loader(file);
  const IntrusivePtr<XMLElement> root = loader.Execute(true, false);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->FindChild("a")->GetText().size(), 100000u);
  // No Read at all: the loader takes the bytes straight from memory.
  EXPECT_TRUE(file->requests.empty());
  // The position still moves past what was parsed: 3 + 100000 + 4 bytes.
  EXPECT_EQ(file->GetPosition(), 100007);

  // Position 3 is just behind the opening tag, so what follows starts with plain text.
  file->Seek(3, qlx::BaseFile::kSeekBegin);
  qlx::XMLLoader fromMiddle(file);
  EXPECT_FALSE(fromMiddle.Execute(true, false));  // starts at the current position: no root element
  EXPECT_TRUE(file->requests.empty());
}

TEST_F(XMLLoaderTest, FilesAreReadInLargePieces) {
  std::string text = "<a>";
  // Pads the document to ten bytes more than one chunk, allowing for the 3 bytes already there and
  // the 4 of the closing tag.
  text += std::string(size_t(qlx::XMLLoader::kChunkSize) + 10 - text.size() - 4, 'x');
  text += "</a>";
  ASSERT_EQ(text.size(), 4194314u);
  std::ofstream("big.xml", std::ios::binary) << text;
  std::ofstream("small.xml", std::ios::binary) << "<b>small</b>";
  // The large file is read as one full chunk and then the remaining 10 bytes, the small one in a
  // single request for its 12. Requests stop at the file's size, with no further read to find the
  // end.
  for (const auto& [name, requests] :
       {std::pair<std::u16string, std::vector<int32_t>>{u"big.xml", {4194304, 10}},
        std::pair<std::u16string, std::vector<int32_t>>{u"small.xml", {12}}}) {
    auto file = qlx::MakeIntrusive<CountingDiskFile>();
    ASSERT_TRUE(file->Open(name, qlx::File::kModeRead));
    qlx::XMLLoader loader(file);
    EXPECT_TRUE(loader.Execute(true, false));
    EXPECT_EQ(file->requests, requests);
  }
}

TEST_F(XMLLoaderTest, Utf16DocumentGivesUtf8Strings) {
  const std::u16string text =
      u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><a t=\"\u00e9\">\u00fc\u20ac</a>";
  std::string bytes;
  // Writes the low byte first, so the bytes are little-endian on any machine and the byte order
  // mark comes out as FF FE.
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  const IntrusivePtr<XMLElement> root = Parse(bytes);
  ASSERT_TRUE(root);
  // One UTF-16 unit becomes two UTF-8 bytes here; in the text below, the euro sign takes three.
  EXPECT_EQ(root->FindChild("a")->GetAttribute("t"), "\xC3\xA9");
  EXPECT_EQ(root->FindChild("a")->GetText(), "\xC3\xBC\xE2\x82\xAC");
}

std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e>";
  for (int i = 0; i < depth; ++i) text += "</e>";
  return text;
}

TEST_F(XMLLoaderTest, NestingIsLimitedTo256Levels) {
  // The container root does not count towards the limit, so 256 nested tags pass and one more
  // fails.
  EXPECT_TRUE(Parse(Nested(256)));
  EXPECT_FALSE(Parse(Nested(257)));
  EXPECT_TRUE(log->HasLineWith("\": nesting too deep at line 1")) << log->lines.back().text;
  auto root = qlx::MakeIntrusive<XMLElement>();
  EXPECT_FALSE(Parse(Nested(100000), root, true, true));
  EXPECT_EQ(root->GetChildren().size(), 1u);  // the kept part is 256 levels deep at most
}

TEST_F(XMLLoaderTest, EntityExpansionBombFailsFast) {
  std::string text = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  std::string previous = "lol";
  // Each level names the one before it ten times, so the ninth would expand to a thousand million
  // copies of "lol", about 3 GB, from a document of a few hundred bytes.
  for (int level = 1; level <= 9; ++level) {
    const std::string name = "lol" + std::to_string(level);
    text += "<!ENTITY " + name + " \"";
    for (int i = 0; i < 10; ++i) text += "&" + previous + ";";
    text += "\">";
    previous = name;
  }
  text += "]><lolz>&" + previous + ";</lolz>";
  EXPECT_FALSE(Parse(text));
  EXPECT_TRUE(log->HasLineWith("Failed parsing")) << log->lines.back().text;
}

TEST_F(XMLLoaderTest, ExternalEntitiesAreNeverRead) {
  // The path must be absolute because it goes into a file URL.
  const fs::path secret = fs::absolute("secret.txt");
  std::ofstream(secret) << "SECRET";
  std::ofstream("secret.dtd") << "<!ENTITY leak \"SECRET\">";
  // Three ways to point outside the document: a general entity, a parameter entity that would pull
  // in declarations, and an external subset. The last two would declare "leak".
  const std::string general =
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + secret.string() + "\">]><a>[&e;]</a>";
  const std::string parameter = "<!DOCTYPE a [<!ENTITY % p SYSTEM \"secret.dtd\"> %p;]><a>[&leak;]</a>";
  const std::string subset = "<!DOCTYPE a SYSTEM \"secret.dtd\"><a>[&leak;]</a>";
  for (const std::string& text : {general, parameter, subset}) {
    const IntrusivePtr<XMLElement> root = Parse(text);
    ASSERT_TRUE(root) << text;
    // The document still parses, and the reference between the brackets adds nothing. An
    // undeclared entity is no error here, since declarations outside the document were left
    // unread.
    EXPECT_EQ(root->FindChild("a")->GetText(), "[]") << text;
  }
}

TEST_F(XMLLoaderTest, ParsePointReadsXAndYChildren) {
  const IntrusivePtr<XMLElement> root = Parse("<p><x> 12abc</x><z>5</z><y>-3</y></p><!-- -->");
  ASSERT_TRUE(root);
  // Starts with values that differ from the expected ones, so a coordinate that was not read would
  // show.
  qlx::Vector2i point(7, 8);
  qlx::ParsePoint(point, root->FindChild("p"));
  // The leading blank and the letters after the number are ignored; the child "z" has no effect.
  EXPECT_EQ(point.x, 12);
  EXPECT_EQ(point.y, -3);
  const IntrusivePtr<XMLElement> onlyY = Parse("<p><y>4</y></p>");
  qlx::ParsePoint(point, onlyY->FindChild("p"));
  // A missing child leaves its coordinate as it was, here 12 from the call before.
  EXPECT_EQ(point.x, 12);
  EXPECT_EQ(point.y, 4);
  // A null element is accepted and leaves the point unchanged.
  qlx::ParsePoint(point, nullptr);
  EXPECT_EQ(point.y, 4);
}

}  // namespace
