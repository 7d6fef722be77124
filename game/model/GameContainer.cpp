/*
 * Keeps an ordered list of shared item pointers and offers lookup, reordering, stack merging,
 * totals and stream exchange over it. Read and the copy constructor create new Stuff objects,
 * while Add and the getters pass on the same object, so a change to an item is seen by every
 * holder. Methods that alter an existing list set changed, and nothing here resets it. Many loops
 * dereference the stored pointers without a test, so the list must hold no nulls; Add and Read
 * both keep them out.
 */
#include "game/model/GameContainer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"
#include "game/model/ModelHooks.h"
#include "game/model/Stuff.h"
#include "game/model/StuffUpgradeProto.h"

namespace qlx {

namespace {

constexpr int32_t kContainerWeaponKind = 1;
constexpr int32_t kContainerUpgradeKind = 7;
constexpr int32_t kCopyReserve = 32000;

// Equipment factor by kind; kinds 6 to 10 add nothing.
constexpr std::array<float, 6> kEquipmentFactors = {0.14f, 0.14f, 0.09f, 0.09f, 0.06f, 0.07f};

// The item's kind; -1 without a prototype.
int32_t KindOf(const Stuff& stuff) { return stuff.prototype ? stuff.prototype->GetKind() : -1; }

// The prototype's count is the size of a full stack, so a prototype with 0 or 1 does not stack.
bool IsStackable(const Stuff& stuff) { return stuff.prototype && stuff.prototype->count >= 2; }

bool IsArtifact(const Stuff& stuff) {
  return stuff.prototype && (stuff.prototype->special != 0 || stuff.IsModified());
}

}  // namespace

GameContainer::GameContainer(int64_t owner, int16_t size) : ownerId(owner), capacity(size) {}

GameContainer::GameContainer(const IntrusivePtr<BaseFile>& file) { Read(file); }

// The changed flag is not among the initializers and the items bypass Add, so the copy starts with
// changed false even if the source had it set.
GameContainer::GameContainer(const GameContainer& other)
    : Counted(), ownerId(other.ownerId), capacity(other.capacity) {
  auto stream = MakeIntrusive<MemoryFile>(kCopyReserve);
  IntrusivePtr<BaseFile> file(stream.get());
  for (const auto& item : other.items_) {
    auto copy = MakeIntrusive<Stuff>();
    if (!item->prototype) {
      *copy = *item;
    } else {
      // One buffer serves all items: it is rewound before the write to overwrite the previous
      // item, and again before the read to get back what was just written. If reading back fails,
      // the item is copied by value instead.
      file->Seek(0, BaseFile::kSeekBegin);
      item->Write(file);
      file->Seek(0, BaseFile::kSeekBegin);
      if (!copy->Read(file)) *copy = *item;
    }
    items_.push_back(std::move(copy));
  }
}

GameContainer::~GameContainer() = default;

bool GameContainer::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int64_t readOwner = 0;
  int16_t readCapacity = 0;
  int16_t count = 0;
  stream >> readOwner >> readCapacity >> count;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "GameContainer::Read: truncated record";
    return false;
  }
  // The count comes from outside: the list grows item by item, never reserved from it.
  std::vector<IntrusivePtr<Stuff>> read;
  // A zero or negative count skips the loop, and the record then yields an empty list.
  for (int32_t i = 0; i < count; ++i) {
    auto stuff = MakeIntrusive<Stuff>();
    if (!stuff->Read(file) || stream.HasReadError()) {
      // An item can fail while the stream itself still reports no error; setting the error here
      // makes later reads from the same stream stop as well, as its position within the record is
      // no longer known.
      stream.SetReadError();
      LogLine(LogLevel::Error) << "GameContainer::Read: failed at item " << i;
      return false;
    }
    read.push_back(std::move(stuff));
  }
  ownerId = readOwner;
  capacity = readCapacity;
  items_ = std::move(read);
  changed = true;
  // The result is not used: duplicate ids are logged, but the items stay and Read still answers
  // true.
  ValidContainer(*this);
  return true;
}

bool GameContainer::Write(const IntrusivePtr<BaseFile>& file) const {
  // Both checks run before the first byte goes out, so a refusal never leaves half a record in the
  // stream.
  for (const auto& item : items_) {
    if (!item->prototype) {
      LogLine(LogLevel::Error) << "GameContainer::Write: item without prototype. id: " << item->id;
      return false;
    }
  }
  // GetCount narrows the size to 16 bits: 32768 items would be written as -32768, and Read would
  // then load none of them.
  if (items_.size() > static_cast<size_t>(kMaxItems)) {
    LogLine(LogLevel::Error) << "GameContainer::Write: too many items: "
                             << static_cast<int64_t>(items_.size());
    return false;
  }
  if (!file) return false;
  *file << ownerId << capacity << GetCount();
  for (const auto& item : items_) item->Write(file);
  return true;
}

