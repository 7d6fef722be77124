#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "game/model/ModelHooks.h"

namespace qlx::test {

// Model hooks answering from sets the test fills: market and battle-marked ids, the player's flags and a
// message-text expansion that brackets the text so tests can see it ran.
class FakeModelHooks : public ModelHooks {
 public:
  bool IsOnMarket(int64_t stuffId) override { return onMarket.contains(stuffId); }
  uint32_t PlayerFlags() override { return flags; }
  std::u16string ExpandMessageText(const std::u16string& text) override {
    return expand ? u"<" + text + u">" : text;
  }
  bool IsMarkedInBattle(int64_t stuffId) override { return marked.contains(stuffId); }

  std::set<int64_t> onMarket;
  std::set<int64_t> marked;
  uint32_t flags = 0;
  bool expand = false;
};

// Registers fresh fake hooks for the lifetime of the object.
class ScopedFakeModelHooks {
 public:
  ScopedFakeModelHooks() : hooks(std::make_shared<FakeModelHooks>()) { ModelHooksRegistry::Set(hooks); }
  ~ScopedFakeModelHooks() { ModelHooksRegistry::Set(nullptr); }
  ScopedFakeModelHooks(const ScopedFakeModelHooks&) = delete;
  ScopedFakeModelHooks& operator=(const ScopedFakeModelHooks&) = delete;

  FakeModelHooks* operator->() const { return hooks.get(); }

  std::shared_ptr<FakeModelHooks> hooks;
};

}  // namespace qlx::test
