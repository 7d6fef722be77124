/*
 * Turns the platform's disk list into numbered records and picks one disk as the primary on the
 * way. Each run starts from empty results.
 */
#include "engine/core/DiskId.h"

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

bool IsAsciiAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// A usable serial has a letter or digit as its first or twentieth character, leading blanks skipped.
bool IsUsableSerial(const std::string& serial) {
  const size_t start = serial.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  const std::string text = serial.substr(start);
  // After the blanks, "-A7" fails: its first character is no letter or digit, and it is too short
  // to have a twentieth.
  return IsAsciiAlnum(text[0]) || (text.size() > 19 && IsAsciiAlnum(text[19]));
}

}  // namespace

DiskId::DiskId(std::string sys_block, std::string udev_data)
    : sys_block_(std::move(sys_block)), udev_data_(std::move(udev_data)) {}

bool DiskId::Collect(std::vector<DriveIdentity>& list) {
  list.clear();
  primary_serial_.clear();
  primary_model_.clear();
  int32_t position = 0;
  for (const platform::DiskInfo& disk : platform::ListDisks(sys_block_, udev_data_)) {
    DriveIdentity record;
    record.position = position++;
    record.model = Clip(disk.model);
    record.serial = Clip(disk.serial);
    // The first usable serial in list order wins, and the model comes from the same disk so the
    // two stay a pair. Without one, both stay empty.
    if (primary_serial_.empty() && IsUsableSerial(record.serial)) {
      primary_serial_ = record.serial;
      primary_model_ = record.model;
    }
    list.push_back(std::move(record));
  }
  return !list.empty();
}

}  // namespace qlx
