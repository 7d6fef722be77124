#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// Chat lines the client acts on itself instead of showing them: "//$clear" empties the channel.
inline constexpr std::array<std::u16string_view, 1> LocalChatCommands = {u"//$clear"};

// The index of the lower-cased text (A–Z only) in LocalChatCommands, or -1.
int32_t FindLocalChatCommand(std::u16string_view text);

}  // namespace qlx