void GameContainer::Add(IntrusivePtr<Stuff> stuff, int32_t index) {
  if (stuff == nullptr) return;
  if (items_.size() >= static_cast<size_t>(kMaxItems)) {
    LogLine(LogLevel::Warning) << "GameContainer::Add: full at " << kMaxItems << " items, id: " << stuff->id;
    return;
  }
  changed = true;
  // The item itself moves: another item of its id stays where it is.
  const auto position = index >= 0 ? std::min(static_cast<size_t>(index), items_.size()) : items_.size();
  // With three items, index 1 inserts before the second one, while index 7 is cut to 3 and
  // appends, as a negative index does.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), std::move(stuff));
}

bool GameContainer::HasRoomFor(int16_t n) const {
  // Computed in 32 bits so that size plus n cannot wrap at 16. With capacity 10 and 8 items, n = 2
  // fits and n = 3 does not.
  return static_cast<int32_t>(capacity) >= static_cast<int32_t>(items_.size()) + n;
}

void GameContainer::Clear() {
  items_.clear();
  changed = true;
}

IntrusivePtr<Stuff> GameContainer::GetAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return nullptr;
  return items_[static_cast<size_t>(index)];
}

IntrusivePtr<Stuff> GameContainer::FindById(int64_t id) const {
  // Id 0 stands for no item here; MoveToIndex and RemoveById make no such exception and would
  // match an item whose id is 0.
  if (id == 0) return nullptr;
  for (const auto& stuff : items_) {
    if (stuff->id == id) return stuff;
  }
  return nullptr;
}

IntrusivePtr<Stuff> GameContainer::FindByProtoId(uint16_t protoId) const {
  for (const auto& stuff : items_) {
    if (stuff->prototypeId == protoId) return stuff;
  }
  return nullptr;
}

int32_t GameContainer::CountByProtoId(int16_t protoId, int32_t& sum) const {
  int32_t found = 0;
  sum = 0;
  for (const auto& stuff : items_) {
    // Prototype ids are unsigned in the items, so the signed argument is cast back before
    // comparing: id 40000 arrives as -25536 and matches again after the cast.
    if (stuff->prototypeId != static_cast<uint16_t>(protoId)) continue;
    ++found;
    if (stuff->count >= 0) sum += stuff->count;
  }
  return found;
}

IntrusivePtr<Stuff> GameContainer::FindUpgradeForSlot(int16_t installedProtoId) const {
  for (const auto& stuff : items_) {
    if (KindOf(*stuff) != kContainerUpgradeKind) continue;
    // The kind test above is what permits this downcast. It also rules out a missing prototype,
    // for which KindOf gives -1.
    const auto* upgrade = static_cast<const StuffUpgradeProto*>(stuff->prototype.get());
    if (upgrade->installedProtoId == static_cast<uint16_t>(installedProtoId)) return stuff;
  }
  return nullptr;
}

IntrusivePtr<Stuff> GameContainer::FindUpgradeForSlot(uint16_t weaponProtoId,
                                                      int16_t installedProtoId) const {
  for (const auto& stuff : items_) {
    if (KindOf(*stuff) != kContainerUpgradeKind) continue;
    const auto* upgrade = static_cast<const StuffUpgradeProto*>(stuff->prototype.get());
    if (upgrade->installedProtoId == static_cast<uint16_t>(installedProtoId) &&
        upgrade->forProtoId == weaponProtoId) {
      return stuff;
    }
  }
  return nullptr;
}

IntrusivePtr<Stuff> GameContainer::FindAmmoFor(const IntrusivePtr<Stuff>& weapon) const {
  if (!weapon || weapon->GetAmmoPerShot() == 0) return nullptr;
  const std::span<const int32_t> accepted = weapon->GetSupplyIds();
  for (const IntrusivePtr<Stuff>& item : items_) {
    // The order of the container decides, not the order of the accepted ids: the item nearest the
    // front wins.
    if (item && std::find(accepted.begin(), accepted.end(), static_cast<int32_t>(item->prototypeId)) !=
                    accepted.end())
      return item;
  }
  return nullptr;
}

bool GameContainer::HasWeapon() const {
  return std::any_of(items_.begin(), items_.end(),
                     [](const IntrusivePtr<Stuff>& stuff) { return KindOf(*stuff) == kContainerWeaponKind; });
}

