#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlx {

// The chat lines and texts behind the player card's buttons. A line answers none when TextCommands
// refuses an argument (a nick failing IsValidNick); nothing is sent then.
class PlayerCardCommands {
 public:
  using Line = std::optional<std::u16string>;

  static constexpr int32_t kRequestCount = 9;
  static constexpr int32_t kTradeTag = 9;
  static constexpr int32_t kLeaveTag = 6;

  // The confirmation key of a request tag 0..8, or empty.
  static std::u16string AskKey(int32_t tag);
  // The localised confirmation: the key formatted with the nick; for leaving the clan the question and,
  // at war, the deserter warning after it.
  static std::u16string AskText(int32_t tag, std::string_view nick, bool atWar);
  // The line of request tag 0..8: viewerClan for an invitation, shownClan for the leadership.
  static Line RequestLine(int32_t tag, std::string_view nick, int16_t viewerClan, int16_t shownClan);
  // "/trace ", "/watch ", "/damageinfo ", "/paydisable setstatus " (index 0..3) with the nick.
  static Line AdminLine(int32_t index, std::string_view nick);

  // The information message as it is sent and stored: markup removed unless the viewer is the
  // administrator, '"' and control characters removed, outer blanks trimmed. abusive is set when the
  // text holds a listed abusive word; the text is then empty.
  static std::u16string CleanInfoMessage(std::u16string_view text, bool admin, bool& abusive);
  // The rename text: markup removed unless the viewer is the administrator, '"' and control characters
  // removed; abusive as above.
  static std::u16string CleanUnitName(std::u16string_view text, bool admin, bool& abusive);
  // A non-empty name of AllowedNameChars only, whose upper case matches none of the unit names.
  static bool IsAcceptedUnitName(std::u16string_view name, const std::array<std::string, 3>& unitNames);
  // The rename tag clamped to 0..2.
  static int32_t ClampUnitIndex(int32_t tag);

  // The administrator's page about the player: login and currentip percent-encoded; none for a page that
  // is not https (http only for a loopback host).
  static std::optional<std::string> AccountPageAddress(std::string_view page, std::string_view nick,
                                                       std::string_view ip);
};

// The confirmation keys of the request buttons by tag.
extern const std::array<const char16_t*, PlayerCardCommands::kRequestCount> PlayerRequestAskKeys;
// The characters a unit name may hold.
extern const char AllowedNameChars[];

}  // namespace qlx
