/*
 * Puts new files, delivered under a name ending in "-", in place of the ones they replace. Plan
 * changes nothing on disk: it lists the folder, filters both ends of each pair through the
 * inspector and returns the steps. Execute takes those steps in order and goes straight to the
 * system for processes and files; only the inspector and the pause can be swapped. It does not
 * inspect the files again, so a plan should be executed soon after it was made.
 */
#include "client/app/LoaderSelfUpdate.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/core/files/EnumFiles.h"
#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/window/MessageBoxes.h"
#include "platform/FileSystem.h"
#include "platform/ProcessList.h"

namespace qlx {

namespace {

std::u16string FileNameOfPath(const std::u16string& path) {
  const size_t cut = path.find_last_of(u"/\\");
  // A path ending in a separator gives an empty name, which Plan uses to skip a file called just
  // "-".
  return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

const char* SuccessText(bool value) { return value ? "true" : "false"; }

}  // namespace

LoaderSelfUpdate::LoaderSelfUpdate(std::u16string loaderName)
    : LoaderSelfUpdate(std::move(loaderName), &InspectFile,
                       [](int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {}

LoaderSelfUpdate::LoaderSelfUpdate(std::u16string loaderName, Inspector inspector, Sleeper sleeper)
    : loaderName_(std::move(loaderName)), inspector_(std::move(inspector)), sleeper_(std::move(sleeper)) {}

LoaderSelfUpdate::FileKind LoaderSelfUpdate::InspectFile(const std::u16string& path) {
  const std::string native = WideToUtf8(path);
  if (platform::IsOwnRegularFile(native)) return FileKind::OwnFile;
  // Links are told apart before existence is asked, so that a link whose target is gone is not
  // taken for a missing file that may be replaced.
  if (platform::IsLink(native)) return FileKind::Link;
  if (!platform::Exists(native)) return FileKind::Missing;
  return platform::IsFolder(native) ? FileKind::Folder : FileKind::Foreign;
}

std::vector<LoaderSelfUpdate::Step> LoaderSelfUpdate::Plan(std::u16string folder) const {
  ReplaceAll(folder, u"\\", u"/");
  // The size check keeps the root "/" from becoming an empty path.
  if (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
  std::vector<std::u16string> files;
  enum_files(folder, u"-", files, true);
  std::vector<Step> plan;
  const std::u16string loader = ToLower(loaderName_);
  for (std::u16string& file : files) {
    ReplaceAll(file, u"\\", u"/");
    // Cutting the last character gives the target: "bin/marlek-" replaces "bin/marlek".
    Step step{file, file.substr(0, file.size() - 1), false};
    const std::u16string name = FileNameOfPath(step.to);
    if (name.empty() || inspector_(step.from) != FileKind::OwnFile) continue;
    const FileKind target = inspector_(step.to);
    if (target != FileKind::OwnFile && target != FileKind::Missing) continue;
    step.isLoader = !loader.empty() && ToLower(name) == loader;
    plan.push_back(std::move(step));
  }
  return plan;
}

LoaderSelfUpdate::Outcome LoaderSelfUpdate::Execute(const std::vector<Step>& plan) const {
  Outcome outcome = Outcome::Done;
  bool first = true;
  for (const Step& step : plan) {
    const std::string target = WideToUtf8(step.to);
    // Only the process that runs this very file, never one that merely shares its name.
    if (const int32_t running = platform::FindUserProcessRunning(target)) platform::KillUserProcess(running);
    // The pause is spent once, in the first step and whether or not a process was ended; an empty
    // plan does not wait.
    if (first) sleeper_(kSettleMs);
    first = false;
    // A successful call need not reset errno, so it is cleared before each operation to keep an
    // older error out of the log.
    errno = 0;
    // The result is only logged: a missing target cannot be deleted, yet the rename still has to
    // run and alone decides the step.
    const bool deleted = DeleteFileByName(step.to);
    const int32_t deleteError = errno;
    LogLine(LogLevel::Info) << "* Deleting: " << step.to << ", success: " << SuccessText(deleted)
                            << " err:" << deleteError;
    errno = 0;
    const bool renamed = RenameFile(step.from, step.to);
    const int32_t renameError = errno;
    LogLine(LogLevel::Info) << "* Renaming: " << step.from << " => " << step.to
                            << ", success: " << SuccessText(renamed) << " err:" << renameError;
    if (!renamed) {
      qlx::ShowMessageBox(
          "Loader self-update error",
          "Cannot replace file \"" + target +
              "\"\nPlease check that the program folder is writable.\nIf this problem persists, "
              "please try reboot PC.",
          platform::MessageBoxIcon::Error, platform::MessageBoxButtons::Ok);
      // Steps already done stay done, later ones are not tried, and an earlier LoaderUpdated gives
      // way to Failed.
      return Outcome::Failed;
    }
    if (step.isLoader) {
      LogLine(LogLevel::Info) << "* Loader updated: need restart.";
      // The loop goes on after the loader's own file, so the remaining files are replaced before
      // the caller learns of the update.
      outcome = Outcome::LoaderUpdated;
    }
  }
  return outcome;
}

}  // namespace qlx
