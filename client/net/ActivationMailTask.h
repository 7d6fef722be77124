#pragma once

#include <cstdint>
#include <future>
#include <string>

#include "engine/core/tasks/Task.h"

namespace qlx {

// One request to the web platform's activation-mail page, made on a worker thread so that the frame loop
// never waits for it. The task's runs on the frame loop look for the end of the transfer, log a failure
// there ("Cannot access script: " and the address) and then leave the scheduler.
class ActivationMailTask : public Task {
 public:
  static constexpr uint64_t kIntervalMs = 10;

  // Starts the transfer at once; limitMs bounds its connection and its whole run.
  ActivationMailTask(std::string address, int64_t limitMs);
  // Waits for a transfer still under way (at most its limit).
  ~ActivationMailTask() override;
  ActivationMailTask(const ActivationMailTask&) = delete;
  ActivationMailTask& operator=(const ActivationMailTask&) = delete;

  bool OnAdd() override { return true; }
  void Update() override;

  // The transfer has ended and its result was reported.
  bool IsReported() const { return reported_; }

 private:
  std::string address_;
  std::future<int32_t> transfer_;  // libcurl's code of the transfer, 0 when the page could be opened
  bool reported_ = false;
};

}  // namespace qlx
