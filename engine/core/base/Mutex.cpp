/*
 * Passes locking on to one SDL mutex and destroys it at the end; with a null one, Lock and Unlock
 * do nothing.
 */
#include "engine/core/base/Mutex.h"

#include <SDL_mutex.h>

namespace qlx {

Mutex::Mutex() : mutex_(SDL_CreateMutex()) {}

Mutex::Mutex(SDL_mutex* adopted) : mutex_(adopted) {}

Mutex::~Mutex() {
  if (mutex_ != nullptr) SDL_DestroyMutex(mutex_);
}

void Mutex::Lock() {
  if (mutex_ != nullptr) SDL_LockMutex(mutex_);
}

void Mutex::Unlock() {
  if (mutex_ != nullptr) SDL_UnlockMutex(mutex_);
}

}  // namespace qlx
