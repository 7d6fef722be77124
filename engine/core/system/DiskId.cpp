/*
 * Lists the disks and picks a primary one, whose serial and model stay readable until the next
 * Collect. The primary is the first disk with a usable serial, so it need not be the first record
 * in the list.
 */
#include "engine/core/system/DiskId.h"

#include <cctype>
#include <utility>

#include "platform/MachineIdentity.h"

namespace qlx {

namespace {

constexpr size_t kMaxText = 255;

std::string Clip(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

// The cast matters: isalnum is undefined for a negative char, which a byte above 127 becomes where
// char is signed.
bool IsAsciiAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// A usable serial has a letter or digit as its first or twentieth character, leading blanks skipped.
bool IsUsableSerial(const std::string& serial) {
  const size_t start = serial.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  const std::string text = serial.substr(start);
  return IsAsciiAlnum(text[0]) || (text.size() > 19 && IsAsciiAlnum(text[19]));
}

}  // namespace

DiskId::DiskId(std::string sys_block, std::string udev_data)
    : sysBlock_(std::move(sys_block)), udevData_(std::move(udev_data)) {}

bool DiskId::Collect(std::vector<DriveIdentity>& list) {
  list.clear();
  primarySerial_.clear();
  primaryModel_.clear();
  int32_t position = 0;
  for (const platform::DiskInfo& disk : platform::ListDisks(sysBlock_, udevData_)) {
    DriveIdentity record;
    record.position = position++;
    record.model = Clip(disk.model);
    record.serial = Clip(disk.serial);
    // Serial and model are taken together from one disk; once a serial is set, later disks no
    // longer change them.
    if (primarySerial_.empty() && IsUsableSerial(record.serial)) {
      primarySerial_ = record.serial;
      primaryModel_ = record.model;
    }
    list.push_back(std::move(record));
  }
  return !list.empty();
}

}  // namespace qlx
