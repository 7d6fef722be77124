// The unit inventory screen's entries of the client's screen port.
#include "client/app/ClientScreenPort.h"
#include "client/items/inventory/UnitInventoryScreen.h"

namespace qlx {

void ClientScreenPort::RefreshInventoryScreen() {
  if (UnitInventoryScreen* screen = UnitInventoryScreen::FindOpen())
    screen->SelectUnit(screen->GetUnitIndex());
}

void ClientScreenPort::SelectInventoryUnit() {
  if (UnitInventoryScreen* screen = UnitInventoryScreen::FindOpen())
    screen->SelectUnit(screen->GetUnitIndex());
}

}  // namespace qlx
