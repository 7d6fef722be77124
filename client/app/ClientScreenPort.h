#pragma once

#include <cstdint>
#include <string>

#include "client/net/ScreenPort.h"

namespace qlx {

// The network layer's screen calls on the real screens: the open login screen's pages, the open main
// menu, the message popup. Calls it does not take keep the null port's default.
class ClientScreenPort : public NullScreenPort {
 public:
  bool ShowLoginMessage(const std::u16string& text, int32_t returnPage) override;
  bool ShowLoginNickList() override;
  bool ShowLoginServerList() override;
  bool CloseLoginScreen() override;
  void RefreshMainMenu() override;
  void ShowMessagePopup(const std::u16string& text, bool log, bool relaunch) override;
  void ShowMainMenu() override;
};

}  // namespace qlx
