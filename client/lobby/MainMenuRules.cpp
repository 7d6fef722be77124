/*
 * Works out what the main menu shows and allows from plain values: the drifting background, the
 * captions, the lock rows and the deletion popup. The functions keep no state and touch no
 * component; the screen reads the client's data, passes it in and applies the result. Two pairs
 * run in sequence: BanTimeLeftFor yields the hours and minutes that BanDurationText prints, and
 * DeletePopupFor yields the spec that DeletePopupText puts into words.
 */
#include "client/lobby/MainMenuRules.h"

#include <algorithm>

#include "client/lobby/LoginRules.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/PlayerLock.h"

namespace qlx {

namespace {

constexpr float kDriftDivisor = 2000.0f;
constexpr int32_t kDeleteButtonMaxLevel = 20;
constexpr int32_t kConfirmOnlyMaxLevel = 5;
constexpr int32_t kMaxDeletionDays = 7;
constexpr int32_t kDeleteCodeMinExtent = 32;
constexpr int16_t kUnliftableLock = 0;
constexpr int16_t kTimedLock = 1;
// File-time units (100 ns).
constexpr int64_t kBanUnitsPerMinute = 600'000'000;
constexpr int64_t kBanUnitsPerHour = 36'000'000'000;
constexpr int64_t kBanShownBelow = 864'000'000'000'000;  // 1000 days
constexpr uint8_t kQuitAccountFlag = 0x02;

}  // namespace

float NextDriftPosition(float position, float mouseX, float screenWidth, int64_t dtMs) {
  const float seconds = static_cast<float>(dtMs) / 1000.0f;
  // The mouse sets a speed, not a target. At position 0.5 on a screen 1000 wide, a mouse at 1000
  // gives 500 / 2000 = 0.25 per second, so 40 ms move the position to 0.51.
  const float next = position + (mouseX - screenWidth * 0.5f) / kDriftDivisor * seconds;
  return std::clamp(next, 0.0f, 1.0f);
}

float BackgroundLayerLeft(float layerWidth, float screenWidth, float position) {
  // A layer 1400 wide on a screen of 1000 has 400 to spare: position 0 gives -500, 0.5 gives -700
  // (centred) and 1 gives -900, which puts the right edge at 500.
  return -((layerWidth - screenWidth) * position) - screenWidth * 0.5f;
}

std::u16string WelcomeText(std::string_view nick) {
  if (nick.empty()) return {};
  return FormatText(Localize(u"$hierarchy.Screen.Main.welcomeText"), {StripAllMarkup(WidenString(nick))});
}

std::optional<std::u16string> AttentionText(int32_t deletionCountdown, std::string_view warning,
                                            uint8_t accountFlags) {
  if (deletionCountdown >= 0)
    return FormatText(Localize(u"$hierarchy.Autorization.playerdelete_info"), {deletionCountdown});
  if (warning.empty()) return std::nullopt;
  const std::u16string key = (accountFlags & kQuitAccountFlag) != 0 ? u"$hierarchy.Screen.Main.warning2"
                                                                    : u"$hierarchy.Screen.Main.warning1";
  return FormatText(Localize(key), {StripAllMarkup(Utf8ToWide(warning))});
}

bool ShowsDeleteButton(int64_t playerId, int32_t playerLevel, int32_t deletionCountdown) {
  return playerId != 0 && playerLevel < kDeleteButtonMaxLevel && deletionCountdown < 0;
}

std::u16string MoneyText(int32_t amount) { return Utf8ToWide(Int64ToString(amount)) + u"#{ec}"; }

std::u16string LockRowText(std::u16string_view date, const PlayerLock& lock) {
  // Kind 0 shows no price, because the screen hides the unlock panel as soon as the list holds
  // such a lock.
  const std::u16string cost = lock.kind == kUnliftableLock ? std::u16string() : MoneyText(lock.cost);
  const std::u16string kindKey = u"$hierarchy.msg.lockkind" + Utf8ToWide(Int64ToString(lock.kind));
  const std::u16string kind = FormatText(Localize(kindKey), {StripAllMarkup(lock.text)});
  return FormatText(u"%s:  %s #{^240}%s", {date, cost, kind});
}

std::u16string LockFeeText(const PlayerLock& lock) {
  if (lock.kind == 2 || lock.kind == 3) return Localize(u"$hierarchy.msg.feeincluded");
  return {};
}

bool CanAffordUnlock(int32_t balance, int32_t cost) { return cost <= balance; }

std::optional<BanTimeLeft> BanTimeLeftFor(const PlayerLock& lock, int64_t serverNow) {
  if (lock.kind != kTimedLock) return std::nullopt;
  // Past the end the difference is negative; a far or wrapped end shows nothing.
  if (lock.until < serverNow) return BanTimeLeft{};
  // The end is not before now at this point, so the unsigned difference is exact even where a
  // signed one would overflow. Whatever passes the next test fits int64_t again.
  const uint64_t left = static_cast<uint64_t>(lock.until) - static_cast<uint64_t>(serverNow);
  if (left >= static_cast<uint64_t>(kBanShownBelow)) return std::nullopt;
  const auto units = static_cast<int64_t>(left);
  // Leftover seconds are dropped: 54'000'000'000 units give 1 hour, and the remaining
  // 18'000'000'000 give 30 minutes.
  return BanTimeLeft{units / kBanUnitsPerHour, units % kBanUnitsPerHour / kBanUnitsPerMinute};
}

std::u16string BanDurationText(const BanTimeLeft& left) {
  return FormatText(Localize(u"$hierarchy.playerlocationstatus.bannedfor"), {left.hours, left.minutes});
}

DeletePopupSpec DeletePopupFor(int32_t playerLevel) {
  DeletePopupSpec spec;
  spec.asksCode = playerLevel > kConfirmOnlyMaxLevel;
  spec.kind = spec.asksCode ? PopupScreen::kKindInput : PopupScreen::kKindConfirm;
  // One day per level, from none up to seven: level 3 gives 72 hours, level 10 gives 168, and
  // level 0 or below gives 0.
  spec.hours = std::clamp(playerLevel, 0, kMaxDeletionDays) * 24;
  return spec;
}

std::u16string DeletePopupText(const DeletePopupSpec& spec) {
  std::u16string text = Localize(u"$hierarchy.Autorization.playerdelete_popup");
  if (spec.asksCode) text += Localize(u"\n\n#{!0xFFFF0000}$hierarchy.Autorization.playerdelete_code");
  return FormatText(text, {spec.hours});
}

bool IsDeleteCodeLongEnough(int32_t textLength) { return textLength > kDeleteCodeMinExtent; }

std::string DeleteCodeOf(std::u16string_view text) {
  return FilterString(WideToUtf8(text), WideToUtf8(kNickCharacters));
}

std::u16string ExitReasonText(int32_t reason) {
  // Reasons without a text of their own, such as 2, get the fixed English line; the screen tests
  // for 0 before it calls.
  switch (reason) {
    case 1:
      return Localize(u"$hierarchy.msg.exit_secondclient");
    case 3:
      return Localize(u"$hierarchy.msg.exit_srvrestarted");
    case 4:
      return Localize(u"$hierarchy.msg.exit_locked");
    default:
      return u"Connection terminated";
  }
}

}  // namespace qlx
