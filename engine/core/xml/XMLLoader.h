#pragma once

#include <string>
#include <utility>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class XMLElement;

// Parses an XML document from a file into the children of a root (document) node.
class XMLLoader : public Counted {
 public:
  // Deeper documents fail to parse ("nesting too deep").
  static constexpr int32_t kMaxDepth = 256;
  // Files are read in pieces of this size at most (a smaller file in one piece); a memory file is parsed
  // in one call.
  static constexpr int32_t kChunkSize = 4 * 1024 * 1024;

  // Opens the file for reading (path rules of File::Open); without it the loader has no source.
  explicit XMLLoader(const std::u16string& path, const IntrusivePtr<XMLElement>& root = nullptr);
  // Parses the file from its current position.
  explicit XMLLoader(const IntrusivePtr<BaseFile>& file, const IntrusivePtr<XMLElement>& root = nullptr);
  ~XMLLoader() override;

  // Moves the parsed top-level elements into the root: replacing all its children, or replacing only the
  // last same-named one. Answers the root, or null when there is no source or the parse failed (the
  // partial tree is moved all the same when keepOnError is set).
  virtual IntrusivePtr<XMLElement> Execute(bool replace, bool keepOnError);

  void SetSource(const IntrusivePtr<BaseFile>& file);
  // The name a parse failure gives for the source (a memory copy has none of its own); empty: the source's.
  void SetSourceName(std::u16string name) { sourceName_ = std::move(name); }
  void SetRoot(const IntrusivePtr<XMLElement>& root);
  const IntrusivePtr<XMLElement>& GetRoot() const { return root_; }

 private:
  IntrusivePtr<BaseFile> source_;
  IntrusivePtr<XMLElement> root_;
  std::u16string sourceName_;
};

}  // namespace qlx
