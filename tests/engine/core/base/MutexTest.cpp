/*
 * Checks that the mutex wrapper and its scoped lock let the holding thread lock again while
 * shutting other threads out, and that a wrapper can be built on an existing SDL mutex.
 */
#include "engine/core/base/Mutex.h"

#include <SDL_mutex.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/base/MutexLock.h"

namespace {

// Tries from a second thread because the holder's own attempt would succeed on a recursive mutex.
// The join makes it sound to read the result afterwards.
bool OtherThreadCanLock(qlx::Mutex& mutex) {
  bool locked = false;
  std::thread other([&] {
    locked = SDL_TryLockMutex(mutex.Get()) == 0;
    if (locked) SDL_UnlockMutex(mutex.Get());
  });
  other.join();
  return locked;
}

TEST(Mutex, ScopedLockIsRecursiveAndExcludesOtherThreads) {
  qlx::Mutex mutex;
  ASSERT_NE(mutex.Get(), nullptr);
  {
    qlx::MutexLock outer(mutex);
    {
      qlx::MutexLock inner(mutex);  // the holding thread may lock again
      EXPECT_FALSE(OtherThreadCanLock(mutex));
    }
    EXPECT_FALSE(OtherThreadCanLock(mutex));
  }
  EXPECT_TRUE(OtherThreadCanLock(mutex));
}

TEST(Mutex, AdoptsAnExistingMutex) {
  SDL_mutex* raw = SDL_CreateMutex();
  qlx::Mutex mutex(raw);
  EXPECT_EQ(mutex.Get(), raw);
  mutex.Lock();
  EXPECT_FALSE(OtherThreadCanLock(mutex));
  mutex.Unlock();
}

}  // namespace
