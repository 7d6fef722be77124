/*
 * Prints a crash dump as text and turns its code addresses into module and offset. RunDumpView
 * reads the dump, writes the header and registers, and passes the instruction address and each
 * frame to PrintLocated, which resolves them through LocateAddress and can run addr2line on the
 * result. Addresses are looked up in the memory map stored in the dump, but the modules are opened
 * at those paths on the machine running the tool, so the same binaries should be in place there.
 */
#include "tools/dumpview/DumpView.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/crash/CrashDump.h"
#include "engine/core/text/TextConversion.h"
#include "platform/ChildProcess.h"

namespace qlx::tools {

namespace {

constexpr uint32_t kSymbolizeTimeoutMs = 20000;

// The fixed width keeps the register columns aligned; 18 characters and the terminator fit the
// buffer.
std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Shows address but resolves lookup; the two differ by one for stack frames.
void PrintLocated(std::ostream& out, const std::string& maps, uint64_t address, uint64_t lookup,
                  bool symbolize) {
  const std::optional<ModuleOffset> located = LocateAddress(maps, lookup);
  out << Hex(address);
  if (!located) {
    out << " ?\n";
    return;
  }
  char offset[24];
  std::snprintf(offset, sizeof(offset), "0x%llx", static_cast<unsigned long long>(located->offset));
  out << " " << located->module << " + " << offset << "\n";
  if (!symbolize) return;
  out.flush();
  // addr2line writes to the same standard output, after what was printed so far.
  std::fflush(stdout);
  platform::ChildProcess child =
      platform::ChildProcess::Spawn({"addr2line", "-f", "-C", "-e", located->module, offset});
  // Waiting here keeps addr2line's answer under its own address, ahead of the next one printed.
  child.Wait(kSymbolizeTimeoutMs);
}

// Whether the file is an ELF executable of type ET_EXEC (linked at a fixed address).
bool IsFixedAddressElf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // The 16 identification bytes of an ELF header and the 2-byte type after them.
  // Position-independent executables and shared libraries have type 3 and so answer false, as does
  // a file that is missing or too short.
  char header[18] = {};
  if (!file.read(header, sizeof(header))) return false;
  if (header[0] != 0x7f || header[1] != 'E' || header[2] != 'L' || header[3] != 'F') return false;
  return header[16] == 2 && header[17] == 0;  // e_type, little-endian
}

}  // namespace

std::optional<ModuleOffset> LocateAddress(const std::string& maps, uint64_t address) {
  struct Mapping {
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t fileOffset = 0;
    std::string path;
  };
  std::vector<Mapping> mappings;
  std::istringstream lines(maps);
  for (std::string line; std::getline(lines, line);) {
    unsigned long long start = 0;
    unsigned long long end = 0;
    unsigned long long file_offset = 0;
    char permissions[8] = {};
    int path_at = 0;
    // Skipped fields and %n do not count towards the result, so a full line gives 4. path_at stays
    // 0 if the line ends before the path column, and such a line is dropped.
    if (std::sscanf(line.c_str(), "%llx-%llx %7s %llx %*s %*s %n", &start, &end, permissions, &file_offset,
                    &path_at) < 4 ||
        path_at <= 0)
      continue;
    mappings.push_back({start, end, file_offset, line.substr(static_cast<size_t>(path_at))});
  }
  for (const Mapping& mapping : mappings) {
    if (address < mapping.start || address >= mapping.end) continue;
    // Anonymous memory and entries such as [stack] have no file to look in.
    if (mapping.path.empty() || mapping.path[0] != '/') return std::nullopt;
    // An executable linked at a fixed address takes absolute addresses; any other module addresses from
    // its load base, the start of its mapping at file offset 0.
    if (IsFixedAddressElf(mapping.path)) return ModuleOffset{mapping.path, address};
    // If a module's offset-0 mapping starts at 0x7f0000000000, an address of 0x7f0000001234 in its
    // later code mapping gives offset 0x1234.
    for (const Mapping& first : mappings) {
      if (first.path == mapping.path && first.fileOffset == 0)
        return ModuleOffset{mapping.path, address - first.start};
    }
    return std::nullopt;
  }
  return std::nullopt;
}

int32_t RunDumpView(const std::vector<std::string>& arguments, std::ostream& out) {
  std::string file;
  bool symbolize = false;
  for (const std::string& argument : arguments) {
    if (argument == "--symbolize") {
      symbolize = true;
    } else {
      // With several file names, the last one counts.
      file = argument;
    }
  }
  CrashDump dump;
  if (file.empty() || !ReadCrashDumpFile(Utf8ToWide(file), dump)) {
    out << "dumpview: not a readable crash dump: " << file << "\n";
    return 1;
  }
  out << "version " << dump.version << "\n"
      << "process " << dump.processId << " thread " << dump.threadId << "\n"
      << "signal " << dump.signal << " code " << dump.code << "\n"
      << "data address " << Hex(dump.dataAddress) << "\n"
      << "build " << dump.buildStamp << "\n"
      << "registers";
  for (size_t i = 0; i < dump.registers.size(); ++i)
    out << (i % 4 == 0 ? "\n  " : " ") << Hex(dump.registers[i]);
  out << "\ninstruction ";
  PrintLocated(out, dump.maps, dump.instructionAddress, dump.instructionAddress, symbolize);
  out << "frames\n";
  // The call may be the last instruction of its function, so the return address can already belong
  // to the next one. A frame of 0x401005 is looked up as 0x401004; 0 stays 0 rather than wrapping
  // round.
  for (uint64_t frame : dump.frames) {
    out << "  ";
    // A return address points after its call: look up the call itself.
    PrintLocated(out, dump.maps, frame, frame == 0 ? 0 : frame - 1, symbolize);
  }
  return 0;
}

}  // namespace qlx::tools
