/*
 * Indexes zip archives by normalised entry name and loads whole resources from plain files or from
 * those archives. AttachPack walks an archive once and keeps only names, directory positions and
 * sizes; no archive stays open. Load normalises the path, rejects one that leaves its root, tries
 * the plain file and then searches the packs in order. Both sides use NormalizeResourcePath, so
 * requests and entry names meet in the same form.
 */
#include "engine/core/files/ResourcePackTable.h"

#include <SDL.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <memory>

#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "platform/NativePath.h"

namespace qlx {

namespace {

// Longest entry name, in bytes, that AttachPack indexes.
constexpr size_t kMaxEntryName = 512;

struct UnzipCloser {
  void operator()(void* archive) const { unzClose(archive); }
};
using UnzipArchive = std::unique_ptr<void, UnzipCloser>;

// Returns an empty pointer when the archive cannot be opened. The deleter closes it on every
// return path of the callers.
UnzipArchive OpenArchive(const std::string& normalized) {
  return UnzipArchive(unzOpen64(platform::NativePath(normalized).c_str()));
}

// Plain files that are absolute or native are never looked up in the packs.
bool IsPackSearchable(const std::string& normalized) {
  if (normalized.empty() || normalized[0] == '\\') return false;
  // A drive prefix such as "c:" marks an absolute path.
  if (normalized.size() > 1 && normalized[1] == ':') return false;
  return !platform::IsNativePath(normalized);
}

struct RWopsCloser {
  void operator()(SDL_RWops* file) const { SDL_RWclose(file); }
};

// Missing lets the search go on to the packs; Failed ends it.
enum class PlainResult { Missing, Loaded, Failed };

PlainResult LoadPlainFile(const std::string& normalized, std::vector<uint8_t>& bytes) {
  std::unique_ptr<SDL_RWops, RWopsCloser> file(
      SDL_RWFromFile(platform::NativePath(normalized).c_str(), "rb"));
  if (!file) return PlainResult::Missing;
  const Sint64 size = SDL_RWsize(file.get());
  // SDL_RWsize answers a negative number when the size is unknown. An empty file also counts as
  // failed, so it still hides a pack entry of the same name.
  if (size <= 0 || uint64_t(size) > ResourcePackTable::kMaxResourceSize) return PlainResult::Failed;
  bytes.resize(size_t(size));
  if (SDL_RWread(file.get(), bytes.data(), 1, bytes.size()) != bytes.size()) return PlainResult::Failed;
  return PlainResult::Loaded;
}

// Opens the archive anew for each read and jumps straight to the recorded directory position,
// without searching by name. On failure the bytes may be partly filled, and the caller must not
// use them.
bool ReadEntry(const ResourcePackEntry& pack, const PackFileRecord& record, std::vector<uint8_t>& bytes) {
  // The size is the archive's own claim, so it is checked before the buffer is allocated from it.
  if (record.size > ResourcePackTable::kMaxResourceSize) return false;
  UnzipArchive archive = OpenArchive(pack.path);
  if (!archive) return false;
  // minizip's struct takes the offset first and the number second, the reverse of PackFileRecord.
  unz64_file_pos position{record.directory_offset, record.number};
  if (unzGoToFilePos64(archive.get(), &position) != UNZ_OK) return false;
  const int opened = pack.password.empty() ? unzOpenCurrentFile(archive.get())
                                           : unzOpenCurrentFilePassword(archive.get(), pack.password.c_str());
  if (opened != UNZ_OK) return false;
  bytes.assign(size_t(record.size), 0);
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    // One call may deliver less than asked, hence the loop. The cap keeps the count within
    // unsigned; with resources limited to 256 MiB, the whole remainder fits one request.
    const unsigned chunk = unsigned(std::min<size_t>(bytes.size() - done, 1u << 30));
    const int read = unzReadCurrentFile(archive.get(), bytes.data() + done, chunk);
    // Zero means that the entry ended before its claimed size, a negative value that reading
    // failed. Either way the resource is incomplete.
    if (read <= 0) {
      ok = false;
      break;
    }
    done += size_t(read);
  }
  // Closing checks the CRC once the whole entry was read.
  if (unzCloseCurrentFile(archive.get()) != UNZ_OK) ok = false;
  return ok;
}

}  // namespace

