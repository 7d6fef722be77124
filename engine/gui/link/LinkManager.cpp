/*
 * Turns link texts into drawn objects and routes events to them: both paths parse the text, look
 * the handler up by its type and pass it the arguments. Built objects stay in a cache keyed by
 * style until a purge. Changed ids collect in a set until the periodic task purges them from the
 * cache and then announces them.
 */
#include "engine/gui/link/LinkManager.h"

#include <utility>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/link/ParseLinkText.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/TextObject.h"

namespace qlx {

LinkManager::GCTask::GCTask(std::string name) : Task(std::move(name)) {}

void LinkManager::GCTask::Update() {
  // Looks the manager up on each run, so a run without a manager does nothing.
  if (LinkManager* manager = LinkManager::Peek()) manager->RunPendingPass();
}

LinkManager& LinkManager::Instance() { return Singleton<LinkManager>::Instance(); }

LinkManager* LinkManager::Peek() { return Singleton<LinkManager>::Peek(); }

LinkManager::LinkManager() {
  LogLine(LogLevel::Info) << "LinkManager::LinkManager";
  RichTextSettings::SetLinkFactory([this](const TextStyle& style) { return CreateLink(style); });
}

LinkManager::~LinkManager() {
  // The installed factory holds a pointer to this manager, so it must be gone before the members
  // are.
  if (RichTextSettings::Peek() != nullptr) RichTextSettings::SetLinkFactory({});
  handlers_.clear();
  cache_.clear();
  LogLine(LogLevel::Info) << "LinkManager::~LinkManager";
  task_.reset();
  pending_.clear();
}

void LinkManager::RegisterHandler(const std::u16string& type, const IntrusivePtr<LinkHandler>& handler) {
  if (!handler || type.empty()) return;
  // A second registration replaces the handler, but objects the first one built stay cached until
  // they are purged.
  handlers_[type] = handler;
  LogLine(LogLevel::Info) << " * LinkManager: handler registered: \"" << type << "\"";
  if (task_) return;
  task_ = MakeIntrusive<GCTask>("LinkManager");
  Core::Instance().GetTaskManager().AddTask(task_, kTaskInterval);
}

IntrusivePtr<LinkHandler> LinkManager::FindHandler(const std::u16string& type) const {
  const auto found = handlers_.find(type);
  return found != handlers_.end() ? found->second : nullptr;
}

IntrusivePtr<TextObject> LinkManager::CreateLink(const TextStyle& style) {
  const auto cached = cache_.find(style);
  if (cached != cache_.end()) return cached->second;
  std::u16string type;
  std::vector<std::u16string> arguments;
  if (!ParseLinkText(style.text, type, arguments)) return nullptr;
  const IntrusivePtr<LinkHandler> handler = FindHandler(type);
  if (!handler) return nullptr;
  IntrusivePtr<TextObject> object = handler->CreateTextObject(arguments, style);
  if (object) object->SetLinkId(handler->GetId());
  // Caching a null result as well spares the handler a repeated call for the same style.
  cache_.emplace(style, object);
  return object;
}

bool LinkManager::HandleLinkEvent(const std::u16string& text, int32_t event) {
  std::u16string type;
  std::vector<std::u16string> arguments;
  if (!ParseLinkText(text, type, arguments)) return false;
  const IntrusivePtr<LinkHandler> handler = FindHandler(type);
  return handler ? handler->HandleEvent(arguments, event) : false;
}

void LinkManager::PurgeCache(int32_t id) {
  if (id == kAllLinks) {
    cache_.clear();
    return;
  }
  // A null entry has no link id to compare, so only kAllLinks drops it.
  std::erase_if(cache_, [id](const auto& entry) { return entry.second && entry.second->GetLinkId() == id; });
}

void LinkManager::MarkLinksChanged(int32_t id) { pending_.insert(id); }

void LinkManager::RunPendingPass() {
  if (pending_.empty()) return;
  // Slots may mark further ids; those wait for the next pass.
  const std::set<int32_t> ids = std::exchange(pending_, {});
  // All purges come before the first signal, so a slot that rebuilds its links at once gets no
  // stale object from the cache, even one of another pending id.
  for (int32_t id : ids) PurgeCache(id);
  for (int32_t id : ids) emit(id);
}

}  // namespace qlx
