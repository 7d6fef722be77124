/*
 * Pins down how a machine identifier is derived, from reading drive and system files to the final
 * 64-bit number. Drive serials become numbers, a fake directory tree stands in for the system's
 * files, and the last tests combine a drive value with a hashed guid. Expected values are written
 * out because identifiers must stay the same between releases.
 */
#include "engine/core/system/MachineId.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/files/Md5.h"
#include "engine/core/system/DiskId.h"
#include "engine/core/system/builtin_settings.h"
#include "platform/Environment.h"
#include "platform/MachineIdentity.h"

namespace {

namespace fs = std::filesystem;

uint64_t SerialValue(const std::string& serial) {
  qlx::DriveIdentity record;
  record.serial = serial;
  return qlx::DriveSerialValue(record);
}

// The leading digit depends on how the serial starts: 3 for IBM, 4 for Maxtor, 5 for WDC,
// otherwise 6. The rest is built in steps of ten, with letters counting A = 10 to Z = 35 in either
// case and dashes skipped. So "AB-12" is 10 * 1000 + 11 * 100 + 1 * 10 + 2 = 11112, added to
// 600000000.
TEST(DriveSerial, ValueRules) {
  const struct {
    std::string serial;
    uint64_t value;
  } cases[] = {
      {"AB-12", 600011112},
      {"", 600000000},
      {"WD-WCAV12", 600013112},  // counted from the sixth character: "AV12"
      {"12 34", 600012034},      // a blank counts as a 0 digit
      {"IBM-7", 300019327},
      {"MAXTOR9", 423361679},
      {"Maxtor", 402336167},
      {"WDC X", 500334233},
      {"\x80"
       "123",
       600000000},                 // a first byte of 128 or more counts nothing
      {"99999999999", 699999999},  // modulo 10^8
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.serial);
    EXPECT_EQ(SerialValue(test.serial), test.value);
  }
}

class FakeMachine : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(*qlx::platform::GetEnv("TMPDIR")) / "machine";
    fs::create_directories(root_);
  }
  void Write(const std::string& relative, const std::string& text) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // An empty serial writes no serial file, which leaves the udev data as the only source. The dev
  // number links the two trees: 8:0 belongs to udev/b8:0.
  void Disk(const std::string& name, const std::string& dev, const std::string& model,
            const std::string& serial, bool removable = false) {
    Write("sys/block/" + name + "/dev", dev + "\n");
    Write("sys/block/" + name + "/removable", removable ? "1\n" : "0\n");
    Write("sys/block/" + name + "/device/model", model + "\n");
    if (!serial.empty()) Write("sys/block/" + name + "/device/serial", serial + "\n");
  }
  std::string Sys() const { return (root_ / "sys/block").string(); }
  std::string Udev() const { return (root_ / "udev").string(); }
  fs::path root_;
};

TEST_F(FakeMachine, DiskListSkipsVirtualAndRemovableInSortedOrder) {
  Disk("sdb", "8:16", "Second   ", "SERIALB  ");
  Disk("sda", "8:0", "First", "ignored");
  Disk("nvme0n1", "259:0", "Fast", "");
  Disk("sdc", "8:32", "Stick", "USB1", true);
  // These are written as not removable, so they must be left out because of their names.
  for (const char* skipped : {"loop0", "ram0", "zram0", "dm-0", "md0", "sr0", "nbd0"})
    Disk(skipped, "1:1", "v", "v");
  Write("udev/b8:0", "S:disk/by-id/x\nE:ID_SERIAL=LONG_SERIAL\nE:ID_SERIAL_SHORT=SHORT\n");
  Write("udev/b259:0", "E:ID_SERIAL=ONLYLONG\n");

  std::vector<qlx::DriveIdentity> drives;
  qlx::DiskId disk_id(Sys(), Udev());
  ASSERT_TRUE(disk_id.Collect(drives));
  ASSERT_EQ(drives.size(), 3u);
  EXPECT_EQ(drives[0].serial, "ONLYLONG");  // nvme0n1 sorts first
  EXPECT_EQ(drives[0].model, "Fast");
  EXPECT_EQ(drives[1].serial, "SHORT");  // ID_SERIAL_SHORT wins over ID_SERIAL and the device file
  EXPECT_EQ(drives[2].serial, "SERIALB");
  EXPECT_EQ(drives[2].model, "Second");
  // Positions count from 0 in sorted order, after the skipped devices are left out.
  EXPECT_EQ(drives[2].position, 2);
  EXPECT_FALSE(drives[2].master);
  EXPECT_EQ(disk_id.PrimarySerial(), "ONLYLONG");
}

