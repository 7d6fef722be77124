#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Named.h"

namespace qlx {

class SceneNode;
class XMLElement;
template <typename Target>
class XMLKeyTable;

// A named set of node descriptions, one per state, built at a requested size; "%" sizes in a state refer
// to that size. Each distinct (size, colour, state) is read once and copied afterwards.
class NodeCompound : public Counted, public Named {
 public:
  explicit NodeCompound(const IntrusivePtr<XMLElement>& element);
  ~NodeCompound() override;

  // The state's description, or null; the empty name gives the first state in name order.
  IntrusivePtr<XMLElement> GetState(const std::string& name) const;
  // A fresh copy of the state built at (at least) the minimum size, without particle emitters; null when
  // the state does not exist or this compound is already being built further up the call chain.
  IntrusivePtr<SceneNode> CreateNode(float width, float height, const std::string& state, uint32_t color);

  float GetMinWidth() const { return minWidth_; }
  float GetMinHeight() const { return minHeight_; }
  size_t GetStateCount() const { return states_.size(); }
  size_t GetBuiltCount() const { return built_.size(); }

 private:
  static const XMLKeyTable<NodeCompound>& Keys();
  // Width and height truncated, colour, state name.
  using BuiltKey = std::tuple<int32_t, int32_t, uint32_t, std::string>;

  float minWidth_ = 0.0f;
  float minHeight_ = 0.0f;
  std::map<std::string, IntrusivePtr<XMLElement>> states_;
  std::map<BuiltKey, IntrusivePtr<SceneNode>> built_;
  // The states being built now: a state may use another state of this compound, never itself.
  std::set<std::string> building_;
};

}  // namespace qlx
