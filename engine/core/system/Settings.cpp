/*
 * Looks up integers by key, with values set at run time taking precedence over the built-in
 * defaults.
 */
#include "engine/core/system/Settings.h"

#include "engine/core/base/Singleton.h"

namespace qlx {

namespace {

// A key missing from this list reads as 0 until something sets it, so a new built-in default needs
// a line here.
int64_t DefaultOf(std::string_view key) {
  if (key == builtin::kMaxDatagramSizeKey) return builtin::kMaxDatagramSize;
  if (key == builtin::kInflateCapKey) return builtin::kInflateCap;
  if (key == builtin::kConnectTimeoutKey) return builtin::kConnectTimeoutMs;
  if (key == builtin::kPollInflateBudgetKey) return builtin::kPollInflateBudget;
  if (key == builtin::kIncomingQueueCapKey) return builtin::kIncomingQueueCap;
  return 0;
}

}  // namespace

Settings& Settings::Instance() { return Singleton<Settings>::Instance(); }

int64_t Settings::GetInt(std::string_view key) const {
  const auto found = values_.find(key);
  // A stored 0 counts as set and hides the default.
  return found != values_.end() ? found->second : DefaultOf(key);
}

void Settings::SetInt(std::string_view key, int64_t value) { values_[std::string(key)] = value; }

}  // namespace qlx
