#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// Constants of the shop, trade, perk and storage screens. The chat channel keys live in
// client/net/chat/ChatChannelKeys.h and the loader's file name in game/model/ModelTables.h.

// Overlay node of a shop tile by the item's mark; mark 0 has none.
inline constexpr std::array<std::string_view, 6> ShopItemMarkNodes = {"",
                                                                      "/-object/shop-item-warn.xml",
                                                                      "/-object/shop-item-hot.xml",
                                                                      "/-object/shop-item-hot.xml",
                                                                      "/-object/shop-item-new.xml",
                                                                      "/-object/shop-item-new.xml"};
// What a shop tile's mark says, the last line of its hint; mark 0 says nothing.
inline constexpr std::array<std::u16string_view, 6> ShopItemMarkHints = {
    u"",
    u"$hierarchy.Screen.Shop.markunlocked",
    u"$hierarchy.Screen.Shop.markhot",
    u"$hierarchy.Screen.Shop.markhot",
    u"$hierarchy.Screen.Shop.marknew",
    u"$hierarchy.Screen.Shop.marknew"};
inline constexpr std::string_view ShopBasketNode = "/-object/iconbasket.xml";
inline constexpr std::string_view ShopSelectorNode = "/-object/shop-selector.xml";

// Status caption keys by trade state.
inline constexpr std::array<std::u16string_view, 4> TradeStateTexts = {
    u"$hierarchy.Screen.Trade.PutYourStuff", u"$hierarchy.Screen.Trade.WaitingOpponent",
    u"$hierarchy.Screen.Trade.WaitingOpponentAgree", u"$hierarchy.Screen.Trade.MakeDealQuery"};

// Colour prefixes of the perk screen.
inline constexpr std::u16string_view ImplantPerkColorTag = u"#{!0xFFFFAA77}";
inline constexpr std::u16string_view OwnedPerkColorTag = u"#{!0xFF22FF22}";
inline constexpr std::u16string_view WhiteColorTag = u"#{!0xFFFFFFFF}";
inline constexpr std::u16string_view StatDecreaseColorTag = u"#{!0xFFFF2200}";
inline constexpr std::u16string_view StatIncreaseColorTag = u"#{!0xFF22FF22}";

// Effects and sounds of the slot machine in the storage screen.
inline constexpr std::string_view GambleAuraNode = "/-object/effect/gui/aura.xml";
inline constexpr std::string_view GambleStarsNode = "/-object/effect/gui/droppedstarts.xml";
// Sound by gamble result: lost, draw, win.
inline constexpr std::array<std::string_view, 3> SlotMachineResultSounds = {
    "/sound/sm/slotmachine-lost.ogg", "/sound/sm/slotmachine-draw.ogg", "/sound/sm/slotmachine-win.ogg"};

struct SlotMachinePoint {
  float x = 0.0f;
  float y = 0.0f;
};

// Light points around the slot machine: up the left side, over the top, down the right side.
inline constexpr std::array<SlotMachinePoint, 25> SlotMachineLightPath = {
    {{-190, -150}, {-190, -118}, {-190, -86}, {-190, -54}, {-190, -22}, {-189, 10}, {-186, 43},
     {-178, 76},   {-162, 109},  {-130, 136}, {-90, 147},  {-49, 152},  {-10, 153}, {29, 152},
     {70, 147},    {109, 136},   {141, 109},  {157, 76},   {165, 43},   {168, 10},  {169, -22},
     {169, -54},   {169, -86},   {169, -118}, {169, -150}}};

// Bounded lookups for indices from data or packets: the empty value outside the table.
std::string_view ShopItemMarkNode(int32_t mark);
std::u16string_view ShopItemMarkHint(int32_t mark);
std::u16string_view TradeStateText(int32_t state);
std::string_view SlotMachineResultSound(int32_t result);
// The origin outside the table.
SlotMachinePoint SlotMachineLight(int32_t index);

}  // namespace qlx
