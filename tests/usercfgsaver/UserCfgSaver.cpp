// The program the settings kill test starts and kills.
//   usercfg_saver <storage folder> <file name>
// Loads the settings file, prints "saving", then saves the two contents of SaverContents.h alternately
// until it is killed.
#include <cstdint>
#include <cstdio>

#include "client/settings/UserConfig.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "tests/usercfgsaver/SaverContents.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: usercfg_saver <storage folder> <file name>\n");
    return 2;
  }
  qlx::Core::Instance().SetStorageFolder(qlx::Utf8ToWide(argv[1]));
  qlx::UserConfig& config = qlx::UserConfig::Instance();
  if (!config.Load(argv[2])) return 3;
  std::printf("saving\n");
  std::fflush(stdout);
  for (uint64_t round = 0;; ++round) {
    qlx::test::FillSaverContents(config, static_cast<int32_t>(round % 2));
    config.Save();
  }
}
