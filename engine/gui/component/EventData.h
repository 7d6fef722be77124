#pragma once

#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class KeyframeNode;

// One declarative reaction of a component: a sound and the node that replaces the component's node.
class EventData : public Counted {
 public:
  EventData() = default;
  EventData(std::string sound, IntrusivePtr<KeyframeNode> node);
  // Copies never share nodes: the copy holds a clone.
  EventData(const EventData& other);
  // Shares the node.
  EventData& operator=(const EventData& other);
  ~EventData() override;

  // A clone of the node tree (with emitters); null without a node or when the clone is not a keyframe node.
  IntrusivePtr<KeyframeNode> CloneNode() const;

  const std::string& GetSound() const { return sound_; }
  void SetSound(std::string sound) { sound_ = std::move(sound); }
  const IntrusivePtr<KeyframeNode>& GetNode() const { return node_; }
  void SetNode(IntrusivePtr<KeyframeNode> node) { node_ = std::move(node); }

 private:
  std::string sound_;
  IntrusivePtr<KeyframeNode> node_;
};

}  // namespace qlx
