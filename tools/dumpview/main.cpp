/*
 * Hands the arguments after the program name to RunDumpView and exits with its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/dumpview/DumpView.h"

// dumpview <file.dmp> [--symbolize]
int main(int argc, char** argv) {
  return qlx::tools::RunDumpView(std::vector<std::string>(argv + 1, argv + argc), std::cout);
}
