/*
 * Reads the category tree of a shop part by recursion and builds the hint text of a category. Read
 * starts at the root, and ReadAtDepth calls itself for each child, passing the depth on so that
 * the data cannot drive the recursion without limit. A failure at any level travels up and
 * discards the whole new tree.
 */
#include "game/model/ShopGroup.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"

namespace qlx {

namespace {

bool ShopGroupTruncated() {
  LogLine(LogLevel::Error) << "ShopGroup::Read: truncated record";
  return false;
}

}  // namespace

ShopGroup::~ShopGroup() = default;

bool ShopGroup::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  return ReadAtDepth(*file, 1);
}

bool ShopGroup::ReadAtDepth(BaseFile& stream, int32_t depth) {
  // Tested before anything of the level is read. The root is depth 1, so level 32 is accepted and
  // a group at level 33 fails the read.
  if (depth > kMaxDepth) {
    LogLine(LogLevel::Error) << "ShopGroup::Read: nesting too deep";
    return false;
  }
  std::u16string readName;
  int32_t readCategory = 0;
  uint16_t idCount = 0;
  stream >> readName >> readCategory >> idCount;
  if (stream.HasReadError()) return ShopGroupTruncated();
  // Each id is read before the next is asked for, so a large count on a short stream stops at once.
  std::vector<uint16_t> readIds;
  for (uint32_t i = 0; i < idCount; ++i) {
    uint16_t id = 0;
    stream >> id;
    if (stream.HasReadError()) return ShopGroupTruncated();
    readIds.push_back(id);
  }
  uint16_t groupCount = 0;
  stream >> groupCount;
  if (stream.HasReadError()) return ShopGroupTruncated();
  std::vector<IntrusivePtr<ShopGroup>> readGroups;
  for (uint32_t i = 0; i < groupCount; ++i) {
    auto group = MakeIntrusive<ShopGroup>();
    if (!group->ReadAtDepth(stream, depth + 1)) return false;  // logged there
    readGroups.push_back(std::move(group));
  }
  // The children are complete by now, so this group changes only when its entire subtree was read.
  name = std::move(readName);
  category = readCategory;
  itemIds = std::move(readIds);
  groups = std::move(readGroups);
  return true;
}

std::u16string ShopGroup::GetHintKey() const {
  // Category 7 asks for the key ending in 07.
  return Localize(FormatText(u"$hierarchy.Screen.Shop.hintcategory%.2d", {category}, 100));
}

}  // namespace qlx
