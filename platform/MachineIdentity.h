#pragma once

#include <string>
#include <vector>

namespace qlx::platform {

// One whole disk of the machine, as the kernel and udev describe it.
struct DiskInfo {
  std::string name;    // block device name ("sda", "nvme0n1")
  std::string model;   // trailing blanks trimmed
  std::string serial;  // trailing blanks trimmed
};

// The first line of the machine-id file (trimmed, at most 200 bytes) under root: "/etc/machine-id",
// else "/var/lib/dbus/machine-id"; empty when both fail. root is "" for the real system.
std::string ReadMachineGuid(const std::string& root = "");

// Whole, fixed disks in sorted order from sys_block ("/sys/block"), with the serial from udev_data
// ("/run/udev/data": E:ID_SERIAL_SHORT=, else E:ID_SERIAL=), else from the device's own serial file.
std::vector<DiskInfo> ListDisks(const std::string& sys_block = "/sys/block",
                                const std::string& udev_data = "/run/udev/data");

}  // namespace qlx::platform
