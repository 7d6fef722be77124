/*
 * Turns login data and plain numbers into what the login screen shows or does next: button states,
 * row texts, page skips and time-outs. Nothing here keeps state or touches a widget; LoginScreen
 * passes values in and applies the answers. Texts come back as unlocalised keys or markup, so the
 * caller localises the keys.
 */
#include "client/lobby/LoginRules.h"

#include "client/net/AccountNick.h"
#include "client/net/AccountNickHolder.h"
#include "client/net/GameClient.h"
#include "client/net/LoginData.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/text/StripMarkup.h"

namespace qlx {

namespace {

constexpr int32_t kMinLoginLength = 4;
constexpr int32_t kMaxLoginLength = 50;
constexpr int32_t kMinPasswordLength = 6;
constexpr int32_t kMinMergePasswordLength = 20;
constexpr int32_t kMinNickLength = 4;
constexpr int32_t kMaxNickLength = 14;
// More ordinary nicks than this leave no room for another.
constexpr int32_t kOrdinaryNickLimit = 3;
// A mask of two bits, 2 and 4; in NickRowText either one is enough for the highlight.
constexpr uint16_t kHighlightedNick = 6;
constexpr uint16_t kMaleNick = 1;

bool LoginLengthFits(int32_t length) { return length >= kMinLoginLength && length <= kMaxLoginLength; }

bool HasAt(const LoginData& data) { return data.login.find('@') != std::string::npos; }

}  // namespace

bool IsLoginInputComplete(int32_t loginLength, int32_t passwordLength) {
  return LoginLengthFits(loginLength) && passwordLength >= kMinPasswordLength;
}

bool IsMergeInputComplete(int32_t loginLength, int32_t passwordLength) {
  return LoginLengthFits(loginLength) && passwordLength >= kMinMergePasswordLength;
}

bool IsNewNickInputComplete(int32_t nickLength) {
  return nickLength >= kMinNickLength && nickLength <= kMaxNickLength;
}

NickPageButtons NickPageButtonsFor(const LoginData& data, const AccountNick* selected) {
  NickPageButtons buttons;
  buttons.createVisible = HasAt(data);
  const AccountNickHolder& nicks = *data.nicks;
  // The first matching branch wins, so one hint at most is set. With 5 nicks of which 2 count as
  // flagged, 5 - 2 = 3 reaches the limit and creation stays off.
  if (nicks.GetCount() - nicks.CountFlagged(kHighlightedNick) >= kOrdinaryNickLimit) {
    buttons.createHint = u"$hierarchy.Autorization.createnickerr1";
  } else if (nicks.GetCount() > 0 && !data.accountFlag) {
    buttons.createHint = u"$hierarchy.Autorization.createnickerr3";
  } else if (nicks.CountUnmarked() >= 1) {
    buttons.createHint = u"$hierarchy.Autorization.createnickerr2";
  } else {
    buttons.createEnabled = true;
  }
  // Without a selection the create state above still counts, while delete and OK keep their false
  // defaults.
  if (selected == nullptr) return buttons;
  if (selected->state == 0) {
    buttons.deleteEnabled = true;
  } else {
    buttons.deleteHint = u"$hierarchy.Autorization.deleteerr";
  }
  buttons.okEnabled = true;
  return buttons;
}

bool SkipsNickPage(const LoginData& data) {
  // One nick under a login with "@" and the account flag set keeps the page open, because the
  // create button is visible there.
  return data.nicks->GetCount() == 1 && (!HasAt(data) || !data.accountFlag);
}

bool SkipsServerPage(const LoginData& data) { return data.servers.GetCount() == 1; }

std::u16string NickRowText(const AccountNick& nick) {
  std::u16string text;
  // State 0 is tested first, so its grey wins over the highlight.
  if (nick.state == 0) {
    text = u"#{!0xFFAAAAAA}";
  } else if ((nick.flags & kHighlightedNick) != 0) {
    text = u"#{!0xFFFFFF00}";
  }
  text += (nick.flags & kMaleNick) != 0 ? u"#{g-male} " : u"#{g-female} ";
  // Only the nick is stripped; the colour and gender codes put before it must survive.
  return text + StripAllMarkup(WidenString(nick.nick));
}

std::u16string ServerRowText(std::string_view name) { return StripAllMarkup(Utf8ToWide(name)); }

std::u16string LoginMessageCaption(const std::vector<std::u16string>& lines) {
  std::u16string caption = u"#[*0]#{warning}\n";
  for (const std::u16string& line : lines) caption += u"\n#{!0xFFFF0000}" + line;
  return caption;
}

std::optional<LoginTimeout> LoginTimeoutFor(int32_t state, uint8_t loginStatus, int32_t clientState,
                                            int64_t elapsedMs) {
  // The limit itself still waits: 10000 ms gives nothing, 10001 ms can time out.
  if (elapsedMs <= kLoginTimeoutMs) return std::nullopt;
  switch (state) {
    case 1:
      if (loginStatus == LoginData::kNoStatus) return LoginTimeout{u"$hierarchy.loader_rid_26", 0};
      return std::nullopt;
    case 2:
      return LoginTimeout{u"$hierarchy.loader_rid_26", 3};
    case 3:
      if (clientState == GameClient::kNotEntered) return LoginTimeout{u"$hierarchy.msg.loginerr_response", 4};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace qlx
