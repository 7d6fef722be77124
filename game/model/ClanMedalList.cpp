/*
 * Stores a clan's medals and edits their arrangement by renumbering orders. The arranging
 * operations first call Normalize, because they treat vector positions as board positions and rely
 * on consecutive numbers with gaps of at most one. They then shift runs of orders through
 * SetOrder, so each altered medal carries its own dirty flag; the list's changed flag is set by
 * CopyFrom and ApplyOrdersFrom instead.
 */
#include "game/model/ClanMedalList.h"

#include <algorithm>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

// A medal takes 4 + 2 + 2 + 8 = 16 bytes, so this holds the two-byte count and up to 3749 medals.
constexpr int32_t kCopyBufferSize = 60000;
// Far below the usual unplaced numbers, so the medal sorts to the front until Normalize gives it a
// regular one.
constexpr int16_t kRemovedOrder = -10000;

}  // namespace

bool ClanMedalList::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  uint16_t count = 0;
  *file >> count;
  if (file->HasReadError()) {
    LogLine(LogLevel::Error) << "ClanMedalList::Read: truncated record";
    return false;
  }
  std::vector<IntrusivePtr<ClanMedal>> read;
  for (uint32_t i = 0; i < count; ++i) {
    auto medal = MakeIntrusive<ClanMedal>();
    if (!medal->Read(file)) return false;
    read.push_back(std::move(medal));
  }
  medals = std::move(read);
  return true;
}

void ClanMedalList::Write(const IntrusivePtr<BaseFile>& file) const {
  if (!file) return;
  *file << static_cast<uint16_t>(medals.size());
  for (const auto& medal : medals) medal->Write(file);
}

void ClanMedalList::CopyFrom(const ClanMedalList& other) {
  auto buffer = MakeIntrusive<MemoryFile>(kCopyBufferSize);
  IntrusivePtr<BaseFile> file(buffer.get());
  other.Write(file);
  // Writing left the position at the end of the data; Read has to start at the count.
  file->Seek(0, BaseFile::kSeekBegin);
  // Read creates new medals, so the two lists share no medal objects and later moves in one don't
  // touch the other.
  Read(file);
  changed = true;
}

IntrusivePtr<ClanMedal> ClanMedalList::FindById(int32_t id) const {
  for (const auto& medal : medals) {
    if (medal->id == id) return medal;
  }
  return nullptr;
}

int32_t ClanMedalList::CountUnplaced() const {
  return static_cast<int32_t>(
      std::count_if(medals.begin(), medals.end(), [](const auto& m) { return m->order < 0; }));
}

int32_t ClanMedalList::CollectInPeriod(int64_t from, int64_t to,
                                       std::vector<IntrusivePtr<ClanMedal>>* out) const {
  int32_t count = 0;
  for (const auto& medal : medals) {
    if (medal->date < from || medal->date > to) continue;
    ++count;
    if (out != nullptr) out->push_back(medal);
  }
  return count;
}

int32_t ClanMedalList::IndexOf(int32_t id) const {
  for (size_t i = 0; i < medals.size(); ++i) {
    if (medals[i]->id == id) return static_cast<int32_t>(i);
  }
  return -1;
}

void ClanMedalList::Shift(size_t from, size_t to, int32_t delta) {
  for (size_t i = from; i < to && i < medals.size(); ++i) {
    medals[i]->SetOrder(static_cast<int16_t>(medals[i]->order + delta));
  }
}

void ClanMedalList::Normalize() {
  std::stable_sort(medals.begin(), medals.end(), [](const auto& a, const auto& b) {
    if (a->order != b->order) return a->order < b->order;
    return a->id > b->id;
  });
  // Starting at minus the unplaced count makes the last unplaced medal −1 and the first placed one
  // 0. Orders −10000, −3, 2, 3, 7 become −2, −1, 0, 1, 3.
  int32_t counter = -CountUnplaced();
  int32_t previousPlaced = -1;
  for (const auto& medal : medals) {
    const int32_t old = medal->order;
    // Gaps are judged by the old orders, which is why old is saved before SetOrder overwrites it.
    // A gap of any width shrinks to one, equal orders become neighbours, and space before the
    // first placed medal vanishes.
    if (old >= 0 && previousPlaced >= 0 && old > previousPlaced + 1) ++counter;
    if (old >= 0) previousPlaced = old;
    medal->SetOrder(static_cast<int16_t>(counter));
    ++counter;
  }
}

