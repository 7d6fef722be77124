/*
 * Lets copies of the program find each other through two words in a shared lock file. The creator
 * writes its process id at once and its window token later; a further copy only reads them, to
 * signal the creator. If the file can't be opened, the copy carries on as if it were the first.
 */
#include "client/app/InstanceLock.h"

#include "client/app/RuntimeFolderOf.h"
#include "engine/core/log/LogLine.h"
#include "platform/Activation.h"
#include "platform/LockFile.h"

namespace qlx {

namespace {

constexpr uint32_t kLockWindowWord = 0;
constexpr uint32_t kLockProcessWord = 1;

}  // namespace

InstanceLock::InstanceLock(const std::string& name) : file_(std::make_unique<platform::SharedLockFile>()) {
  const std::string folder = RuntimeFolderOf("InstanceLock");
  if (folder.empty()) return;
  const std::string problem = file_->Open(folder + "/" + kPrefix + name);
  if (!problem.empty()) {
    LogLine(LogLevel::Warning) << "InstanceLock::InstanceLock: " << problem;
    return;
  }
  existed_ = !file_->IsCreator();
  if (!existed_) {
    // Before anyone can find the window token, so an activation never meets the default action.
    platform::InstallActivationHandler();
    file_->WriteWord(kLockProcessWord, static_cast<uint32_t>(platform::CurrentProcessId()));
  }
}

// Defined here because the header only declares SharedLockFile, and unique_ptr needs the full type
// to delete it.
InstanceLock::~InstanceLock() = default;

bool InstanceLock::AlreadyExisted() const { return existed_; }

bool InstanceLock::ActivateOtherInstance() {
  // Token 0 means the first copy has no window yet, so there is nothing to bring forward.
  if (!existed_ || GetWindowToken() == 0) return false;
  const uint32_t process = GetCreatorProcessId();
  if (!platform::SendActivationSignal(static_cast<int32_t>(process))) {
    LogLine(LogLevel::Warning) << "InstanceLock::ActivateOtherInstance: process " << process
                               << " is not another copy of this program";
    return false;
  }
  return true;
}

void InstanceLock::SetWindow(uint64_t nativeWindow) {
  // A later copy must not overwrite the creator's token.
  if (existed_ || !file_->IsOpen()) return;
  const uint32_t token = static_cast<uint32_t>(nativeWindow);
  // Only the low 32 bits are kept. Since 0 is reserved for "no window yet", a token of 0 is stored
  // as 1: 0x100000000 becomes 0 and is written as 1.
  file_->WriteWord(kLockWindowWord, token != 0 ? token : 1);
}

uint32_t InstanceLock::GetWindowToken() const { return file_->ReadWord(kLockWindowWord); }

uint32_t InstanceLock::GetCreatorProcessId() const { return file_->ReadWord(kLockProcessWord); }

}  // namespace qlx
