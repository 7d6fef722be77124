/*
 * Small wrappers over system calls, plus plain date arithmetic, none of which allocate heap memory
 * in their own code. They read the clock, split a Unix time into date fields, write buffers to
 * descriptors, run a program and raise a signal on the calling thread. LocalUtcOffsetSeconds
 * stands apart: localtime_r is not among the functions POSIX allows in a signal handler, so its
 * value has to be fetched in ordinary code.
 */
#include "platform/SignalSafe.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

extern char** environ;

namespace qlx::platform {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Seconds from 1 January 1601 to 1 January 1970.
constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;

}  // namespace

SafeDate SafeSplitUnixSeconds(int64_t seconds) {
  int64_t days = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  // Division truncates toward zero, so times before 1970 need one step down. Second -1 first gives
  // day 0 and rest -1, then day -1 and rest 86399, which is 23:59:59 on 31 December 1969.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  // Civil date from days since 1970-01-01 (proleptic Gregorian, eras of 400 years).
  const int64_t shifted = days + 719468;
  // Subtracting 146096 makes the division round down for negative values: shifted -1 gives era -1
  // and day_of_era 146096, not era 0 with a negative day.
  const int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const int64_t day_of_era = shifted - era * 146097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Years run from March here, which puts the leap day last. Day 306 gives index 10 and day 1, so
  // 1 January, and the civil year is then one higher.
  const int64_t month_index = (5 * day_of_year + 2) / 153;
  SafeDate date;
  date.day = static_cast<uint32_t>(day_of_year - (153 * month_index + 2) / 5 + 1);
  date.month = static_cast<uint32_t>(month_index < 10 ? month_index + 3 : month_index - 9);
  date.year = year_of_era + era * 400 + (date.month <= 2 ? 1 : 0);
  date.hour = static_cast<uint32_t>(rest / 3600);
  date.minute = static_cast<uint32_t>(rest / 60 % 60);
  date.second = static_cast<uint32_t>(rest % 60);
  return date;
}

int64_t SafeUnixSecondsNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec);
}

uint64_t SafeFileTimeNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // The unit is 100 nanoseconds: 1.5 seconds after the start of 1970 gives 116444736015000000.
  return (static_cast<uint64_t>(now.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
         static_cast<uint64_t>(now.tv_nsec) / 100;
}

int64_t LocalUtcOffsetSeconds() {
  const time_t now = ::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) return 0;
  return static_cast<int64_t>(local.tm_gmtoff);
}

bool SafeWriteAll(int32_t fd, const void* bytes, size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t written = ::write(fd, next, size);
    if (written < 0 && errno == EINTR) continue;
    // A zero result counts as failure too, or the loop could spin without progress.
    if (written <= 0) return false;
    next += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool SafeAppendToPath(const char* path, const char* bytes, size_t size) {
  int fd;
  do {
    fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const bool ok = SafeWriteAll(fd, bytes, size);
  ::close(fd);
  return ok;
}

// Replaces what stood at the path with a new file. O_EXCL makes open fail if the name still exists
// after the unlink. The result is negative on failure, otherwise a descriptor the caller must
// close.
int32_t SafeCreateFile(const char* path) {
  ::unlink(path);
  int fd;
  do {
    fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void SafeClose(int32_t fd) {
  if (fd >= 0) ::close(fd);
}

uint32_t SafeThreadId() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

uint32_t SafeProcessId() { return static_cast<uint32_t>(::getpid()); }

int32_t SafeRunAndWait(const char* path, char* const argv[]) {
  // _Fork runs no fork handlers, so no lock held by the faulting thread is taken in the child.
  const pid_t pid = ::_Fork();
  if (pid < 0) return -1;
  // execve returns only on failure. _exit then ends the child with 127, without running exit
  // handlers or flushing stdio buffers copied from the parent.
  if (pid == 0) {
    ::execve(path, argv, environ);
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A child that exits with 3 gives 3. One killed by a signal gives -1, the same as a failed fork
  // or wait.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// tgkill names the calling thread, whereas a signal sent to the process could be delivered on
// another one.
void SafeRaise(int32_t signal) { ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), signal); }

}  // namespace qlx::platform
