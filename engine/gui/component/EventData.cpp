/*
 * Holds a sound and a template node; copy construction clones the node tree, while assignment
 * shares it.
 */
#include "engine/gui/component/EventData.h"

#include <utility>

#include "engine/scene/node/KeyframeNode.h"

namespace qlx {

EventData::EventData(std::string sound, IntrusivePtr<KeyframeNode> node)
    : sound_(std::move(sound)), node_(std::move(node)) {}

EventData::EventData(const EventData& other) : Counted(), sound_(other.sound_), node_(other.CloneNode()) {}

EventData& EventData::operator=(const EventData& other) {
  if (this != &other) {
    sound_ = other.sound_;
    // GUIComponent::GetEventData copies entries this way, without cloning; the clone is made
    // later, in ApplyEventData.
    node_ = other.node_;
  }
  return *this;
}

EventData::~EventData() = default;

IntrusivePtr<KeyframeNode> EventData::CloneNode() const {
  if (!node_) return nullptr;
  return DynamicPointerCast<KeyframeNode>(node_->CloneTree(true));
}

}  // namespace qlx
