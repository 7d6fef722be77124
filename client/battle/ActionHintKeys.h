#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// The floating hint of an action-point packet by its hint byte; 0 and 6 show nothing.
inline constexpr std::array<std::u16string_view, 7> ActionHintKeys = {u"",
                                                                      u"$hierarchy.hint.action_door_open",
                                                                      u"$hierarchy.hint.action_door_closed",
                                                                      u"$hierarchy.hint.action_items_taken",
                                                                      u"$hierarchy.hint.action_item_exchange",
                                                                      u"$hierarchy.hint.action_inv_interract",
                                                                      u""};

// The key of the hint byte; empty outside 0..6.
std::u16string_view ActionHintKey(int32_t index);

}  // namespace qlx
