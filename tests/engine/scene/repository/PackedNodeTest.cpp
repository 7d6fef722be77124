/*
 * Exercises the reader of packed node tables: which entries come to exist, which slots share one
 * node, how a flip turns into a negative x scale and which texture a created copy carries. Tables
 * are either built as XML text by the fixture's helpers or read from sample files, by path or
 * through a repository that keys its sets by normalised path. Elements take effect in document
 * order, so the order in which the test bodies are joined is part of each case. Tests that compare
 * the whole log clear it just before the calls they measure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/repository/PackedNodeRepository.h"
#include "engine/scene/repository/PackedNodeSet.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

class PackedNode : public NodeFileFixture {
 protected:
  // The load is checked with EXPECT because a gtest ASSERT can't be used in a function that
  // returns a value. A failed load is therefore reported, and the caller still gets the set.
  static IntrusivePtr<PackedNodeSet> Set(const std::string& body) {
    auto set = MakeIntrusive<PackedNodeSet>();
    EXPECT_TRUE(set->Load(Parse("<packednodes>" + body + "</packednodes>")));
    return set;
  }
  static std::string Entry(int32_t index, const std::string& children) {
    return "<packednode><index>" + std::to_string(index) + "</index>" + children + "</packednode>";
  }
  // Answers the empty string both for a null node and for a node without a texture, so callers can
  // compare without testing for null first.
  static std::string TextureOf(const IntrusivePtr<SceneNode>& node) {
    return node && node->GetTexture() ? node->GetTexture()->GetName() : std::string();
  }
};

// A plain 10 × 20 entry 2 and a pattern texture in a table of 8.
const std::string kBase =
    "<texture>/texture/faces/face_%d.png</texture><count>8</count>"
    "<packednode><index>2</index><width>10</width><height>20</height>"
    "<textureoffsetx>3</textureoffsetx><textureoffsety>4</textureoffsety></packednode>";

// Each body is loaded into a set of its own, then checked for existence, sharing, scale and the
// texture of a copy.
TEST_F(PackedNode, EntriesAreReusedMirroredAndTextured) {
  struct Case {
    const char* what;
    std::string body;
    int32_t index;
    bool exists;
    // Also decides which branch below runs: a slot number asks for the same pointer, while −1 asks
    // for a pointer that no other slot holds.
    int32_t sharedWith;  // −1: its own node
    float scaleX;
    std::string texture;
  };
  // A table of 5 holds slots 0 to 4, so entry 5 is dropped and slot 4 stays empty. An identity may
  // only point at a filled, earlier slot: entry 1 naming 2 gives nothing, and a second entry 4
  // naming the empty 3 leaves the first one in place. Flips don't cancel out: entry 3 mirrors 2
  // and has x scale −1; entry 4 naming 3 unflipped shares that node, and flipped it gets its own
  // node, still at −1. Any nonzero flip counts, as 7 shows.
  const Case cases[] = {
      {"index 5 in a table of 5", "<count>5</count>" + Entry(5, "<width>4</width><height>4</height>"), 4,
       false, -1, 1, ""},
      {"entries before the count", Entry(0, "<width>4</width><height>4</height>") + "<count>2</count>", 0,
       false, -1, 1, ""},
      {"a plain entry", kBase, 2, true, -1, 1, "/texture/faces/face_2.png"},
      {"a shared node", kBase + Entry(5, "<identityindex>2</identityindex>"), 5, true, 2, 1,
       "/texture/faces/face_5.png"},
      {"a shared node with its own texture",
       kBase + Entry(5, "<identityindex>2</identityindex><texture>/texture/faces/atlas.png</texture>"), 5,
       true, 2, 1, "/texture/faces/atlas.png"},
      {"a mirrored copy",
       kBase + Entry(5, "<identityindex>2</identityindex><fliphorizontal>1</fliphorizontal>"), 5, true, -1,
       -1, "/texture/faces/face_5.png"},
      {"a mirror of a mirror, not flipped",
       kBase + Entry(3, "<identityindex>2</identityindex><fliphorizontal>1</fliphorizontal>") +
           Entry(4, "<identityindex>3</identityindex><fliphorizontal>0</fliphorizontal>"),
       4, true, 3, -1, "/texture/faces/face_4.png"},
      {"a mirror of a mirror, flipped",
       kBase + Entry(3, "<identityindex>2</identityindex><fliphorizontal>1</fliphorizontal>") +
           Entry(4, "<identityindex>3</identityindex><fliphorizontal>1</fliphorizontal>"),
       4, true, -1, -1, "/texture/faces/face_4.png"},
      {"a later identity", kBase + Entry(1, "<identityindex>2</identityindex>"), 1, false, -1, 1, ""},
      {"an identity of an empty entry",
       kBase + Entry(4, "<width>1</width><height>1</height>") + Entry(4, "<identityindex>3</identityindex>"),
       4, true, -1, 1, "/texture/faces/face_4.png"},
      {"no size", kBase + Entry(6, "<width>10</width>"), 6, false, -1, 1, ""},
      {"a flipped new entry",
       kBase + Entry(6, "<width>4</width><height>4</height><fliphorizontal>7</fliphorizontal>"), 6, true, -1,
       -1, "/texture/faces/face_6.png"},
      {"face_%d gives face_7", kBase + Entry(7, "<width>4</width><height>4</height>"), 7, true, -1, 1,
       "/texture/faces/face_7.png"},
      {"a set texture without a pattern",
       "<texture>/texture/faces/atlas.png</texture><count>8</count>" +
           Entry(7, "<width>4</width><height>4</height>"),
       7, true, -1, 1, "/texture/faces/atlas.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto set = Set(c.body);
    EXPECT_EQ(static_cast<bool>(set->GetEntry(c.index)), c.exists);
    // For an absent entry the remaining columns are fillers; there is no node to compare them
    // with.
    if (!c.exists) continue;
    if (c.sharedWith >= 0) {
      EXPECT_EQ(set->GetEntry(c.index), set->GetEntry(c.sharedWith));
    } else {
      // Looks at every other slot, since a node shared by mistake could sit under an index the
      // case doesn't mention.
      for (int32_t other = 0; other < set->GetCount(); ++other) {
        if (other == c.index) continue;
        EXPECT_NE(set->GetEntry(c.index), set->GetEntry(other));
      }
    }
    EXPECT_EQ(set->GetEntry(c.index)->GetScale()->x, c.scaleX);
    EXPECT_FALSE(set->GetEntry(c.index)->GetVisualProperties()->fliphorizontal) << "mirrors are scales";
    // The texture is checked on the copy and not on the entry: slots 2 and 5 can hold one node and
    // still give face_2 and face_5.
    auto node = set->CreateNode(c.index);
    ASSERT_TRUE(node);
    EXPECT_NE(node, set->GetEntry(c.index)) << "a copy";
    EXPECT_EQ(TextureOf(node), c.texture);
  }
}

TEST_F(PackedNode, TheRectangleSelectsTheTextureAndTheAnchorDefaultsToTheTopLeft) {
  auto set =
      Set(kBase + Entry(3, "<width>6</width><height>8</height><anchorx>1</anchorx><anchory>2</anchory>"));
  // The reference points into a node owned by the table, so the set has to stay alive while it is
  // used.
  const VisualProperties& plain = *set->GetEntry(2)->GetVisualProperties();
  EXPECT_EQ(plain.width, 10.0f);
  EXPECT_EQ(plain.height, 20.0f);
  EXPECT_EQ(plain.textureoffsetx, 3.0f);
  EXPECT_EQ(plain.textureoffsety, 4.0f);
  EXPECT_EQ(plain.anchorx, 0.0f);
  EXPECT_EQ(plain.anchory, 0.0f);
  // No bound size is written in the XML; it follows the width of 10.
  EXPECT_EQ(plain.boundwidth, 10.0f);
  const VisualProperties& anchored = *set->GetEntry(3)->GetVisualProperties();
  EXPECT_EQ(anchored.anchorx, 1.0f);
  EXPECT_EQ(anchored.anchory, 2.0f);
}

TEST_F(PackedNode, AnInvalidIndexIsLoggedAndAnEmptyEntryIsNot) {
  auto set = MakeIntrusive<PackedNodeSet>("/sample/faces/head.xml");
  // Pins the table size, which makes 4 the first index past the end in the loop below.
  ASSERT_EQ(set->GetCount(), 4);
  log->lines.clear();
  for (int32_t index : {9, 4, -1}) EXPECT_FALSE(set->CreateNode(index));
  EXPECT_EQ(log->Texts(),
            (std::vector<std::string>{"PackedNodeSet \"/sample/faces/head.xml\": invalid node index: 9",
                                      "PackedNodeSet \"/sample/faces/head.xml\": invalid node index: 4",
                                      "PackedNodeSet \"/sample/faces/head.xml\": invalid node index: -1"}));
  log->lines.clear();
  // Slot 0 lies inside the table of 3 but was never filled. That is a normal gap, so the answer is
  // null without a log line, unlike an index outside the table.
  auto sparse = Set("<count>3</count>" + Entry(1, "<width>4</width><height>4</height>"));
  EXPECT_FALSE(sparse->CreateNode(0));
  EXPECT_TRUE(sparse->CreateNode(1));
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(PackedNode, TheSampleHeadSet) {
  auto set = MakeIntrusive<PackedNodeSet>("/sample/faces/head.xml");
  EXPECT_EQ(set->GetName(), "/sample/faces/head.xml");
  EXPECT_TRUE(set->IsPattern());
  EXPECT_EQ(set->GetWidth(), 64);
  EXPECT_EQ(set->GetHeight(), 64);
  // Pointer equality: entry 1 reuses the node of entry 0, yet its copy below gets face_1, because
  // the pattern is filled in with the requested index.
  EXPECT_EQ(set->GetEntry(1), set->GetEntry(0));
  EXPECT_EQ(set->GetEntry(2)->GetScale()->x, -1.0f);
  EXPECT_EQ(TextureOf(set->CreateNode(1)), "/texture/faces/face_1.png");
  auto own = set->CreateNode(3);
  // A texture given by the entry itself wins over the pattern of the set.
  EXPECT_EQ(TextureOf(own), "/texture/faces/atlas.png");
  EXPECT_EQ(own->GetTexture()->GetWidth(), 128) << "the sample picture loads";
  EXPECT_EQ(own->GetVisualProperties()->textureoffsetx, 64.0f);
}

TEST_F(PackedNode, TheSampleAtlasSet) {
  auto set = MakeIntrusive<PackedNodeSet>("/sample/faces/atlas.xml");
  EXPECT_FALSE(set->IsPattern());
  ASSERT_EQ(set->GetCount(), 4);
  EXPECT_EQ(set->GetEntry(0)->GetVisualProperties()->width, 64.0f) << "the entry before the count is dropped";
  EXPECT_EQ(set->GetEntry(0)->GetVisualProperties()->anchory, 60.0f);
  EXPECT_EQ(set->GetEntry(2)->GetVisualProperties()->anchorx, 10.0f);
  EXPECT_EQ(set->GetEntry(3)->GetVisualProperties()->textureoffsety, 64.0f);
  // Without an index mark the name of the set is used unchanged, whatever the index.
  EXPECT_EQ(TextureOf(set->CreateNode(3)), "/texture/faces/atlas.png");
}

TEST_F(PackedNode, OneSetPerNormalisedPathAndOneParsePerProcess) {
  auto repository = MakeIntrusive<PackedNodeRepository>();
  EXPECT_FALSE(repository->GetNodeSet("", true));
  // With false the repository only looks up what it already holds, so the same call gives null
  // here and finds the set further down.
  EXPECT_FALSE(repository->GetNodeSet("/sample/faces/head.xml", false));
  auto first = repository->GetNodeSet("/Sample/Faces/Head.XML", true);
  ASSERT_TRUE(first);
  // Upper case, backslashes and the leading data folder all reduce to one key, so this call has to
  // return the very same object.
  EXPECT_EQ(repository->GetNodeSet("data\\sample\\faces\\head.xml", true), first);
  EXPECT_EQ(repository->GetNodeSet("/sample/faces/head.xml", false), first);
  EXPECT_EQ(repository->GetSetCount(), 1u);
  // A second repository builds a new set but reuses the parsed document, which is why the count of
  // load lines stays at 1 below. That line keeps the spelling of the first request.
  auto other = MakeIntrusive<PackedNodeRepository>();
  auto second = other->GetNodeSet("/sample/faces/head.xml", true);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first) << "each repository holds its own set";
  EXPECT_EQ(log->CountLines("* loaded: /Sample/Faces/Head.XML"), 1u);
  EXPECT_EQ(Logged("* loaded: "), 1u) << "the document is parsed once";
}

TEST_F(PackedNode, AMissingFileIsLoggedAndTriedAgain) {
  auto repository = MakeIntrusive<PackedNodeRepository>();
  // The log isn't cleared between rounds, so the count must equal the attempt: 1, then 2. A
  // remembered failure would leave it at 1. The line shows the normalised path, in lower case and
  // with backslashes, not the caller's text.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    EXPECT_FALSE(repository->GetNodeSet("/sample/faces/Missing.xml", true));
    EXPECT_EQ(log->CountLines("Failed to load packed node from data\\sample\\faces\\missing.xml"),
              static_cast<size_t>(attempt));
  }
  EXPECT_EQ(repository->GetSetCount(), 0u);
  auto set = MakeIntrusive<PackedNodeSet>();
  EXPECT_FALSE(set->LoadFile(""));
  EXPECT_FALSE(set->LoadFile("/sample/faces/missing.xml"));
  // A failed load leaves the name empty; it isn't set from the path that was tried.
  EXPECT_EQ(set->GetName(), "");
}

TEST_F(PackedNode, HostileDataLoadsWithWarnings) {
  auto set = MakeIntrusive<PackedNodeSet>("/sample/faces/hostile.xml");
  EXPECT_TRUE(log->HasLine("PackedNodeSet \"/sample/faces/hostile.xml\": negative count: -5"));
  EXPECT_TRUE(log->HasLine("PackedNodeSet \"/sample/faces/hostile.xml\": count 100000000 capped at 65536"));
  // Of the two counts reported above, the capped one decides the size of the table.
  EXPECT_EQ(set->GetCount(), PackedNodeSet::kMaxCount);
  EXPECT_TRUE(set->IsPattern());
  // The index 7 is put in as text while %s and %n stay as they are, so names from a file must
  // never be used as a printf format.
  EXPECT_EQ(set->GetEntryTexture(7), "face_%s%n7.png");
  auto node = set->CreateNode(7);
  ASSERT_TRUE(node);
  EXPECT_EQ(TextureOf(node), "face_%s%n7.png");
  EXPECT_EQ(node->GetVisualProperties()->width, 32.0f);
  EXPECT_FALSE(set->GetEntry(8));
  // The largest int32 is simply an index beyond the table and gives null like any other.
  EXPECT_FALSE(set->CreateNode(2147483647));
}

TEST_F(PackedNode, OnlyTheFirstIndexMarkIsReplaced) {
  struct Case {
    std::string pattern, expected;
  };
  const std::string longName(400, 'x');
  // The search is for the literal text %d, not for printf syntax: in "a%%d" the match starts at
  // the second percent sign and leaves "a%12", and %D isn't a mark. The 402-character pattern
  // shows that long names aren't cut.
  for (const Case& c : {Case{"%d%d.png", "12%d.png"}, Case{"a%%d", "a%12"}, Case{"%D_%d", "%D_12"},
                        Case{longName + "%d", longName + "12"}, Case{"plain", "plain"}}) {
    SCOPED_TRACE(c.pattern);
    // A count of 13 makes 12 the last slot. No entry is defined, so the name comes from the
    // pattern alone.
    auto set = Set("<texture>" + c.pattern + "</texture><count>13</count>");
    EXPECT_EQ(set->GetEntryTexture(12), c.expected);
  }
}

TEST_F(PackedNode, RandomDocumentsNeverBreakTheReader) {
  const char* names[] = {"texture",    "width",          "height",        "count",
                         "packednode", "index",          "identityindex", "fliphorizontal",
                         "anchorx",    "textureoffsetx", "other"};
  const char* values[] = {"-1",         "0",    "3",   "7",  "65537", "-2147483648",
                          "2147483647", "1e40", "nan", "%d", "x"};
  // A fixed seed, with plain modulo in place of a library distribution, yields the same documents
  // on each run and platform, so a failing round can be repeated.
  std::mt19937 random(20261214u);
  for (int round = 0; round < 200; ++round) {
    // Gives the first entries a table to land in; a later random count may still change it.
    std::string body = "<count>8</count>";
    for (int element = 0; element < 12; ++element) {
      const std::string name = names[random() % std::size(names)];
      if (name == "packednode") {
        std::string children;
        for (int child = 0; child < 4; ++child) {
          const std::string childName = names[random() % std::size(names)];
          children += "<" + childName + ">" + values[random() % std::size(values)] + "</" + childName + ">";
        }
        body += "<packednode>" + children + "</packednode>";
      } else {
        body += "<" + name + ">" + values[random() % std::size(values)] + "</" + name + ">";
      }
    }
    auto set = Set(body);
    ASSERT_LE(set->GetCount(), PackedNodeSet::kMaxCount);
    // Starts one below the table and, for up to 9 slots, ends one past it: a count of 8 tries −1
    // to 8. Results are ignored, as the calls only have to return.
    for (int32_t index = -1; index <= std::min(set->GetCount(), 9); ++index) set->CreateNode(index);
  }
}

}  // namespace
}  // namespace qlx::test
