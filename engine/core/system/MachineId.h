#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/system/DriveIdentity.h"

namespace qlx {

// The number derived from a drive's serial number text.
uint64_t DriveSerialValue(const DriveIdentity& record);

// The machine's GUID text (the system's machine id); empty when it cannot be read.
std::string GetMachineGuid();

// The identifier from the given drives and GUID: the first drive's value mixed with the MD5 of
// salt + GUID, byte 7 set to '_'.
uint64_t ComputeMachineId(const std::vector<DriveIdentity>& drives, const std::string& guid);

// The identifier of this machine, computed once at start-up.
uint64_t MachineId();

}  // namespace qlx
