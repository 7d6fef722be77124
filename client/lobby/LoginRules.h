#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

class AccountNick;
class LoginData;

// The characters a nick may hold; a login may hold these and "@" and ".".
inline constexpr std::u16string_view kNickCharacters =
    u"qwertyuiopasdfghjklzxcvbnm_QWERTYUIOPASDFGHJKLZXCVBNM1234567890-";
inline constexpr std::u16string_view kLoginCharacters =
    u"qwertyuiopasdfghjklzxcvbnm_QWERTYUIOPASDFGHJKLZXCVBNM1234567890-@.";
// The gender buttons' captions.
inline constexpr std::u16string_view kGenderMarkOff = u"#{checkbox}";
inline constexpr std::u16string_view kGenderMarkOn = u"#{checkbox}#{<-32}#{btn_ok}";

// The login button: a login of 4 to 50 characters and a password of at least 6.
bool IsLoginInputComplete(int32_t loginLength, int32_t passwordLength);
// The merge button: a second login of 4 to 50 characters and a second password of at least 20.
bool IsMergeInputComplete(int32_t loginLength, int32_t passwordLength);
// The new-nick button: a nick of 4 to 14 characters.
bool IsNewNickInputComplete(int32_t nickLength);

// The nick page's buttons for a selection. Hints are unlocalised keys, empty for none; the merge button
// takes the create button's state and hint.
struct NickPageButtons {
  bool createVisible = false;
  bool createEnabled = false;
  std::u16string createHint;
  bool deleteEnabled = false;
  std::u16string deleteHint;
  bool okEnabled = false;
};
// selected: the selected row's nick, null when no row is selected.
NickPageButtons NickPageButtonsFor(const LoginData& data, const AccountNick* selected);

// The single nick goes on to the server list at once: exactly one nick and either a login without "@"
// or no account flag.
bool SkipsNickPage(const LoginData& data);
// The single server is entered at once.
bool SkipsServerPage(const LoginData& data);

// A nick list row: colour for a fresh or highlighted nick, the gender icon and the nick without markup.
std::u16string NickRowText(const AccountNick& nick);
// A server list row: the name without markup.
std::u16string ServerRowText(std::string_view name);
// The message page's caption over the wrapped lines of the message.
std::u16string LoginMessageCaption(const std::vector<std::u16string>& lines);

// What a waiting page shows when its request went unanswered: the unlocalised key and the return page.
struct LoginTimeout {
  std::u16string key;
  int32_t returnPage = 0;

  bool operator==(const LoginTimeout&) const = default;
};
inline constexpr int64_t kLoginTimeoutMs = 10000;
// state: the login screen's (1 login, 2 nick request, 3 entering); elapsedMs since the request. A login
// request times out while no login status came; a nick request times out whatever the status (its page
// has no button); entering times out while the game client has not entered.
std::optional<LoginTimeout> LoginTimeoutFor(int32_t state, uint8_t loginStatus, int32_t clientState,
                                            int64_t elapsedMs);

}  // namespace qlx