bool GameContainer::Equals(const IntrusivePtr<GameContainer>& other) const {
  if (other == nullptr || other->items_.size() != items_.size()) return false;
  // Compares position by position, so the same items in a different order are not equal.
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == nullptr || other->items_[i] == nullptr) return false;
    if (items_[i]->Compare(other->items_[i]) != 4) return false;
  }
  return true;
}

bool GameContainer::MoveToIndex(int64_t id, int32_t index) {
  auto found = std::find_if(items_.begin(), items_.end(),
                            [id](const IntrusivePtr<Stuff>& stuff) { return stuff->id == id; });
  if (found == items_.end()) return false;
  IntrusivePtr<Stuff> stuff = std::move(*found);
  items_.erase(found);
  const auto remaining = static_cast<int32_t>(items_.size());
  // The index refers to the list after the item was taken out. Moving A to index 2 in A B C D
  // leaves B C D and gives B C A D.
  const int32_t position = std::clamp(index, 0, remaining);
  items_.insert(items_.begin() + position, std::move(stuff));
  changed = true;
  return true;
}

bool GameContainer::RemoveById(int64_t id) {
  auto found = std::find_if(items_.begin(), items_.end(),
                            [id](const IntrusivePtr<Stuff>& stuff) { return stuff->id == id; });
  if (found == items_.end()) return false;
  items_.erase(found);
  changed = true;
  return true;
}

bool GameContainer::RemoveItem(const Stuff* stuff) {
  // Compares addresses rather than ids, so with duplicate ids only the object passed in can be
  // removed.
  auto found = std::find_if(items_.begin(), items_.end(),
                            [stuff](const IntrusivePtr<Stuff>& item) { return item.get() == stuff; });
  if (stuff == nullptr || found == items_.end()) return false;
  items_.erase(found);
  changed = true;
  return true;
}

bool GameContainer::Contains(const Stuff* stuff) const {
  return stuff != nullptr &&
         std::any_of(items_.begin(), items_.end(),
                     [stuff](const IntrusivePtr<Stuff>& item) { return item.get() == stuff; });
}

void GameContainer::Sort() {
  if (items_.empty()) return;
  // The set drops an item that ties with another on all five sort keys, for instance the same
  // object listed twice. The size check below detects this, and the list is then left as it was.
  std::set<IntrusivePtr<Stuff>, bool (*)(const IntrusivePtr<Stuff>&, const IntrusivePtr<Stuff>&)> ordered(
      &StuffOrderLess);
  for (const auto& stuff : items_) ordered.insert(stuff);
  if (ordered.size() != items_.size()) {
    LogLine(LogLevel::Error) << "Container::Sort() fail: stuff lost.";
    return;
  }
  items_.assign(ordered.begin(), ordered.end());
  changed = true;
}

bool GameContainer::CollectStacks(int16_t protoId, std::set<int64_t>* removedIds) {
  if (protoId != 0) return CollectStacksOf(static_cast<uint16_t>(protoId), removedIds);
  // The prototype ids are gathered first because CollectStacksOf may erase from the list, which
  // would invalidate a loop running over it.
  std::set<uint16_t> stackable;
  for (const auto& stuff : items_) {
    if (IsStackable(*stuff)) stackable.insert(stuff->prototypeId);
  }
  bool any = false;
  // The call stands before the || so that it runs for each prototype; with any in front, the first
  // success would skip the rest.
  for (uint16_t id : stackable) any = CollectStacksOf(id, removedIds) || any;
  return any;
}

bool GameContainer::CollectStacksOf(uint16_t protoId, std::set<int64_t>* removedIds) {
  // Holds its own references, so the loop below can erase from items_ while iterating and still
  // read the id of an item it has just removed.
  std::vector<IntrusivePtr<Stuff>> stacks;
  int32_t total = 0;
  ModelHooks& hooks = ModelHooksRegistry::Get();
  for (const auto& stuff : items_) {
    // Items on the market are neither counted nor altered, so their stacks keep their counts.
    if (!IsStackable(*stuff) || stuff->prototypeId != protoId || hooks.IsOnMarket(stuff->id)) continue;
    stacks.push_back(stuff);
    total += stuff->count;
  }
  bool any = false;
  for (const auto& stuff : stacks) {
    const int16_t size = stuff->prototype->count;
    // Refills the stacks from the front and removes those left with nothing. With size 100 and
    // counts 60, 70 and 20 the total is 150: the first becomes 100, the second 50, and the third
    // is erased because the total has dropped to -50. A stack that already has its target count
    // does not count as a change, so a second run answers false.
    if (total >= size) {
      if (stuff->count != size) {
        stuff->count = size;
        any = true;
      }
    } else if (total < 1) {
      items_.erase(std::find(items_.begin(), items_.end(), stuff));
      if (removedIds != nullptr) removedIds->insert(stuff->id);
      any = true;
    } else if (stuff->count != total) {
      stuff->count = static_cast<int16_t>(total);
      any = true;
    }
    total -= size;
  }
  if (any) changed = true;
  return any;
}

