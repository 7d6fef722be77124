#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qlx {

// Updated loader files lie beside the program with a "-" appended to their names; at start-up each
// replaces its old file, after the process running that very file was ended. First a plan, then its
// execution.
class LoaderSelfUpdate {
 public:
  static constexpr int32_t kSettleMs = 3000;  // before the first file, for ended processes to go

  enum class FileKind { OwnFile, Missing, Link, Folder, Foreign };
  enum class Outcome { Done, LoaderUpdated, Failed };

  struct Step {
    std::u16string from;  // the new file, ending with "-"
    std::u16string to;    // the file it replaces
    bool isLoader = false;
    bool operator==(const Step&) const = default;
  };

  using Inspector = std::function<FileKind(const std::u16string& path)>;
  using Sleeper = std::function<void(int32_t ms)>;

  // The loader's file name (as in "marlek"); the file checks and the pause of the system.
  explicit LoaderSelfUpdate(std::u16string loaderName);
  LoaderSelfUpdate(std::u16string loaderName, Inspector inspector, Sleeper sleeper);

  // Every file below the folder whose name ends with "-", in listing order; only regular files of this
  // user, replacing a missing file or a regular file of this user (links, folders and others' files are
  // skipped). A replaced file named like the loader (case-insensitively) marks the loader as updated.
  std::vector<Step> Plan(std::u16string folder) const;

  // Ends the process running each target, deletes the target and renames the new file over it, logging
  // each; a failed rename shows the error box and stops with Failed.
  Outcome Execute(const std::vector<Step>& plan) const;

  static FileKind InspectFile(const std::u16string& path);

 private:
  std::u16string loaderName_;
  Inspector inspector_;
  Sleeper sleeper_;
};

}  // namespace qlx