bool ResourcePackTable::AttachPack(const std::string& pack_path, const std::string& password) {
  const std::string normalized = NormalizeResourcePath(pack_path);
  UnzipArchive archive = OpenArchive(normalized);
  if (!archive) {
    LogLine(LogLevel::Warning) << "QlxEngine::Resource_AttachPack"
                               << ": failed: " << normalized;
    return false;
  }
  // The entry is built completely before the table is touched, so an archive that cannot be opened
  // leaves earlier packs as they were.
  ResourcePackEntry entry;
  entry.path = normalized;
  entry.password = password;
  for (int status = unzGoToFirstFile(archive.get()); status == UNZ_OK;
       status = unzGoToNextFile(archive.get())) {
    // minizip adds no terminator when a name fills the given size. The extra zeroed byte ends a
    // name of exactly 512 bytes.
    char name[kMaxEntryName + 1] = {};
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive.get(), &info, name, kMaxEntryName, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      continue;
    }
    // A cut name could collide with another entry's: the entry is left out.
    if (info.size_filename > kMaxEntryName) {
      LogLine(LogLevel::Warning) << "QlxEngine::Resource_AttachPack"
                                 << ": entry name longer than " << int64_t(kMaxEntryName)
                                 << " characters skipped in " << normalized;
      continue;
    }
    unz64_file_pos position{};
    if (unzGetFilePos64(archive.get(), &position) != UNZ_OK) continue;
    const std::string key = NormalizeResourcePath(std::string(name, strnlen(name, kMaxEntryName)));
    if (key.empty()) continue;
    // Names that differ only in case or separator share a key, and the last one wins: "Img/A.png"
    // and "img\a.png" become one file, counted once.
    entry.files[key] =
        PackFileRecord{position.num_of_file, position.pos_in_zip_directory, info.uncompressed_size};
  }
  archive.reset();
  const size_t count = entry.files.size();
  auto existing = std::find_if(entries_.begin(), entries_.end(),
                               [&](const ResourcePackEntry& pack) { return pack.path == normalized; });
  // Attaching the same path again swaps in the new table and password at the old place. With packs
  // A and B, attaching A again keeps A ahead of B.
  if (existing != entries_.end()) {
    *existing = std::move(entry);
  } else {
    entries_.push_back(std::move(entry));
  }
  LogLine(LogLevel::Info) << "QlxEngine::Resource_AttachPack"
                          << ": " << normalized << ", files: " << int64_t(count);
  return true;
}

// The first pack that lists the name decides. If its entry cannot be read, the result is Failed,
// and later packs with the same name are not tried.
ResourcePackTable::PackResult ResourcePackTable::LoadFromPacks(const std::string& normalized,
                                                               std::vector<uint8_t>& bytes) const {
  for (const ResourcePackEntry& pack : entries_) {
    auto found = pack.files.find(normalized);
    if (found == pack.files.end()) continue;
    return ReadEntry(pack, found->second, bytes) ? PackResult::Loaded : PackResult::Failed;
  }
  return PackResult::NotFound;
}

std::optional<std::vector<uint8_t>> ResourcePackTable::Load(const std::string& resource_path) const {
  const std::string normalized = NormalizeResourcePath(resource_path);
  // Checked before anything is opened, so a path that climbs out reaches neither the disk nor the
  // packs.
  if (!StaysInsideItsRoot(normalized)) {
    LogLine(LogLevel::Error) << "QlxEngine::Resource_Load"
                             << ": outside the data folder: " << normalized;
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  switch (LoadPlainFile(normalized, bytes)) {
    case PlainResult::Loaded:
      return bytes;
    case PlainResult::Failed:
      // A plain file that exists but cannot be loaded ends the search; a pack's copy does not
      // replace it.
      LogLine(LogLevel::Error) << "QlxEngine::Resource_Load"
                               << ": failed: " << normalized;
      return std::nullopt;
    case PlainResult::Missing:
      break;
  }
  if (IsPackSearchable(normalized)) {
    switch (LoadFromPacks(normalized, bytes)) {
      case PackResult::Loaded:
        return bytes;
      case PackResult::Failed:
        LogLine(LogLevel::Error) << "QlxEngine::Resource_Load"
                                 << ": unzip failed: " << normalized;
        return std::nullopt;
      case PackResult::NotFound:
        break;
    }
  }
  LogLine(LogLevel::Error) << "QlxEngine::Resource_Load"
                           << ": not found: " << normalized;
  return std::nullopt;
}

}  // namespace qlx
