// The item exchange screen's entries of the client's screen port.
#include "client/app/ClientScreenPort.h"
#include "client/items/ChangeStuffScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/GameContainer.h"

namespace qlx {

void ClientScreenPort::PushChangeStuffScreen() {
  // Opens the screen without containers; BindChangeStuffScreen supplies them and finds its target
  // by name, so this push has to come first.
  GUIManager::Instance().PushScreen(MakeIntrusive<ChangeStuffScreen>(), 0, true);
}

void ClientScreenPort::BindChangeStuffScreen(int32_t a, int32_t b,
                                             const IntrusivePtr<GameContainer>& container) {
  const IntrusivePtr<Screen> screen = GUIManager::Instance().FindScreen(ChangeStuffScreen::kName);
  // With no exchange screen open the containers are dropped. The local reference keeps the screen
  // alive during SetContainers.
  if (auto* exchange = dynamic_cast<ChangeStuffScreen*>(screen.get()))
    exchange->SetContainers(a, b, container);
}

}  // namespace qlx
