/*
 * Streams deflated entries into a new zip through minizip. The constructor creates the file and
 * keeps minizip's handle; each entry then goes through OpenEntry, Write and CloseEntry in that
 * order, and Close finishes the archive. A null handle marks a writer that failed to open or is
 * already closed, and each step then answers false.
 */
#include "engine/core/crash/ZipWriter.h"

#include <minizip/zip.h>

#include "platform/AppendFile.h"

namespace qlx {

namespace {

constexpr int kMemoryLevel = 8;

}  // namespace

ZipWriter::ZipWriter(const std::string& path) {
  // Created 0600 before minizip opens (and so keeps) it.
  if (!platform::TruncateFile(path)) return;
  archive_ = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
}

ZipWriter::~ZipWriter() { Close(); }

bool ZipWriter::OpenEntry(const std::string& name, const std::tm* local_time, int level, bool zip64) {
  if (archive_ == nullptr) return false;
  zip_fileinfo info{};
  if (local_time != nullptr) {
    info.tmz_date.tm_sec = static_cast<uInt>(local_time->tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local_time->tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local_time->tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local_time->tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local_time->tm_mon);
    // std::tm counts years from 1900 while minizip takes the full year: 124 becomes 2024. Months
    // run 0 to 11 in both, so tm_mon needs no shift.
    info.tmz_date.tm_year = static_cast<uInt>(local_time->tm_year + 1900);
  }
  // Negative window bits make zlib emit raw deflate data without its own header, as the zip format
  // needs.
  return zipOpenNewFileInZip3_64(static_cast<zipFile>(archive_), name.c_str(), &info, nullptr, 0, nullptr, 0,
                                 nullptr, Z_DEFLATED, level, 0, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY,
                                 nullptr, 0, zip64 ? 1 : 0) == ZIP_OK;
}

bool ZipWriter::Write(const void* data, size_t size) {
  if (archive_ == nullptr) return false;
  return zipWriteInFileInZip(static_cast<zipFile>(archive_), data, static_cast<unsigned>(size)) == ZIP_OK;
}

bool ZipWriter::CloseEntry() {
  return archive_ != nullptr && zipCloseFileInZip(static_cast<zipFile>(archive_)) == ZIP_OK;
}

bool ZipWriter::Close() {
  if (archive_ == nullptr) return false;
  const bool ok = zipClose(static_cast<zipFile>(archive_), nullptr) == ZIP_OK;
  // Cleared even when zipClose fails, so the destructor cannot close the same handle twice.
  archive_ = nullptr;
  return ok;
}

}  // namespace qlx
