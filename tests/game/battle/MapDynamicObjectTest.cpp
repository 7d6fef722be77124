/*
 * Pins down the binary record of a dynamic object and the comparison of two such objects. One
 * table of sample records feeds two tests: whole records must fill the expected fields and stop at
 * the sentinel, and each cut-off record must fail without touching the object. FieldsOf turns an
 * object into a plain value, so one comparison covers all the fields listed in Fields, including
 * those a record should leave alone.
 */
#include "game/battle/MapDynamicObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/MemoryFileOf.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Every field of the object, for comparisons of whole objects.
struct Fields {
  int32_t kind;
  int8_t state;
  CellPoint cell;
  int32_t direction;
  int64_t id;
  float viewRadius;
  int8_t team;
  uint8_t viewPower;
  uint8_t detectLevel;
  int16_t value;
  // The members are compared one by one, and a NaN radius would differ even from itself. The cases
  // with a NaN radius can therefore pass only if Read stores 0.
  bool operator==(const Fields&) const = default;
};

Fields FieldsOf(const MapDynamicObject& o) {
  // The values are matched to the members by position. Several have types that convert into each
  // other, so a swapped pair could compile unnoticed; keep this order equal to the declaration.
  return Fields{o.kind,       o.state, o.cell,      o.direction,   o.id,
                o.viewRadius, o.team,  o.viewPower, o.detectLevel, o.value};
}

TEST(MapDynamicObjectTest, ClientBuiltDefaults) {
  const MapDynamicObject object(2, 1, CellPoint(3, 4), 77);
  // View power and detect level start at 1, the other unset fields at 0.
  EXPECT_EQ(FieldsOf(object), (Fields{2, 1, CellPoint(3, 4), 0, 77, 0.0f, 0, 1, 1, 0}));
}

struct ReadCase {
  const char* name;
  Bytes bytes;  // the record, then one sentinel byte
  Fields expected;
};

// Each record starts with kind and state, one signed byte each, and the cell as two 16-bit
// numbers, low byte first. Kind 0 ends there; the others go on with a 64-bit id, so 34 12 and six
// zeros give 0x1234. Kind 5 adds a 16-bit value, where 2C 01 is 300. Kinds 3 and 4 add team,
// radius as a float, view power, detect level and direction.
std::vector<ReadCase> ReadCases() {
  return {
      {"none", {0x00, 0x02, 0x03, 0x00, 0x04, 0x00, 0xEE}, {0, 2, CellPoint(3, 4), 0, 9, 0.0f, 0, 1, 1, 0}},
      {"door",
       {0x01, 0x01, 0x05, 0x00, 0x06, 0x00, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0xEE},
       {1, 1, CellPoint(5, 6), 0, 0x1234, 0.0f, 0, 1, 1, 0}},
      {"container",
       {0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0x80, 0xEE},
       {2, -1, CellPoint(-1, -1), 0, INT64_MIN + 1, 0.0f, 0, 1, 1, 0}},
      {"destructible",
       {0x05, 0x02, 0x07, 0x00, 0x08, 0x00, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0x2C, 0x01, 0xEE},
       {5, 2, CellPoint(7, 8), 0, 10, 0.0f, 0, 1, 1, 300}},
      {"trap",
       {0x03, 0xFE, 0x01, 0x00, 0x02, 0x00, 0x0B, 0,    0,    0,    0,   0,
        0,    0,    0x02, 0x00, 0x00, 0x20, 0x40, 0x03, 0x04, 0x05, 0xEE},
       {3, -2, CellPoint(1, 2), 5, 11, 2.5f, 2, 3, 4, 0}},
      {"unit",
       {0x04, 0x00, 0x0A, 0x00, 0x0B, 0x00, 0x0C, 0,    0,    0,    0,   0,
        0,    0,    0x01, 0x00, 0x00, 0x40, 0x41, 0xFF, 0x01, 0xFF, 0xEE},
       {4, 0, CellPoint(10, 11), -1, 12, 12.0f, 1, 255, 1, 0}},
      {"unit with a NaN radius",
       {0x04, 0x00, 0x0A, 0x00, 0x0B, 0x00, 0x0E, 0,    0,    0,    0,   0,
        0,    0,    0x01, 0x00, 0x00, 0xC0, 0x7F, 0x02, 0x01, 0x00, 0xEE},
       {4, 0, CellPoint(10, 11), 0, 14, 0.0f, 1, 2, 1, 0}},
      {"trap with an infinite radius",
       {0x03, 0x00, 0x01, 0x00, 0x02, 0x00, 0x0F, 0,    0,    0,    0,   0,
        0,    0,    0x02, 0x00, 0x00, 0x80, 0x7F, 0x03, 0x04, 0x05, 0xEE},
       {3, 0, CellPoint(1, 2), 5, 15, 0.0f, 2, 3, 4, 0}},
      {"unit with a minus infinite radius",
       {0x04, 0x00, 0x0A, 0x00, 0x0B, 0x00, 0x10, 0,    0,    0,    0,   0,
        0,    0,    0x01, 0x00, 0x00, 0x80, 0xFF, 0x02, 0x01, 0x00, 0xEE},
       {4, 0, CellPoint(10, 11), 0, 16, 0.0f, 1, 2, 1, 0}},
      {"unknown kind reads an id",
       {0xFF, 0x00, 0x01, 0x00, 0x01, 0x00, 0x0D, 0, 0, 0, 0, 0, 0, 0, 0xEE},
       {-1, 0, CellPoint(1, 1), 0, 13, 0.0f, 0, 1, 1, 0}},
  };
}

