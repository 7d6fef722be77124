// A stand-in program for the file tests.
//   writerstub exit-save <file>      a manager created first saves <file> from its destructor at exit
//   writerstub replace <file> <tag>  replaces <file> with whole versions until it is killed; prints
//                                    "writing" once the first is in place
#include <cstdio>
#include <string>

#include "engine/core/base/Singleton.h"
#include "engine/core/files/File.h"
#include "engine/core/files/ReplaceFile.h"
#include "engine/core/log/LogMachineTexts.h"
#include "engine/core/text/TextConversion.h"
#include "platform/NativePath.h"

namespace {

std::string& SavePath() {
  static std::string* path = new std::string();
  return *path;
}

// Saves like the settings do: through File::Open, from its destructor.
struct ExitSaver {
  ~ExitSaver() {
    const std::string stamp = qlx::GetLogTimestamp();
    qlx::File file;
    if (!file.Open(qlx::Utf8ToWide(SavePath()), qlx::File::kModeCreate)) return;
    const std::string text = "saved " + std::to_string(stamp.size());
    file.Write(text.data(), static_cast<int32_t>(text.size()));
  }
};

int ExitSave(const std::string& path) {
  SavePath() = path;
  qlx::Singleton<ExitSaver>::Instance();
  // The path and log helpers are first used after the manager exists, as in the client.
  qlx::platform::RegisterNativeRoot("/nonexistent/stub/root");
  qlx::platform::IsNativePath(path);
  qlx::LogMachineSource source;
  source.local_time = [padding = std::string(64, 'x')] {
    std::tm time{};
    time.tm_year = static_cast<int>(padding.size());
    return time;
  };
  qlx::SetLogMachineSourceForTest(source);
  qlx::GetLogTimestamp();
  return 0;
}

// Each version names its writer and number and is as long as its header says. Once its first version is
// in place the writer prints "writing" on its standard output.
[[noreturn]] void ReplaceForever(const std::string& path, const std::string& tag) {
  bool reported = false;
  for (uint64_t number = 0;; ++number) {
    std::string body = tag + " " + std::to_string(number) + " ";
    body.append(4096 + number % 512, static_cast<char>('a' + number % 26));
    const std::string version = std::to_string(body.size()) + "\n" + body + "\nend\n";
    if (qlx::ReplaceFileContents(qlx::Utf8ToWide(path), version) && !reported) {
      std::fputs("writing\n", stdout);
      std::fflush(stdout);
      reported = true;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "exit-save" && argc == 3) return ExitSave(argv[2]);
  if (mode == "replace" && argc == 4) ReplaceForever(argv[2], argv[3]);
  std::fprintf(stderr, "usage: writerstub exit-save <file> | replace <file> <tag>\n");
  return 2;
}
