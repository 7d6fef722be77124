/*
 * Loads three address and time pairs from a stream, replacing the old ones only when all were
 * read, and returns an address as a number or as dotted text.
 */
#include "game/model/PlayerAddressLog.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

bool ValidEntry(int32_t index) { return index >= 0 && index < 3; }

}  // namespace

bool PlayerAddressLog::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  std::array<Entry, 3> read{};
  for (Entry& entry : read) *file >> entry.address >> entry.time;
  if (file->HasReadError()) {
    LogLine(LogLevel::Error) << "PlayerAddressLog::Read: truncated record";
    return false;
  }
  entries = read;
  return true;
}

uint32_t PlayerAddressLog::GetAddress(int32_t index) const {
  // A result of 0 can also be an entry that was never filled.
  return ValidEntry(index) ? entries[static_cast<size_t>(index)].address : 0;
}

std::string PlayerAddressLog::GetDottedAddress(int32_t index) const {
  if (!ValidEntry(index)) return {};
  const uint32_t address = entries[static_cast<size_t>(index)].address;
  std::string text;
  for (int32_t part = 0; part < 4; ++part) {
    if (part > 0) text += '.';
    // Takes the lowest byte first, so 0x04030201 yields 1, 2, 3 and 4 in that order.
    text += std::to_string((address >> (8 * part)) & 0xFFu);
  }
  return text;
}

}  // namespace qlx
