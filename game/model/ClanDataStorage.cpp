/*
 * Reads the clan records of a battle and finds one by id with a linear search. Read builds a new
 * list and swaps it in only when complete.
 */
#include "game/model/ClanDataStorage.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/ClanData.h"

namespace qlx {

ClanDataStorage::ClanDataStorage() = default;

ClanDataStorage::ClanDataStorage(const IntrusivePtr<BaseFile>& file) {
  // The result is not kept: after a failed read the storage is simply empty.
  if (file) Read(file);
}

ClanDataStorage::~ClanDataStorage() = default;

bool ClanDataStorage::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  uint16_t count = 0;
  *file >> count;
  if (file->HasReadError()) {
    LogLine(LogLevel::Error) << "ClanDataStorage::Read: truncated record";
    return false;
  }
  std::vector<IntrusivePtr<ClanData>> read;
  for (uint32_t i = 0; i < count; ++i) {
    auto clan = MakeIntrusive<ClanData>(0, 0, std::string());
    if (!clan->Read(file)) return false;
    read.push_back(std::move(clan));
  }
  clans = std::move(read);
  return true;
}

IntrusivePtr<ClanData> ClanDataStorage::FindById(int16_t id) const {
  // A default ClanData has id 0, so without this test such a record would match.
  if (id == 0) return nullptr;
  for (const auto& clan : clans) {
    if (clan->id == id) return clan;
  }
  return nullptr;
}

}  // namespace qlx
