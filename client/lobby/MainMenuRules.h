#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlx {

class PlayerLock;

// The background's drift position after dtMs: it moves toward the side the mouse is on, by the mouse's
// distance from the centre over 2000 per second, and stays within 0..1. mouseX counts from the left edge
// in the unit of the screen width.
float NextDriftPosition(float position, float mouseX, float screenWidth, int64_t dtMs);
// The left edge of a background layer for a drift position, the screen's centre being 0: at 0 the layer's
// left edge meets the screen's, at 1 its right edge meets the screen's.
float BackgroundLayerLeft(float layerWidth, float screenWidth, float position);

// "%s" of the welcome text filled with the nick without markup; empty for an empty nick.
std::u16string WelcomeText(std::string_view nick);
// The attention line: the pending deletion (countdown 0 or more), else the account warning; none when
// neither applies.
std::optional<std::u16string> AttentionText(int32_t deletionCountdown, std::string_view warning,
                                            uint8_t accountFlags);
// The delete button is there for a player below level 20 whose deletion is not pending.
bool ShowsDeleteButton(int64_t playerId, int32_t playerLevel, int32_t deletionCountdown);

// An amount of the account's money: the number and the money icon.
std::u16string MoneyText(int32_t amount);
// One row of the lock list: its date (already local and formatted), cost and kind text.
std::u16string LockRowText(std::u16string_view date, const PlayerLock& lock);
// The row's second cell: the fee note of kinds 2 and 3, else empty.
std::u16string LockFeeText(const PlayerLock& lock);
// Lifting the locks is possible when they cost no more than the balance.
bool CanAffordUnlock(int32_t balance, int32_t cost);

// The time left of a timed lock (kind 1) that ends less than 1000 days after serverNow (file times);
// an ended lock has 0 hours and 0 minutes left.
struct BanTimeLeft {
  int64_t hours = 0;
  int64_t minutes = 0;

  bool operator==(const BanTimeLeft&) const = default;
};
std::optional<BanTimeLeft> BanTimeLeftFor(const PlayerLock& lock, int64_t serverNow);
// The ban line for the time left.
std::u16string BanDurationText(const BanTimeLeft& left);

// The player-deletion popup for a player level: a confirmation up to level 5, else an input popup that
// asks for the code; its text names the hours until the deletion takes effect.
struct DeletePopupSpec {
  int32_t kind = 0;  // PopupScreen's kind
  bool asksCode = false;
  int32_t hours = 0;

  bool operator==(const DeletePopupSpec&) const = default;
};
DeletePopupSpec DeletePopupFor(int32_t playerLevel);
// The popup's text, localised and filled with the hours.
std::u16string DeletePopupText(const DeletePopupSpec& spec);
// The yes button of the code popup needs a code longer than 32 (the edit box's text length).
bool IsDeleteCodeLongEnough(int32_t textLength);
// The code sent: the typed text narrowed and cut to the nick characters.
std::string DeleteCodeOf(std::u16string_view text);

// The login screen's message after the game server sent the player off (0: none).
std::u16string ExitReasonText(int32_t reason);

}  // namespace qlx