TEST_F(FakeMachine, NoDiskGivesEmptyList) {
  // Starts with one element to prove that Collect empties the list even when it finds nothing.
  std::vector<qlx::DriveIdentity> drives(1);
  EXPECT_FALSE(qlx::DiskId(Sys(), Udev()).Collect(drives));
  EXPECT_TRUE(drives.empty());
}

// The files build on each other, so the order of steps matters. The dbus file answers while
// etc/machine-id is absent, the latter then takes over with its 300 characters cut to 200, and
// once its first line is blank the dbus file answers again.
TEST_F(FakeMachine, MachineGuidFirstLineTrimmedAndBounded) {
  EXPECT_EQ(qlx::platform::ReadMachineGuid(root_.string()), "");
  Write("var/lib/dbus/machine-id", "  dbus-id \nsecond\n");
  EXPECT_EQ(qlx::platform::ReadMachineGuid(root_.string()), "dbus-id");
  Write("etc/machine-id", std::string(300, 'f') + "\n");
  EXPECT_EQ(qlx::platform::ReadMachineGuid(root_.string()), std::string(200, 'f'));
  Write("etc/machine-id", "\n\n");
  EXPECT_EQ(qlx::platform::ReadMachineGuid(root_.string()), "dbus-id");
}

// Released identifiers never change: fixed inputs give these values forever.
TEST(MachineId, FixedInputsGiveTheReleasedIdentifiers) {
  struct Case {
    const char* serial;
    const char* guid;
    uint64_t id;
  };
  for (const Case& c : {Case{"WD-WCAV12345678", "0123456789abcdef0123456789abcdef", 0x5F0000260580C15Au},
                        Case{"S3Z9NB0K123456X", "4c1d8e2f9a7b6c5d4e3f2a1b0c9d8e7f", 0x5F00001AD2A5978Du}}) {
    qlx::DriveIdentity drive;
    drive.serial = c.serial;
    EXPECT_EQ(qlx::ComputeMachineId({drive}, c.guid), c.id) << c.serial;
  }
}

// Recomputes the identifier byte by byte. Each of the low five bytes is the drive byte plus a
// digest byte, without carry: the lowest byte of 600011112 is 0x68, so a digest byte of 0xF0 would
// give 0x58. The next two bytes come from the drive value unchanged, and the top byte is 0x5F.
TEST(MachineId, MixesDriveValueWithSaltedGuidDigest) {
  qlx::DriveIdentity drive;
  drive.serial = "AB-12";
  const uint64_t x = 600011112;
  for (const char* guid_text : {"0123456789abcdef", ""}) {
    const std::string guid = guid_text;
    const std::string digest = qlx::Md5::HashString(qlx::builtin::kMachineIdSalt + guid, false);
    const uint64_t id = qlx::ComputeMachineId({drive}, guid);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ((id >> (8 * i)) & 0xFF, ((x >> (8 * i)) + uint8_t(digest[size_t(i)])) & 0xFF) << i;
    }
    EXPECT_EQ((id >> 40) & 0xFFFF, (x >> 40) & 0xFFFF);
    EXPECT_EQ(id >> 56, 0x5Fu);
  }
  // Without a drive the drive value counts as 0, so the low five bytes are the digest bytes
  // themselves.
  const uint64_t no_drive = qlx::ComputeMachineId({}, "g");
  const std::string digest = qlx::Md5::HashString(std::string(qlx::builtin::kMachineIdSalt) + "g", false);
  for (int i = 0; i < 5; ++i) EXPECT_EQ((no_drive >> (8 * i)) & 0xFF, uint8_t(digest[size_t(i)]));
  EXPECT_EQ(no_drive >> 56, 0x5Fu);
  // This call uses the real machine, where only the fixed top byte can be known beforehand.
  EXPECT_EQ(qlx::MachineId() >> 56, 0x5Fu);
}

}  // namespace
