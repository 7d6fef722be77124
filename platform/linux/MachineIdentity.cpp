/*
 * Reads what identifies a machine from Linux system files: the machine-id text, and the name,
 * model and serial of each disk that is neither skipped by name nor removable. The folders to read
 * come in as parameters, so the same code works on another directory tree. Unreadable files become
 * empty strings instead of errors, which lets each lookup move on to its next source.
 */
#include "platform/MachineIdentity.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

namespace qlx::platform {

namespace {

constexpr size_t kMaxTextFile = 64 * 1024;

// The start of a small text file; empty when it cannot be read.
std::string ReadSmallFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return {};
  std::string text(kMaxTextFile, '\0');
  stream.read(text.data(), std::streamsize(text.size()));
  // A file shorter than the buffer sets the stream's fail bit, but gcount still tells how many
  // bytes arrived; the resize drops the zero padding.
  text.resize(size_t(stream.gcount()));
  return text;
}

// Without a newline, find answers npos and substr takes the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string TrimTrailing(std::string text) {
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.pop_back();
  }
  return text;
}

std::string Trim(std::string text) {
  text = TrimTrailing(std::move(text));
  const size_t start = text.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : text.substr(start);
}

bool HasPrefix(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsSkippedDisk(const std::string& name) {
  // These are prefixes, so "loop" skips loop0 as well as loop12.
  static const std::string_view kSkipped[] = {"loop", "ram", "zram", "dm-", "md", "sr", "nbd"};
  return std::any_of(std::begin(kSkipped), std::end(kSkipped),
                     [&](std::string_view prefix) { return HasPrefix(name, prefix); });
}

std::vector<std::string> SortedEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  // readdir promises no order; sorting gives the same list for the same set of names.
  std::sort(names.begin(), names.end());
  return names;
}

std::string UdevSerial(const std::string& udev_data, const std::string& dev_numbers) {
  if (dev_numbers.empty()) return {};
  // udev names the record of a block device after its numbers: "8:0" leads to the file "b8:0".
  const std::string text = ReadSmallFile(udev_data + "/b" + dev_numbers);
  std::string serial;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    // The short serial wins wherever it stands in the record, while the first ID_SERIAL value is
    // only remembered as a fallback. The offsets 18 and 12 are the lengths of the two prefixes.
    if (HasPrefix(line, "E:ID_SERIAL_SHORT=")) return std::string(line.substr(18));
    if (serial.empty() && HasPrefix(line, "E:ID_SERIAL=")) serial = std::string(line.substr(12));
    start = end + 1;
  }
  return serial;
}

}  // namespace

std::string ReadMachineGuid(const std::string& root) {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::string line = Trim(FirstLine(ReadSmallFile(root + path)));
    if (line.size() > 200) line.resize(200);
    // A missing or blank first file falls through to the second path.
    if (!line.empty()) return line;
  }
  return {};
}

std::vector<DiskInfo> ListDisks(const std::string& sys_block, const std::string& udev_data) {
  std::vector<DiskInfo> disks;
  for (const std::string& name : SortedEntries(sys_block)) {
    if (IsSkippedDisk(name)) continue;
    const std::string folder = sys_block + "/" + name;
    // A disk without a readable "removable" file gives an empty string here and stays in the list.
    if (Trim(FirstLine(ReadSmallFile(folder + "/removable"))) == "1") continue;
    DiskInfo disk;
    disk.name = name;
    // Only the end is trimmed, so leading blanks of a model or serial are kept.
    disk.model = TrimTrailing(FirstLine(ReadSmallFile(folder + "/device/model")));
    disk.serial = TrimTrailing(UdevSerial(udev_data, Trim(FirstLine(ReadSmallFile(folder + "/dev")))));
    if (disk.serial.empty()) disk.serial = TrimTrailing(FirstLine(ReadSmallFile(folder + "/device/serial")));
    disks.push_back(std::move(disk));
  }
  return disks;
}

}  // namespace qlx::platform
