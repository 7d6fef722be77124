#include "engine/gui/screen/GUIScreen.h"

#include <algorithm>

#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/window/InputSource.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/ScreenCounters.h"
#include "engine/gui/screen/ScreenReader.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

// Chinese, Korean and Japanese draw every caption at scale 1.
bool IsCJKLanguage(int32_t index) { return index >= 8 && index <= 10; }

}  // namespace

GUIScreen::GUIScreen() {
  key_ = InputSourceRegistry::Get().GetPressedKey();
  SetLayer(-1);
  screenHintDelay_ = ComponentGlobals::Instance().defaultHintDelay;
  root_ = MakeIntrusive<GUIComponent>();
  root_->SetHost(this);
  GameMouse& mouse = *GUIManager::Instance().GetGameMouse();
  mouse.SetHintAnchor(Vector3f());
  if (!mouse.IsVisible()) mouse.SetVisible(true);
}

GUIScreen::~GUIScreen() {
  if (ScreenCounters* counters = ScreenCounters::Peek();
      counters != nullptr && counters->cursorOwner == GetSerial())
    counters->cursorOwner = 0;
  root_->TearDown();
  root_.reset();
  const std::vector<IntrusivePtr<GUIBaseObject>> widgets = GetWidgets();
  for (const auto& widget : widgets) RemoveWidget(widget.get());
  screenHintNode_.reset();
  disconnect_all();
}

bool GUIScreen::Load(const std::string& path) {
  SetLayoutPath(path);
  const IntrusivePtr<XMLElement> document = SceneRepository::Instance().GetXML(path, false);
  if (!document) return false;
  return LoadDocument(path, document);
}

bool GUIScreen::LoadDocument(const std::string& path, const IntrusivePtr<XMLElement>& document) {
  SetLayoutPath(path);
  if (!document) return false;
  const LocaleManager* locale = LocaleManager::Peek();
  SetCJK(locale != nullptr && IsCJKLanguage(locale->GetCurrentLanguage()));
  SetLayer(-1);
  savedCursor_ = GUIManager::Instance().GetGameMouse()->GetCursorId();
  ApplyCursor(0);
  loaded_ = false;
  const bool entered = EnterFile(NormalizeResourcePath(path));
  ScreenReader::Read(*this, *document);
  if (entered) LeaveFile();
  if (!loaded_) {
    LogLine(LogLevel::Warning) << path << ": incorrect format";
    return false;
  }
  if (GetLayer() < 0) {
    SetLayer(GUIManager::Instance().NextScreenLayer());
    root_->ApplyLayer();
  }
  if (const IntrusivePtr<KeyframeNode> node = root_->GetNode())
    NodeGraphRegistry::Get().Register(node.get(), true, true);
  LogLine(LogLevel::Info) << "Loaded: " << path;
  MoveEditFocus();
  return true;
}

IntrusivePtr<GUIComponent> GUIScreen::GetComponent(const std::string& name) const {
  IntrusivePtr<GUIComponent> found = root_->FindComponent(name, true);
  if (!found) LogLine(LogLevel::Warning) << GetLayoutPath() << ": component not found: " << name;
  return found;
}

IntrusivePtr<GUIBaseObject> GUIScreen::FindBaseObject(const std::string& name,
                                                      const GUIComponent* ancestor) const {
  auto within = [ancestor](const GUIBaseObject& widget) {
    if (ancestor == nullptr) return true;
    const IntrusivePtr<GUIComponent> root = widget.GetRoot();
    return root && (root.get() == ancestor || root->IsDescendantOf(ancestor));
  };
  for (const auto& widget : GetWidgets()) {
    if (widget->GetName() == name && within(*widget)) return widget;
  }
  for (const auto& widget : GetWidgets()) {
    if (widget->GetOwner() != nullptr && widget->GetOwner()->GetName() == name && within(*widget))
      return widget;
  }
  return nullptr;
}

IntrusivePtr<GUIBaseObject> GUIScreen::GetBaseObject(const std::string& name,
                                                     const GUIComponent* ancestor) const {
  IntrusivePtr<GUIBaseObject> found = FindBaseObject(name, ancestor);
  if (!found) LogLine(LogLevel::Warning) << "GUIBaseObject not found: " << name;
  return found;
}

bool GUIScreen::IsAnyWidgetActive() const {
  const std::vector<IntrusivePtr<GUIBaseObject>>& widgets = GetWidgets();
  return std::any_of(widgets.begin(), widgets.end(), [](const auto& widget) { return widget->IsActive(); });
}

IntrusivePtr<GUIBaseObject> GUIScreen::FindEditBox() const {
  for (const auto& widget : GetWidgets()) {
    if (widget->GetKind() != GUIBaseObject::kKindEditBox) continue;
    const IntrusivePtr<GUIComponent> root = widget->GetRoot();
    if (root && root->GetParent() != nullptr) return widget;
  }
  return nullptr;
}

bool GUIScreen::IsPointOverComponent(const Vector2i& point) const {
  for (const auto& component : GUIComponent::GetComponentsAt(*root_, point.x, point.y)) {
    if (component->IsVisibleInTree()) return true;
  }
  return false;
}

void GUIScreen::AddHitArea(const Vector2f& a, const Vector2f& b) { hitAreas_.push_back({a, b}); }

bool GUIScreen::IsInsideHitArea(const Vector2f& point) const {
  if (hitAreas_.empty()) return true;
  for (const HitArea& area : hitAreas_) {
    const float left = std::min(area.a.x, area.b.x);
    const float right = std::max(area.a.x, area.b.x);
    const float top = std::min(area.a.y, area.b.y);
    const float bottom = std::max(area.a.y, area.b.y);
    if (left <= point.x && point.x <= right && top <= point.y && point.y <= bottom) return true;
  }
  return false;
}

void GUIScreen::Close(ClosedCallback callback) {
  const IntrusivePtr<GUIComponent> root = root_;
  root->HandleEvent(kEventDestroy, GUIComponent::kNoPoint, GUIComponent::kNoPoint);
  closed_ = callback;
}

bool GUIScreen::SetHandler(const std::string& name, int32_t event, GUIComponent::Handler handler) {
  const IntrusivePtr<GUIComponent> found = root_->FindComponent(name, true);
  if (!found) {
    LogLine(LogLevel::Warning) << GetLayoutPath() << ": cannot set handler to component <" << name << ">";
    return false;
  }
  found->SetHandler(event, handler);
  return true;
}

void GUIScreen::ApplyCursor(int32_t cursor) {
  GUIManager::Instance().GetGameMouse()->SetCursor(cursor);
  ScreenCounters::Instance().cursorOwner = GetSerial();
}

void GUIScreen::SetScreenHint(const std::u16string& text, int32_t delay) {
  screenHint_ = text;
  screenHintNode_.reset();
  screenHintDelay_ = delay;
}

void GUIScreen::SetScreenHintNode(const IntrusivePtr<SceneNode>& node) {
  screenHintNode_ = node;
  screenHint_.assign(1, kNoScreenHint);
}

void GUIScreen::MoveEditFocus() {}

bool GUIScreen::IsGuiScreen() const { return true; }

void GUIScreen::ProcessInput() {}

void GUIScreen::OnActivate() { root_->Refresh(); }

void GUIScreen::OnScript(const std::string&) {}

}  // namespace qlx
