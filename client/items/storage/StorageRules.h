#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class Stuff;

// Node files drawn over a grid icon (EmptySlotNodeFiles): armour slot, first and second weapon slot, art
// slot, on the market.
inline constexpr int32_t kSlotOverlayArt = 3;
inline constexpr int32_t kSlotOverlayMarket = 4;
// Empty outside the table.
std::string_view SlotOverlayNode(int32_t marker);

inline constexpr uint32_t kStorageCountColor = 0xFFFFFF00;
inline constexpr uint32_t kStorageFullCountColor = 0xFFFF7711;
inline constexpr uint32_t kPlayerFlagModerator = 0x80;
inline constexpr uint32_t kAccountFlagPaid = 0x02;

// The storage filter of an item: 0 no item, 1 weapon or upgrade, 2 armour, 3 medical kit, 4 trap,
// 5 ammunition, 6 anything else; 7 a modified item or a special prototype, before its kind.
int32_t GetStuffCategory(const IntrusivePtr<Stuff>& item);

// What decides whether the storage screen offers its second page.
struct SecondPageFacts {
  bool gambleEnabled = false;
  uint32_t playerFlags = 0;
  uint32_t accountFlags = 0;
  int32_t playerLevel = 0;
  bool lobbyOnStack = false;
};
bool IsSecondPageAllowed(const SecondPageFacts& facts);

// The weight in decimal; with the limit it is followed by "/" and the limit, also a limit of 0.
std::u16string StorageWeightCaption(int32_t weight, int32_t limit, bool withLimit);
// Over a limit that is not 0.
bool IsOverloaded(int32_t weight, int32_t limit);
// The count, "/" and the capacity.
std::u16string StorageCountCaption(int32_t count, int32_t capacity);
uint32_t StorageCountColor(int32_t count, int32_t capacity);

}  // namespace qlx
