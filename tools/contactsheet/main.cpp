// contactsheet <folder>...: writes sheet.png (sheet-2.png, ... for many) in each folder, and in each folder
// below it, that holds screenshots: every screenshot scaled down and named, to be seen at a glance.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "tools/contactsheet/ContactSheet.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: contactsheet <folder>...\n");
    return 2;
  }
  int written = 0;
  for (int i = 1; i < argc; ++i) {
    for (const std::string& sheet : qlx::contactsheet::ContactSheet::WriteTree(argv[i])) {
      std::printf("%s\n", sheet.c_str());
      ++written;
    }
  }
  if (written == 0) std::fprintf(stderr, "contactsheet: no screenshot found\n");
  return 0;
}
