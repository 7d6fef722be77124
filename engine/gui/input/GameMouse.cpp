/*
 * Keeps a root node at the pointer and hangs the cursor and the hint below it, so one position
 * change moves both. Update turns the input readings into centred coordinates, moves the root,
 * then lets RefreshCursor rebuild the cursor and PlaceHint settle the hint. SetCursor and
 * SetCursorMod pick the look and set a flag; the drawn node is cloned at the next refresh, so the
 * registered nodes serve as templates. Both hint setters drop the old hint before they add a new
 * one.
 */
#include "engine/gui/input/GameMouse.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/input/InputManager.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/HintNode.h"

namespace qlx {

namespace {

// The margin kept below the hint and around the pointer.
constexpr float kHintMargin = 10.0f;

IntrusivePtr<SceneNode> LoadNode(const IntrusivePtr<XMLElement>& element) {
  return SceneRepository::Instance().LoadNode(element, nullptr, "");
}

}  // namespace

GameMouse::CursorData::CursorData(const IntrusivePtr<XMLElement>& element) {
  if (!element) return;
  for (const auto& child : element->GetChildren()) {
    if (child.name == "node") {
      node = LoadNode(child.element);
    } else if (child.name == "hintoffset") {
      SceneRepository::Instance().ParsePosition(child.element, hintOffset);
    } else if (child.name == "modoffset") {
      SceneRepository::Instance().ParsePosition(child.element, modifierOffset);
    }
  }
}

IntrusivePtr<SceneNode> GameMouse::CursorData::CloneNode() const {
  return node ? StaticPointerCast<SceneNode>(node->CloneTree(false)) : nullptr;
}

GameMouse::GameMouse() : Task("*GameMouse"), clock_(Core::Instance().GetGameTimer()) {
  cursorRoot_ = MakeIntrusive<SceneNode>();
  cursorRoot_->SetLayer(kCursorLayer, false);
  if (SceneGraph* graph = SceneGraph::Peek()) graph->Register(cursorRoot_.get(), true, true);
}

GameMouse::~GameMouse() {
  if (SceneGraph* graph = SceneGraph::Peek()) {
    // An exception leaving a destructor would end the program, so it is stopped here.
    try {
      graph->Unregister(cursorRoot_.get(), true, true, false);
    } catch (...) {
      // Shut-down goes on.
    }
  }
}

void GameMouse::Update() {
  if (clock_) clock_->GetTime();
  bool refresh = false;
  const bool systemCursor = Config::Instance().systemcursor;
  // The first update has no earlier setting to compare with, so it forces nothing.
  if (systemCursorSeen_ && systemCursor != lastSystemCursor_) refresh = true;
  systemCursorSeen_ = true;
  lastSystemCursor_ = systemCursor;

  InputManager& input = InputManager::Instance();
  const bool touch = input.IsTouchActive();
  // Moves the origin to the middle: with a reference width of 1024, a reading of 512 gives 0 and a
  // reading of 0 gives -512.
  const float x =
      static_cast<float>(touch ? input.GetTouchX() : input.GetMouseX()) - ReferenceSize::Width() / 2.0f;
  const float y =
      static_cast<float>(touch ? input.GetTouchY() : input.GetMouseY()) - ReferenceSize::Height() / 2.0f;
  const Vector3f at = *cursorRoot_->GetPosition();
  // Compared with where the root stands, not with the last reading, so slow drift adds up until it
  // reaches one unit.
  const bool moved = std::fabs(x - at.x) >= 1.0f || std::fabs(y - at.y) >= 1.0f;
  if (moved) {
    if (restHidden_) {
      restHidden_ = false;
      refresh = true;
    }
    cursorRoot_->SetPosition(Vector3f(x, y, 0.0f), true);
  } else if (!restHidden_) {
    // Once set, the flag is cleared by a move alone: lifting the finger does not bring the cursor
    // back.
    restHidden_ = touch;
    if (restHidden_) refresh = true;
  }
  RefreshCursor(refresh);
  if (moved) PlaceHint();
}

bool GameMouse::SetCursor(int32_t id) {
  if (id == cursorId_) return false;
  cursorId_ = id;
  refreshNeeded_ = true;
  // With an unknown id the flag and the id stay set, and AddCursor makes the cursor current if it
  // is registered later.
  if (const auto found = cursors_.find(id); found != cursors_.end()) cursor_ = found->second;
  return true;
}

bool GameMouse::SetCursorMod(int32_t id) {
  if (id == modifierId_) return false;
  modifierId_ = id;
  refreshNeeded_ = true;
  const auto found = modifiers_.find(id);
  modifier_ = found != modifiers_.end() ? found->second : nullptr;
  return true;
}

void GameMouse::SetVisible(bool on) {
  visible_ = on;
  RefreshCursor(true);
}

void GameMouse::RefreshCursor(bool force) {
  if (!refreshNeeded_ && !force) return;
  // Leaves before the flag is cleared, so a requested rebuild waits until there is a cursor.
  if (!cursor_) return;
  if (cursorNode_) cursorNode_->Expire(true);
  refreshNeeded_ = false;
  cursorNode_ = cursor_->CloneNode();
  if (!cursorNode_) return;
  if (modifier_) {
    auto copy = StaticPointerCast<SceneNode>(modifier_->CloneTree(false));
    // The modifier hangs below the cursor node, so it is cloned anew with each rebuild and its
    // offset is relative to that node.
    copy->SetPosition(cursor_->modifierOffset, true);
    cursorNode_->AddChild(copy);
  }
  cursorNode_->SetVisible(visible_ && !restHidden_ && !Config::Instance().systemcursor, true, true);
  cursorRoot_->AddChild(cursorNode_);
  PlaceHint();
}

void GameMouse::PlaceHint() {
  if (!hintNode_) return;
  const Vector3f pointer = *cursorRoot_->GetPosition();
  Vector3f position = pointer + hintAnchor_ + (cursor_ ? cursor_->hintOffset : DefaultHintOffset());
  const float width = hintSize_.x + kHintPadding.x;
  const float height = hintSize_.y + kHintPadding.y + kHintMargin;
  const float hw = ReferenceSize::Width() / 2.0f;
  const float hh = ReferenceSize::Height() / 2.0f;
  // The far edge is checked first: with a half width of 512, a hint 100 wide at 450 moves to 412.
  // Vertically the near edge has the last word, so a hint taller than the screen keeps its top in
  // view.
  if (position.x + width > hw) position.x = hw - width;
  if (position.x < -hw && position.x > -2.0f * hw) position.x = -hw;
  if (position.y + height > hh) position.y = hh - height;
  if (position.y < -hh) position.y = -hh;
  // Pushing the hint back inside may have put it under the pointer, so this test has to follow the
  // clamping.
  const bool covers = pointer.x >= position.x - kHintMargin && pointer.x <= position.x + width &&
                      pointer.y >= position.y - kHintMargin && pointer.y <= position.y + height;
  if (covers) {
    // With the pointer at 300 and a height of 60 the hint goes to 230 and ends at 290, clear of
    // the pointer. Without room above, it stays where the clamping left it.
    const float above = pointer.y - height - kHintMargin;
    if (above > -hh) position.y = above;
  }
  // The hint is a child of the root, so it takes an offset from the pointer. The clamped offset
  // changes as the pointer moves, which is why Update places it again after a move.
  hintNode_->SetPosition(position - pointer, true);
}

void GameMouse::RemoveHint() {
  if (!hintNode_) return;
  hintNode_->ClearKeyframes();
  cursorRoot_->RemoveChild(hintNode_, true);
  hintNode_.reset();
}

void GameMouse::SetHint(const std::u16string& text, int64_t delayMs) {
  RemoveHint();
  const Vector3f at = *cursorRoot_->GetPosition();
  const Vector2i position(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
  // Compared in whole units, so a move within the same unit still shows the next hint at once.
  if (position == lastHintPosition_) delayMs = 0;
  // Stored before the early returns, so GetHintText gives the requested text even when no node is
  // made.
  hintText_ = text;
  if (text.empty()) return;
  hintNode_ = CreateHintNode(text, hintSize_, delayMs);
  if (!hintNode_) return;
  cursorRoot_->AddChild(hintNode_);
  lastHintPosition_ = position;
  PlaceHint();
}

void GameMouse::SetHintNode(const IntrusivePtr<SceneNode>& node) {
  RemoveHint();
  if (!node) return;
  hintNode_ = node;
  // A node built by its owner (a unit's or a door's hint) would keep its own layer, under the map's
  // standing things: it draws with the cursor, as a text hint does.
  hintNode_->SetLayer(kCursorLayer, true);
  // Measured before the node joins the root, and needed by PlaceHint below.
  Vector2f min;
  Vector2f max;
  hintNode_->GetBounds(min, max, true, false);
  hintSize_ = Vector2f(max.x - min.x, max.y - min.y);
  cursorRoot_->AddChild(hintNode_);
  PlaceHint();
}

bool GameMouse::RegisterCursor(const IntrusivePtr<XMLElement>& element) {
  if (!element) return false;
  return AddCursor(ToInt(element->GetAttribute("id")), MakeIntrusive<CursorData>(element));
}

bool GameMouse::AddCursor(int32_t id, const IntrusivePtr<CursorData>& data) {
  if (!data || !data->node) {
    LogLine(LogLevel::Error) << "Unable to register cursor " << id << ": invalid data.";
    return false;
  }
  // Set on the template, ahead of the cloning in RefreshCursor.
  data->node->SetLayer(kCursorLayer, true);
  data->node->SetVivid(true);
  cursors_[id] = data;
  // Registering under the current id replaces the look at once; AddCursorMod leaves that to the
  // next refresh.
  if (id == cursorId_) {
    cursor_ = data;
    RefreshCursor(true);
  }
  return true;
}

bool GameMouse::RegisterCursorMod(const IntrusivePtr<XMLElement>& element) {
  if (!element) return false;
  const IntrusivePtr<XMLElement> node = element->FindChild("node");
  return AddCursorMod(ToInt(element->GetAttribute("id")), node ? LoadNode(node) : nullptr);
}

bool GameMouse::AddCursorMod(int32_t id, const IntrusivePtr<SceneNode>& node) {
  if (!node) {
    LogLine(LogLevel::Error) << "Unable to register cursor mod: " << id << ": invalid node.";
    return false;
  }
  node->SetLayer(kCursorLayer, true);
  node->SetVivid(true);
  modifiers_[id] = node;
  if (id == modifierId_) {
    modifier_ = node;
    refreshNeeded_ = true;
  }
  return true;
}

void GameMouse::HideSystemCursor(bool hide) { SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE); }

// SDL_QUERY reads the state without changing it.
bool GameMouse::IsSystemCursorHidden() { return SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE; }

}  // namespace qlx
