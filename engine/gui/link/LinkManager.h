#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Task.h"
#include "engine/gui/link/LinkHandler.h"
#include "engine/gui/signal/signal1.h"
#include "engine/scene/text/TextStyle.h"

namespace qlx {

class TextObject;

// The link handlers by type, the cache of built link objects and the signal that tells lists and edit
// boxes which handler's links must be rebuilt. It only parses and forwards: the handlers check what
// they are given.
class LinkManager : public sigslot::signal1<int32_t> {
 public:
  // The id that stands for every link.
  static constexpr int32_t kAllLinks = -100000;
  static constexpr uint64_t kTaskInterval = 100;

  // The manager's per-pass work: purges and announces the changed ids.
  class GCTask : public Task {
   public:
    explicit GCTask(std::string name);
    void Update() override;
  };

  static LinkManager& Instance();
  static LinkManager* Peek();

  // Installs CreateLink as the rich-text layout's link factory while the manager lives.
  LinkManager();
  ~LinkManager() override;

  // Ignores a null handler or an empty type; the first registration starts the task.
  void RegisterHandler(const std::u16string& type, const IntrusivePtr<LinkHandler>& handler);
  IntrusivePtr<LinkHandler> FindHandler(const std::u16string& type) const;
  // The cached object of an equal style, else the handler's new one (a null one is cached too); null
  // for a text that is no link or a type without a handler (not cached).
  IntrusivePtr<TextObject> CreateLink(const TextStyle& style);
  // The handler's answer to the event on the link; false for no link or no handler.
  bool HandleLinkEvent(const std::u16string& text, int32_t event);
  // Drops the cached objects of the handler id; kAllLinks drops all.
  void PurgeCache(int32_t id);
  // Queues the id (kAllLinks for every link) for the next pass.
  void MarkLinksChanged(int32_t id);

  const IntrusivePtr<GCTask>& GetTask() const { return task_; }
  size_t GetCacheSize() const { return cache_.size(); }

 private:
  void RunPendingPass();

  std::map<std::u16string, IntrusivePtr<LinkHandler>> handlers_;
  std::map<TextStyle, IntrusivePtr<TextObject>> cache_;
  std::set<int32_t> pending_;
  IntrusivePtr<GCTask> task_;
};

}  // namespace qlx
