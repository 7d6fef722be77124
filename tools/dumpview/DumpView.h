#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qlx {
struct CrashDump;
}

namespace qlx::tools {

// An address located in a mapped file: the file and the offset addr2line takes.
struct ModuleOffset {
  std::string module;
  uint64_t offset = 0;
};

// The mapping of the dump's memory map that holds the address, if it belongs to a file.
std::optional<ModuleOffset> LocateAddress(const std::string& maps, uint64_t address);

// Prints the header, the registers and the frames (module + offset); with symbolize, each located frame is
// followed by addr2line's answer. 0, or 1 with one line when the file is no readable dump.
int32_t RunDumpView(const std::vector<std::string>& arguments, std::ostream& out);

}  // namespace qlx::tools