int32_t GameContainer::GetTotalWeight() const {
  int32_t total = 0;
  for (const auto& stuff : items_) total += stuff->GetTotalWeight();
  return total;
}

int64_t GameContainer::GetIdSum() const {
  // Summed as unsigned because signed overflow would be undefined behaviour.
  uint64_t sum = 0;
  for (const auto& stuff : items_) sum += static_cast<uint64_t>(stuff->id);
  return static_cast<int64_t>(sum);
}

uint16_t GameContainer::CountArtifacts() const {
  return static_cast<uint16_t>(std::count_if(
      items_.begin(), items_.end(), [](const IntrusivePtr<Stuff>& stuff) { return IsArtifact(*stuff); }));
}

float GameContainer::GetEquipmentFactor() const {
  float sum = 0.0f;
  for (const auto& stuff : items_) {
    const int32_t kind = KindOf(*stuff);
    if (kind >= 0 && static_cast<size_t>(kind) < kEquipmentFactors.size()) {
      sum += kEquipmentFactors[static_cast<size_t>(kind)];
    }
  }
  // The extra 0.1 is granted once, and only if some item contributed. Kinds 0 and 4 give 0.14 +
  // 0.06 + 0.1 = 0.30; an empty container stays at 0.
  if (sum > 0.01f) sum += 0.1f;
  return sum;
}

int32_t GameContainer::GetArtifactFee(int32_t n) const {
  int64_t fee = 0;
  for (const auto& stuff : items_) {
    if (!IsArtifact(*stuff)) continue;
    // The cap applies to each item, not to the sum. With n = 6 a personal artifact costs 240, and
    // another one 1200, cut to 1000. The 64-bit product keeps a large n from overflowing before
    // the cap.
    const int64_t each = (stuff->IsPersonal() ? 40 : 200) * static_cast<int64_t>(n);
    fee += std::min<int64_t>(1000, each);
  }
  return static_cast<int32_t>(fee);
}

bool ValidContainer(const GameContainer& container) {
  const auto& items = container.GetItems();
  // Counting skips nulls, but the loop below still reports the first one it reaches. Counting
  // first also limits the inner scan to an id known to be duplicated.
  std::map<int64_t, int32_t> counts;
  for (const auto& stuff : items) {
    if (stuff != nullptr) ++counts[stuff->id];
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const IntrusivePtr<Stuff>& stuff = items[i];
    if (stuff == nullptr) {
      LogLine(LogLevel::Warning) << "ValidContainer: stuff not found. index: " << static_cast<int32_t>(i);
      return false;
    }
    if (counts[stuff->id] < 2) continue;
    int32_t seen = 0;
    for (const auto& other : items) {
      if (other == nullptr || other->id != stuff->id) continue;
      // The first holder of the id is passed over, so three items sharing an id give two of these
      // lines before the summary.
      if (++seen >= 2) {
        LogLine(LogLevel::Warning) << "Dublicate ID: " << other->id << ", proto: " << other->prototypeId;
      }
    }
    LogLine(LogLevel::Warning) << "ValidContainer: stuff dublicate found. ID: " << stuff->id
                               << ", proto: " << stuff->prototypeId;
    return false;
  }
  return true;
}

// Neither pointer may be null. Items without a prototype have kind -1 and come first; within a
// prototype the most durable and then the fullest stacks lead. The id is the last tie-breaker, so
// items with distinct ids never compare as equal, which Sort depends on.
bool StuffOrderLess(const IntrusivePtr<Stuff>& a, const IntrusivePtr<Stuff>& b) {
  const int32_t kindA = KindOf(*a);
  const int32_t kindB = KindOf(*b);
  if (kindA != kindB) return kindA < kindB;
  if (a->prototypeId != b->prototypeId) return a->prototypeId < b->prototypeId;
  if (a->durability != b->durability) return a->durability > b->durability;
  if (a->count != b->count) return a->count > b->count;
  return a->id > b->id;
}

}  // namespace qlx
