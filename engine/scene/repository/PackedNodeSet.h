#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;
class XMLElement;
template <typename Target>
class XMLKeyTable;

// One packed node file: a family of images, each a rectangle of the set's texture (or of its own), that
// may reuse or mirror an earlier entry.
class PackedNodeSet : public Counted {
 public:
  // More entries than this are refused; a count from the file is capped here.
  static constexpr int32_t kMaxCount = 65536;

  // An empty set; a non-empty path is loaded.
  explicit PackedNodeSet(const std::string& path = {});
  ~PackedNodeSet() override;

  // False for the empty path and for a document that cannot be had; the path becomes the set's name.
  bool LoadFile(const std::string& path);
  // Reads the document's elements into the set; true for any document.
  bool Load(const IntrusivePtr<XMLElement>& root);
  // A new node showing the entry; null for an index outside the table (logged) or an empty entry.
  IntrusivePtr<SceneNode> CreateNode(int32_t index) const;
  // The texture name of the entry: its own, the pattern with the index, or the set's.
  std::string GetEntryTexture(int32_t index) const;

  const std::string& GetName() const { return name_; }
  bool IsPattern() const { return pattern_; }
  const std::string& GetTexture() const { return texture_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
  // The shared entry node itself (not a copy), or null.
  const IntrusivePtr<SceneNode>& GetEntry(int32_t index) const;

 private:
  static const XMLKeyTable<PackedNodeSet>& Keys();
  void ReadCount(const std::string& text);
  void ReadEntry(const IntrusivePtr<XMLElement>& element);

  std::string name_;
  bool pattern_ = false;
  std::map<int32_t, std::string> textures_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::string texture_;
  std::vector<IntrusivePtr<SceneNode>> entries_;
};

}  // namespace qlx
