/*
 * Turns the first drive's serial and the machine GUID into one 64-bit number. The serial is
 * reduced to a value below 700000000, then characters of the salted digest are added to its low
 * five bytes and the top byte is fixed. A machine has to keep its identifier, so none of these
 * steps may change.
 */
#include "engine/core/system/MachineId.h"

#include "engine/core/files/Md5.h"
#include "engine/core/system/DiskId.h"
#include "engine/core/system/builtin_settings.h"
#include "platform/MachineIdentity.h"

namespace qlx {

namespace {

uint64_t CharacterValue(char c) {
  if (c >= '0' && c <= '9') return uint64_t(c - '0');
  if (c >= 'A' && c <= 'Z') return uint64_t(c - 'A' + 10);
  if (c >= 'a' && c <= 'z') return uint64_t(c - 'a' + 10);
  return 0;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// Reads the characters as base-ten digits, letters counting 10 to 35, and adds an offset chosen by
// the text the serial contains: "AB-12" goes 10, 111, 1111, 11112 and gives 600011112. An empty
// serial gives 600000000.
uint64_t DriveSerialValue(const DriveIdentity& record) {
  const std::string& serial = record.serial;
  uint64_t value = 0;
  const auto first = serial.empty() ? 0 : static_cast<unsigned char>(serial[0]);
  if (first >= 1 && first <= 127) {
    // A serial with this prefix loses its first five characters, so "WD-WX12" counts as 12.
    const size_t start = serial.rfind("WD-W", 0) == 0 ? 5 : 0;
    for (size_t i = start; i < serial.size(); ++i) {
      if (serial[i] == '-') continue;
      value = value * 10 + CharacterValue(serial[i]);
    }
  }
  value %= 100000000;
  if (Contains(serial, "IBM-")) return value + 300000000;
  if (Contains(serial, "MAXTOR") || Contains(serial, "Maxtor")) return value + 400000000;
  if (Contains(serial, "WDC ")) return value + 500000000;
  return value + 600000000;
}

std::string GetMachineGuid() { return platform::ReadMachineGuid(); }

uint64_t ComputeMachineId(const std::vector<DriveIdentity>& drives, const std::string& guid) {
  uint64_t x = drives.empty() ? 0 : DriveSerialValue(drives.front());
  const std::string digest = Md5::HashString(std::string(builtin::kMachineIdSalt) + guid, false);
  for (int i = 0; i < 5; ++i) {
    // Each byte is summed on its own and the carry dropped: 0xF0 plus 0x33 gives 0x23, and the
    // next byte is not affected.
    const uint64_t byte = ((x >> (8 * i)) + static_cast<unsigned char>(digest[size_t(i)])) & 0xFF;
    x = (x & ~(uint64_t(0xFF) << (8 * i))) | (byte << (8 * i));
  }
  x = (x & ~(uint64_t(0xFF) << 56)) | (uint64_t(0x5F) << 56);
  return x;
}

uint64_t MachineId() {
  std::vector<DriveIdentity> drives;
  DiskId().Collect(drives);
  return ComputeMachineId(drives, GetMachineGuid());
}

}  // namespace qlx
