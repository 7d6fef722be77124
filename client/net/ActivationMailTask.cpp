/*
 * Runs one HTTP request off the frame loop and collects its result by polling. The constructor
 * launches the worker, and the first Update that finds the future ready logs a failure and removes
 * the task.
 */
#include "client/net/ActivationMailTask.h"

#include <chrono>
#include <utility>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/TaskManager.h"
#include "platform/Http.h"

namespace qlx {

ActivationMailTask::ActivationMailTask(std::string address, int64_t limitMs)
    : Task("ActivationMailTask"), address_(std::move(address)) {
  platform::HttpOptions options;
  options.connectTimeoutMs = limitMs;
  options.totalTimeoutMs = limitMs;
  // Only whether the page could be reached counts; its answer is not kept.
  transfer_ = std::async(std::launch::async, [address = address_, options] {
    return platform::HttpGet(address, 0, options).transferCode;
  });
}

ActivationMailTask::~ActivationMailTask() {
  if (transfer_.valid()) transfer_.wait();
}

void ActivationMailTask::Update() {
  if (reported_ || !transfer_.valid()) return;
  // A zero wait only asks for the state, so get() below does not block the frame.
  if (transfer_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  reported_ = true;
  if (transfer_.get() != 0) LogLine(LogLevel::Error) << "Cannot access script: " << address_;
  // Comes last, because the removal may drop the reference that keeps this task alive.
  Core::Instance().GetTaskManager().RemoveTask(IntrusivePtr<Task>(this));
}

}  // namespace qlx
