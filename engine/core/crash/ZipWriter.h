#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace qlx {

// A zip archive being written: the file is created 0600 first, then entries are added one at a time.
// The destructor closes an archive still open.
class ZipWriter {
 public:
  // The UTF-8 native path; IsOpen tells whether it could be created.
  explicit ZipWriter(const std::string& path);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  bool IsOpen() const { return archive_ != nullptr; }
  // Starts a deflated entry at the level (0–9, or -1 for zlib's default), dated with the local calendar
  // time (null: no date). zip64 for an entry of 4 GiB or more.
  bool OpenEntry(const std::string& name, const std::tm* local_time, int level, bool zip64);
  bool Write(const void* data, size_t size);
  bool CloseEntry();
  // Closes the archive without a comment; false when its directory could not be written.
  bool Close();

 private:
  void* archive_ = nullptr;
};

}  // namespace qlx
