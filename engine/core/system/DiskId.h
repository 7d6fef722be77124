#pragma once

#include <string>
#include <vector>

#include "engine/core/system/DriveIdentity.h"

namespace qlx {

// One identification run over the machine's fixed disks.
class DiskId {
 public:
  // The folders are the system's by default; tests pass a fake tree.
  explicit DiskId(std::string sys_block = "/sys/block", std::string udev_data = "/run/udev/data");

  // Fills list with one record per disk, in order; answers whether it holds at least one.
  bool Collect(std::vector<DriveIdentity>& list);

  const std::string& PrimarySerial() const { return primarySerial_; }
  const std::string& PrimaryModel() const { return primaryModel_; }

 private:
  std::string sysBlock_;
  std::string udevData_;
  std::string primarySerial_;
  std::string primaryModel_;
};

}  // namespace qlx
