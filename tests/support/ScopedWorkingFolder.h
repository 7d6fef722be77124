#pragma once

#include <filesystem>

namespace qlx::test {

// Moves into a fresh folder below TMPDIR for the lifetime of the object, then back.
class ScopedWorkingFolder {
 public:
  ScopedWorkingFolder();
  ~ScopedWorkingFolder();
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The source tree's root (the working folder tests start in).
std::filesystem::path SourceRoot();

}  // namespace qlx::test
