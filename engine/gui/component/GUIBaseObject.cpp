/*
 * Gives widgets their shared state and forwards questions about place, visibility and enabling to
 * the root component. A missing root is allowed: the position getters then answer zero, the flags
 * answer false and the position setters do nothing. Detach has an effect only after SetOwner,
 * since it reaches the screen's list through the owner's host.
 */
#include "engine/gui/component/GUIBaseObject.h"

#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

GUIBaseObject::GUIBaseObject() = default;

// Defined here because releasing root_ needs the full GUIComponent class, which the header only
// declares.
GUIBaseObject::~GUIBaseObject() = default;

void GUIBaseObject::SetActive(bool) {}

bool GUIBaseObject::IsActive() const { return false; }

void GUIBaseObject::SetHint(const std::u16string& hint) { hint_ = hint; }

std::u16string GUIBaseObject::GetHint() const { return hint_; }

void GUIBaseObject::SetUserValue(int64_t value) { userValue_ = value; }

int64_t GUIBaseObject::GetUserValue() const { return userValue_; }

void GUIBaseObject::Detach() {
  if (owner_ == nullptr) return;
  // The screen's list may hold the last reference.
  const IntrusivePtr<GUIBaseObject> held(this);
  if (ComponentHost* host = owner_->GetHost()) host->RemoveWidget(this);
  if (root_ && root_->GetParent() != nullptr) root_->GetParent()->RemoveChild(root_);
}

void GUIBaseObject::Update() {}

IntrusivePtr<GUIComponent> GUIBaseObject::GetRoot() const { return root_; }

void GUIBaseObject::SetRoot(const IntrusivePtr<GUIComponent>& root) { root_ = root; }

bool GUIBaseObject::IsAttached() const {
  // GUIComponent::TearDown clears both parent and host, so a root torn down with its owner fails
  // this test.
  return root_ && root_->GetParent() != nullptr && root_->GetHost() != nullptr;
}

Vector3f GUIBaseObject::GetPosition() const { return root_ ? root_->GetPosition() : Vector3f(); }

Vector3f GUIBaseObject::GetRootNodePosition() const { return root_ ? root_->GetPosition() : Vector3f(); }

void GUIBaseObject::SetPosition(float x, float y, float z) {
  if (root_) root_->SetPositionV(Vector3f(x, y, z));
}

void GUIBaseObject::SetPositionRef(const Vector3f& position) {
  if (root_) root_->SetPositionV(position);
}

// Ends in the same GUIComponent::SetPosition as the two setters above, since SetPositionV just
// unpacks the vector.
void GUIBaseObject::SetNodePosition(const Vector3f& position) {
  if (root_) root_->SetPosition(position.x, position.y, position.z);
}

bool GUIBaseObject::IsVisible() const { return root_ && root_->IsVisible(); }

bool GUIBaseObject::IsVisibleInTree() const { return root_ && root_->IsVisibleInTree(); }

bool GUIBaseObject::IsEnabledInTree() const { return root_ && root_->IsEnabledInTree(); }

}  // namespace qlx
