#pragma once

#include <string>
#include <vector>

#include "engine/core/DriveIdentity.h"

namespace qlx {

// One identification run over the machine's fixed disks.
class DiskId {
 public:
  // The folders are the system's by default; tests pass a fake tree.
  explicit DiskId(std::string sys_block = "/sys/block", std::string udev_data = "/run/udev/data");

  // Fills list with one record per disk, in order; answers whether it holds at least one.
  bool Collect(std::vector<DriveIdentity>& list);

  const std::string& PrimarySerial() const { return primary_serial_; }
  const std::string& PrimaryModel() const { return primary_model_; }

 private:
  std::string sys_block_;
  std::string udev_data_;
  std::string primary_serial_;
  std::string primary_model_;
};

}  // namespace qlx
