#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qlx::platform {
struct FaultContext;
}

namespace qlx {

// The process-wide crash report settings, and the buffers the fault handler uses, prepared ahead so the
// handler allocates nothing.
class CrashReporter {
 public:
  // (crash text, report path) → result.
  using Callback = std::function<int32_t(const std::string& text, const std::u16string& report_path)>;

  static constexpr int32_t kModeOff = -1;
  static constexpr int32_t kModeDump = 0;
  static constexpr int32_t kModeZip = 1;
  static constexpr int32_t kModeBox = 2;

  static CrashReporter& Instance();
  static CrashReporter* Peek();

  CrashReporter();
  ~CrashReporter();
  CrashReporter(const CrashReporter&) = delete;
  CrashReporter& operator=(const CrashReporter&) = delete;

  // File name → name in the zip (empty: its own name); read from the dump's folder.
  void SetExtraFile(const std::u16string& file, const std::u16string& zip_name);
  const std::map<std::u16string, std::u16string>& GetExtraFiles() const { return extraFiles_; }
  void SetTag(std::string tag);
  const std::string& GetTag() const { return tag_; }
  void SetMode(int32_t mode);
  int32_t GetMode() const { return mode_; }
  void SetCallback(Callback callback);
  const Callback& GetCallback() const { return callback_; }
  // The program the fault handler starts to pack and send the report, with its own leading arguments.
  void SetReportProgram(std::u16string path, std::vector<std::string> arguments);

  // "<storage folder><tag>-<yyyymmdd-hhmmss>.dmp" for a UTC file time.
  std::u16string MakeDumpPath(const std::u16string& storage_folder, uint64_t file_time) const;
  // Zips the dump and the extra files beside it; the dump is deleted once the archive holds it. The
  // archive's path, or empty when none was written.
  std::u16string PackReport(const std::u16string& dump_path);

  // Fills the handler's buffers from the settings, the storage folder and the log's file targets.
  void PrepareHandler();
  // The fault path, on the faulting thread: async-signal-safe only. The report program's exit code (its
  // callback's result), or 0 when none ran.
  int32_t HandleFault(const char* text, const platform::FaultContext& context) noexcept;

 private:
  struct HandlerBuffers;

  std::map<std::u16string, std::u16string> extraFiles_;
  std::string tag_ = "crash";
  int32_t mode_ = kModeOff;
  Callback callback_;
  std::u16string reportProgram_;
  std::vector<std::string> reportArguments_;
  std::unique_ptr<HandlerBuffers> buffers_;
};

}  // namespace qlx
