/*
 * Holds the crash report settings and carries out the fault path with them. PrepareHandler turns
 * the settings, storage folder and log paths into plain character buffers while the process is
 * healthy. HandleFault later uses those buffers to log the crash, write the dump and start the
 * report program. Once buffers exist, each setter rebuilds them, but a later change of the storage
 * folder or the log targets needs a new PrepareHandler call. PackReport is the ordinary-code half,
 * which zips a dump.
 */
#include "engine/core/crash/CrashReporter.h"

#include "engine/core/base/Singleton.h"
#include "engine/core/crash/CompactStamp.h"
#include "engine/core/crash/CrashHandler.h"
#include "engine/core/crash/ZipArchive.h"
#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogTargetFile.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "platform/FaultContext.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/SafeText.h"
#include "platform/SignalSafe.h"

namespace qlx {

// Memory set aside for HandleFault. argv points into this same object, so it must stay at one
// address: it lives on the heap and is replaced as a whole, never copied.
struct CrashReporter::HandlerBuffers {
  static constexpr size_t kPathSize = 4096;
  static constexpr size_t kMaxLogPaths = 8;

  char dumpPrefix[kPathSize] = {};  // "<storage folder><tag>-"
  char logPaths[kMaxLogPaths][kPathSize] = {};
  size_t logPathCount = 0;
  int64_t utcOffset = 0;
  bool startProgram = false;
  char program[kPathSize] = {};
  // argv: program, text, dump path, then the fixed arguments.
  std::vector<std::string> fixedArguments;
  // The strings in fixedArguments must not be changed or moved once their pointers are stored
  // here.
  std::vector<char*> argv;
  char textArgument[256] = {};
  char dumpArgument[kPathSize + 16] = {};
  char dumpPath[kPathSize] = {};
  char line[kPathSize + 512] = {};
};

namespace {

void CopyInto(char* target, size_t size, const std::string& text) {
  platform::SafeText(target, size).Append(text.c_str(), text.size());
}

}  // namespace

CrashReporter& CrashReporter::Instance() { return Singleton<CrashReporter>::Instance(); }

CrashReporter* CrashReporter::Peek() { return Singleton<CrashReporter>::Peek(); }

CrashReporter::CrashReporter() = default;

CrashReporter::~CrashReporter() = default;

void CrashReporter::SetExtraFile(const std::u16string& file, const std::u16string& zip_name) {
  extraFiles_[file] = zip_name;
  // Before the first PrepareHandler there is nothing to refresh, so settings can be made in any
  // order and are picked up then.
  if (buffers_) PrepareHandler();
}

void CrashReporter::SetTag(std::string tag) {
  tag_ = std::move(tag);
  if (buffers_) PrepareHandler();
}

void CrashReporter::SetMode(int32_t mode) {
  mode_ = mode;
  if (buffers_) PrepareHandler();
}

void CrashReporter::SetCallback(Callback callback) {
  callback_ = std::move(callback);
  if (buffers_) PrepareHandler();
}

void CrashReporter::SetReportProgram(std::u16string path, std::vector<std::string> arguments) {
  reportProgram_ = std::move(path);
  reportArguments_ = std::move(arguments);
  if (buffers_) PrepareHandler();
}

std::u16string CrashReporter::MakeDumpPath(const std::u16string& storage_folder, uint64_t file_time) const {
  return storage_folder + Utf8ToWide(tag_) + u"-" + Utf8ToWide(FormatCompactStamp(file_time, "-")) + u".dmp";
}

std::u16string CrashReporter::PackReport(const std::u16string& dump_path) {
  if (dump_path.empty()) return std::u16string();
  // Swaps the extension: "logs/crash-1.dmp" gives "logs/crash-1.zip". Without a dot, substr keeps
  // the whole path and ".zip" is added.
  const size_t dot = dump_path.rfind(u'.');
  const std::u16string report_path = dump_path.substr(0, dot) + u".zip";
  const size_t slash = dump_path.find_last_of(u"/\\");
  // The folder keeps its trailing slash, so extra file names can be appended directly; a bare dump
  // name gives an empty folder.
  const std::u16string folder =
      slash == std::u16string::npos ? std::u16string() : dump_path.substr(0, slash + 1);
  ZipArchive archive(report_path);
  archive.AddFile(dump_path, std::u16string());
  for (const auto& [file, zip_name] : extraFiles_) archive.AddFile(folder + file, zip_name);
  const ZipArchive::Outcome outcome = archive.ZipIt();
  if (!outcome.written) return std::u16string();
  // An archive can be written although the dump could not be read. The dump is deleted just when
  // it is listed as stored, so its data is not lost.
  for (const std::u16string& stored : outcome.stored) {
    if (stored == dump_path) {
      platform::DeleteFile(platform::NativePath(WideToUtf8(dump_path)));
      break;
    }
  }
  return report_path;
}

void CrashReporter::PrepareHandler() {
  // Built aside and swapped in as the last step, so buffers_ never holds a half-filled set.
  auto buffers = std::make_unique<HandlerBuffers>();
  std::string storage;
  if (const Core* core = Core::Peek()) storage = platform::NativePath(WideToUtf8(core->GetStorageFolder()));
  // The tag follows directly, so "/data" must become "/data/" to give "/data/crash-". An empty
  // folder stays empty, which keeps the path relative.
  if (!storage.empty() && storage.back() != '/') storage += '/';
  CopyInto(buffers->dumpPrefix, sizeof(buffers->dumpPrefix), storage + tag_ + "-");
  std::vector<std::string> log_paths;
  if (LogHolder* holder = LogHolder::Peek()) {
    if (const std::shared_ptr<Log> log = holder->GetLog()) {
      for (const auto& target : log->GetTargets()) {
        if (const auto* file = dynamic_cast<const LogTargetFile*>(target.get());
            file != nullptr && log_paths.size() < HandlerBuffers::kMaxLogPaths)
          log_paths.push_back(platform::NativePath(WideToUtf8(file->GetPath())));
      }
    }
  }
  for (const std::string& path : log_paths)
    CopyInto(buffers->logPaths[buffers->logPathCount++], HandlerBuffers::kPathSize, path);
  // Worked out now, so that the handler can get local time by plain addition.
  buffers->utcOffset = platform::LocalUtcOffsetSeconds();
  const std::string program = platform::NativePath(WideToUtf8(reportProgram_));
  // Packing and the callback are the program's work; in mode 0 without a callback the dump alone
  // is enough and no program is started.
  buffers->startProgram = !program.empty() && (mode_ >= kModeZip || static_cast<bool>(callback_));
  CopyInto(buffers->program, sizeof(buffers->program), program);
  std::vector<std::string>& fixed = buffers->fixedArguments;
  fixed = reportArguments_;
  fixed.push_back("--mode=" + std::to_string(mode_));
  fixed.push_back("--storage=" + storage);
  for (const auto& [file, zip_name] : extraFiles_) {
    // FinishCrashReport pairs each name with the file just before it, so these two must stay
    // adjacent and in this order. An empty zip name is still sent.
    fixed.push_back("--extra=" + WideToUtf8(file));
    fixed.push_back("--zip-name=" + WideToUtf8(zip_name));
  }
  for (const std::string& path : log_paths) fixed.push_back("--log=" + path);
  buffers->argv.push_back(buffers->program);
  buffers->argv.push_back(buffers->textArgument);
  buffers->argv.push_back(buffers->dumpArgument);
  // Pointers are taken after the last push_back into fixed, since a reallocation would leave them
  // dangling. The closing null marks the end of argv.
  for (std::string& argument : fixed) buffers->argv.push_back(argument.data());
  buffers->argv.push_back(nullptr);
  buffers_ = std::move(buffers);
}

int32_t CrashReporter::HandleFault(const char* text, const platform::FaultContext& context) noexcept {
  HandlerBuffers* buffers = buffers_.get();
  if (buffers == nullptr) return 0;
  // Prefix, stamp and extension join to a path such as "/data/crash-20240305-140709.dmp", the same
  // form that MakeDumpPath gives.
  platform::SafeText dump(buffers->dumpPath, sizeof(buffers->dumpPath));
  dump.Append(buffers->dumpPrefix);
  AppendCompactStamp(dump, platform::SafeFileTimeNow(), "-");
  dump.Append(".dmp");

  // The log's lines, written without its lock: the faulting thread may hold it.
  const auto write_line = [buffers](const char* first, const char* second) {
    platform::SafeText line(buffers->line, sizeof(buffers->line));
    // The offset is added before splitting, so the date rolls over too: 23:30 UTC with an offset
    // of 3600 is logged as 00:30 of the next day.
    const platform::SafeDate date =
        platform::SafeSplitUnixSeconds(platform::SafeUnixSecondsNow() + buffers->utcOffset);
    line.AppendDecimal(static_cast<uint64_t>(date.year % 100), 2)
        .Append("/")
        .AppendDecimal(date.month, 2)
        .Append("/")
        .AppendDecimal(date.day, 2)
        .Append(" ")
        .AppendDecimal(date.hour, 2)
        .Append(":")
        .AppendDecimal(date.minute, 2)
        .Append(":")
        .AppendDecimal(date.second, 2)
        .Append(": Fatal: ")
        .Append(first)
        .Append(second)
        .Append("\n");
    // Descriptor 2 is standard error, so the line appears there even with no log file.
    platform::SafeWriteAll(2, line.Data(), line.Size());
    for (size_t i = 0; i < buffers->logPathCount; ++i)
      platform::SafeAppendToPath(buffers->logPaths[i], line.Data(), line.Size());
  };
  platform::SafeText crash_text(buffers->textArgument, sizeof(buffers->textArgument));
  crash_text.Append("##ExeCrashAt[").Append(text).Append("]");
  // The lines go out before the dump is attempted, so the log names the crash and the dump path
  // even if dumping goes wrong.
  write_line(buffers->textArgument, "");
  write_line("Dump File: ", buffers->dumpPath);
  const int32_t fd = platform::SafeCreateFile(buffers->dumpPath);
  WriteMiniDump(context, fd);
  platform::SafeClose(fd);

  if (!buffers->startProgram) return 0;
  // textArgument is used twice: it held the log line until here and now becomes an argument. argv
  // already points at it, so this has to follow write_line and precede the start of the program.
  platform::SafeText(buffers->textArgument, sizeof(buffers->textArgument)).Append("--text=").Append(text);
  platform::SafeText(buffers->dumpArgument, sizeof(buffers->dumpArgument))
      .Append("--dump=")
      .Append(buffers->dumpPath);
  const int32_t result = platform::SafeRunAndWait(buffers->program, buffers->argv.data());
  // A negative result is turned into 0, the same answer as when no program runs.
  return result < 0 ? 0 : result;
}

}  // namespace qlx
