#pragma once

#include <filesystem>
#include <string>

namespace qlx::test {

// Puts a fake xdg-open first on PATH for the lifetime of the object; each run writes its argument
// count and its arguments ("[arg]" per line) to OutputPath(). PATH is restored on destruction.
class FakeOpener {
 public:
  explicit FakeOpener(const std::filesystem::path& folder);
  ~FakeOpener();
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;

  const std::filesystem::path& OutputPath() const { return output_; }
  // Waits (at most 10 s) until the opener wrote its file and no xdg-open child of ours is left,
  // zombies included; returns the file's text.
  std::string WaitForOpener() const;
  // Whether the opener ran since the last Forget().
  bool Opened() const;
  void Forget() const;

 private:
  std::filesystem::path output_;
  std::string path_;
};

// Counts this process's children (any state, zombies included) whose command is xdg-open.
int CountOpenerChildren();

}  // namespace qlx::test