TEST(MapDynamicObjectTest, ReadsEachKindAndLeavesTheNextByte) {
  for (const ReadCase& c : ReadCases()) {
    // The starting id 9 shows up again in the "none" case, because a record of kind 0 carries no
    // id to replace it.
    MapDynamicObject object(0, 0, CellPoint(-1, -1), 9);
    auto file = FileOf(c.bytes);
    ASSERT_TRUE(object.Read(*file)) << c.name;
    EXPECT_EQ(FieldsOf(object), c.expected) << c.name;
    // The position must stop right before the sentinel: the "none" case has 7 bytes, so it ends at
    // 6.
    EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(c.bytes.size()) - 1) << c.name;
    EXPECT_FALSE(file->HasReadError()) << c.name;
  }
}

TEST(MapDynamicObjectTest, EveryShorterPrefixFailsAndChangesNothing) {
  for (const ReadCase& c : ReadCases()) {
    const size_t recordSize = c.bytes.size() - 1;
    // Cuts the record at each length short of complete; the 14 bytes of the door record give 14
    // failing reads, from 0 to 13 bytes.
    for (size_t size = 0; size < recordSize; ++size) {
      // The starting values differ from the records, so a Read that stored fields one at a time
      // before noticing the end would be caught by the comparison below.
      MapDynamicObject object(4, 3, CellPoint(8, 9), 99);
      object.viewRadius = 7.0f;
      object.team = 3;
      const Fields before = FieldsOf(object);
      auto file = FileOf(c.bytes.data(), size);
      EXPECT_FALSE(object.Read(*file)) << c.name << " " << size;
      EXPECT_TRUE(file->HasReadError()) << c.name << " " << size;
      EXPECT_EQ(FieldsOf(object), before) << c.name << " " << size;
    }
  }
}

TEST(MapDynamicObjectTest, SamenessComparesCellStateValueRadiusAndDirection) {
  struct Case {
    const char* field;
    void (*change)(MapDynamicObject&);
    bool same;
  };
  const Case cases[] = {
      {"cell", [](MapDynamicObject& o) { o.cell = CellPoint(4, 4); }, false},
      {"state", [](MapDynamicObject& o) { o.state = 1; }, false},
      {"value", [](MapDynamicObject& o) { o.value = 5; }, false},
      {"radius", [](MapDynamicObject& o) { o.viewRadius = 3.5f; }, false},
      {"direction", [](MapDynamicObject& o) { o.direction = 2; }, false},
      {"kind", [](MapDynamicObject& o) { o.kind = 3; }, true},
      {"id", [](MapDynamicObject& o) { o.id = 8; }, true},
      {"team", [](MapDynamicObject& o) { o.team = 2; }, true},
      {"power", [](MapDynamicObject& o) { o.viewPower = 9; }, true},
      {"detect level", [](MapDynamicObject& o) { o.detectLevel = 9; }, true},
  };
  for (const Case& c : cases) {
    const MapDynamicObject base(4, 0, CellPoint(3, 4), 7);
    MapDynamicObject other(base);
    c.change(other);
    // The comparison is asked in both directions, as it must not depend on which object is the
    // older one. Kind and id do not count, so a caller has to pair the objects itself.
    EXPECT_EQ(base.IsSame(other), c.same) << c.field;
    EXPECT_EQ(other.IsSame(base), c.same) << c.field;
  }
}

}  // namespace
}  // namespace qlx::test
