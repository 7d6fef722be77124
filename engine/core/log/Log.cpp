/*
 * Collects streamed parts in one buffer and sends the finished line to the targets. A level sets
 * the state for the coming line, the other operators append text, and LogEnd passes the buffer to
 * Write. The level stays in force for later lines until another is streamed. Nothing here locks,
 * so callers that share a log must serialise whole lines.
 */
#include "engine/core/log/Log.h"

#include <charconv>

#include "engine/core/log/LogTarget.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

// Marks a line that announces a channel instead of carrying text.
constexpr int32_t kChannelLevel = -1;

template <typename T>
void AppendNumber(std::string& buffer, T value) {
  // The longest 64-bit number takes 20 characters with its sign, so to_chars cannot run out of
  // room.
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof(digits), value);
  buffer.append(digits, result.ptr);
}

}  // namespace

// One channel is present from the start, so channels_.back() is valid in Write and at LogEnd.
Log::Log() { channels_.push_back(Channel{"Main", "", false}); }

// The targets go first, writing their closing blocks as they are destroyed.
Log::~Log() { ClearTargets(); }

Log& Log::operator<<(const LogLevel& level) {
  level_ = level.Value();
  return *this;
}

Log& Log::operator<<(LogEndMarker) {
  const Channel& channel = channels_.back();
  std::string text;
  // Emptied before the targets run, so whatever a target streams into this log starts a line of
  // its own.
  text.swap(buffer_);
  Write(level_, indent_, channel.name, channel.tag, text);
  return *this;
}

Log& Log::operator<<(const std::string& text) {
  buffer_ += text;
  return *this;
}

Log& Log::operator<<(std::string_view text) {
  buffer_ += text;
  return *this;
}

Log& Log::operator<<(const char* text) {
  if (text != nullptr) buffer_ += text;
  return *this;
}

Log& Log::operator<<(char character) {
  buffer_ += character;
  return *this;
}

Log& Log::operator<<(const std::u16string& text) { return *this << std::u16string_view(text); }

Log& Log::operator<<(std::u16string_view text) {
  buffer_ += WideToAnsi(text);
  return *this;
}

Log& Log::operator<<(const char16_t* text) {
  if (text != nullptr) *this << std::u16string_view(text);
  return *this;
}

Log& Log::operator<<(bool value) {
  buffer_ += value ? "true" : "false";
  return *this;
}

Log& Log::operator<<(double value) {
  buffer_ += FormatText("%f", {value});
  return *this;
}

Log& Log::operator<<(const Error& error) {
  buffer_ += '{';
  buffer_ += error.GetText();
  buffer_ += '}';
  return *this;
}

void Log::AppendSigned(int64_t value) { AppendNumber(buffer_, value); }

void Log::AppendUnsigned(uint64_t value) { AppendNumber(buffer_, value); }

void Log::Write(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
                const std::string& text) {
  Channel& current = channels_.back();
  if (!current.shown) {
    // Set before the nested Write, which would otherwise recurse without end. The first line thus
    // reaches the targets as a level −1 line for "Main" and then as itself.
    current.shown = true;
    const std::string name = current.name;
    const std::string current_tag = current.tag;
    Write(kChannelLevel, indent, name, current_tag, std::string());
  }
  // By index, holding each target while it writes: a target may change the list.
  for (size_t i = 0; i < targets_.size(); ++i) {
    const std::shared_ptr<LogTarget> target = targets_[i];
    if (target) target->Put(level, indent, channel, tag, text);
  }
}

void Log::AddTarget(std::shared_ptr<LogTarget> target) { targets_.push_back(std::move(target)); }

void Log::ClearTargets() {
  std::vector<std::shared_ptr<LogTarget>> targets;
  // The list is already empty while targets are destroyed, so a destructor that logs here cannot
  // reach a half-closed target.
  targets.swap(targets_);
  // Closed in the order they were added.
  for (auto& target : targets) target.reset();
}

}  // namespace qlx