bool ClanMedalList::RemoveFromArrangement(int32_t id) {
  Normalize();
  bool found = false;
  for (const auto& medal : medals) {
    if (found) {
      // Medals after the removed one close up: removing order 1 from 0, 1, 2 leaves 0 and 1. The
      // vector itself stays unsorted until the next Normalize.
      medal->SetOrder(static_cast<int16_t>(medal->order - 1));
    } else if (medal->id == id) {
      if (medal->order < 0) return false;
      medal->SetOrder(kRemovedOrder);
      found = true;
    }
  }
  return found;
}

int32_t ClanMedalList::FindGapPair(int32_t id, bool before) const {
  for (size_t i = 0; i < medals.size(); ++i) {
    // The result is the index of the later medal of the pair, so callers can look at index − 1.
    // The first medal has no predecessor and the last no successor, which gives −1.
    if (before && medals[i]->id == id) return i == 0 ? -1 : static_cast<int32_t>(i);
    if (!before && medals[i]->id == id) return i + 1 < medals.size() ? static_cast<int32_t>(i + 1) : -1;
  }
  return -1;
}

bool ClanMedalList::OpenGap(int32_t id, bool before) {
  Normalize();
  const int32_t current = FindGapPair(id, before);
  if (current < 1) return false;
  const int32_t previousOrder = medals[static_cast<size_t>(current) - 1]->order;
  const int32_t currentOrder = medals[static_cast<size_t>(current)]->order;
  // Both neighbours must be placed and adjacent; an existing gap is refused so that it can't
  // widen. Opening before order 1 in 0, 1, 2 gives 0, 2, 3.
  if (previousOrder < 0 || currentOrder < 0 || previousOrder + 1 < currentOrder) return false;
  Shift(static_cast<size_t>(current), medals.size(), 1);
  return true;
}

bool ClanMedalList::CloseGap(int32_t id, bool before) {
  Normalize();
  const int32_t current = FindGapPair(id, before);
  if (current < 1) return false;
  const int32_t previousOrder = medals[static_cast<size_t>(current) - 1]->order;
  const int32_t currentOrder = medals[static_cast<size_t>(current)]->order;
  // After Normalize a gap is one wide, so a single step down closes it. The border between −1 and
  // 0 doesn't count as a gap.
  if (!(previousOrder + 1 < currentOrder)) return false;
  Shift(static_cast<size_t>(current), medals.size(), -1);
  return true;
}

bool ClanMedalList::MoveMedal(int32_t a, int32_t b, bool before) {
  if (a == 0 || a == b) return false;
  Normalize();
  const int32_t indexA = IndexOf(a);
  const int32_t indexB = IndexOf(b);
  if (indexA < 0 || indexB < 0) return false;
  const size_t posA = static_cast<size_t>(indexA);
  const size_t posB = static_cast<size_t>(indexB);
  // These references and positions hold until the final Normalize, as shifting changes orders but
  // not the vector.
  ClanMedal& moving = *medals[posA];
  ClanMedal& target = *medals[posB];
  // Takes the medal out by closing its place: unplaced numbers end at −1, so those before it move
  // up, while placed numbers start at 0, so those after it move down.
  if (moving.order < 0) {
    Shift(0, posA + 1, 1);
  } else {
    Shift(posA, medals.size(), -1);
  }
  // Read after the closing shift, which may have moved the target by one, though never across
  // zero.
  const int32_t e = target.order;
  if (e >= 0) {
    if (before) target.SetOrder(static_cast<int16_t>(target.order + 1));
    Shift(posB + 1, medals.size(), 1);
    // Set last, because the shift above may have touched the moving medal too. With orders 0, 1,
    // 2, 3, moving the last before the second gives it 1, and the second and third become 2 and 3.
    moving.SetOrder(static_cast<int16_t>(before ? e : e + 1));
  } else {
    if (!before) target.SetOrder(static_cast<int16_t>(target.order - 1));
    // On the unplaced side room is made downwards, so the numbers next to the placed medals stay
    // put.
    Shift(0, posB, -1);
    moving.SetOrder(static_cast<int16_t>(before ? e - 1 : e));
  }
  Normalize();
  return true;
}

bool ClanMedalList::ApplyOrdersFrom(const std::vector<IntrusivePtr<ClanMedal>>& others) {
  bool any = false;
  for (const auto& other : others) {
    if (!other) continue;
    const IntrusivePtr<ClanMedal> mine = FindById(other->id);
    if (!mine || mine->order == other->order) continue;
    // The order is taken as is and the vector isn't sorted again here; the next Normalize does
    // that.
    mine->SetOrder(other->order);
    any = true;
  }
  if (any) changed = true;
  return any;
}

}  // namespace qlx
