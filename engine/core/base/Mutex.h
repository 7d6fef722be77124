#pragma once

struct SDL_mutex;

namespace qlx {

// Owns one SDL mutex (recursive: the holding thread may lock it again).
class Mutex {
 public:
  Mutex();                             // creates a new one
  explicit Mutex(SDL_mutex* adopted);  // takes over an existing one
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock();
  void Unlock();
  SDL_mutex* Get() const { return mutex_; }

 private:
  SDL_mutex* mutex_;
};

}  // namespace qlx
