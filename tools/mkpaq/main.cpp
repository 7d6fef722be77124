#include <cstdio>

#include "tools/mkpaq/PackWriter.h"

// mkpaq <out.paq> <folder>: stores every file below the folder, deflated, named by its relative path.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkpaq <out.paq> <folder>\n");
    return 2;
  }
  const auto files = qlx::tools::CollectFolder(argv[2]);
  if (!qlx::tools::WritePack(argv[1], files)) {
    std::fprintf(stderr, "mkpaq: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("mkpaq: %s: %zu files\n", argv[1], files.size());
  return 0;
}
