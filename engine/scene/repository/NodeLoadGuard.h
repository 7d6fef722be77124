#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;

// Refuses cyclic and too deep nesting of node loads. A refused nesting fails every load of the chain; the
// outermost load clears the mark.
class NodeLoadGuard {
 public:
  // Deeper nesting is refused as a cyclic reference is.
  static constexpr int32_t kMaxFileDepth = 64;
  static constexpr int32_t kMaxNodeDepth = 256;

  // Files being loaded, by normalised name.
  bool IsLoading(const std::string& key) const { return loading_.count(key) != 0; }
  bool FilesTooDeep() const { return static_cast<int32_t>(loading_.size()) >= kMaxFileDepth; }
  void EnterFile(const std::string& key) { loading_.insert(key); }
  void LeaveFile(const std::string& key) { loading_.erase(key); }

  // Nested node descriptions.
  bool NodesTooDeep() const { return nodeDepth_ >= kMaxNodeDepth; }
  void EnterNode() { ++nodeDepth_; }
  void LeaveNode() { --nodeDepth_; }

  void Refuse() { refused_ = true; }
  bool IsRefused() const { return refused_; }
  // The node, or null when the chain was refused.
  IntrusivePtr<SceneNode> Finish(const IntrusivePtr<SceneNode>& node);

 private:
  std::set<std::string> loading_;
  int32_t nodeDepth_ = 0;
  bool refused_ = false;
};

}  // namespace qlx
