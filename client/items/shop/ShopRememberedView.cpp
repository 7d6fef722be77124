/*
 * Keeps one remembered view for the whole process and resets it by assigning a default-built one.
 */
#include "client/items/shop/ShopRememberedView.h"

#include "engine/core/base/Singleton.h"

namespace qlx {

ShopRememberedView& ShopRememberedView::Instance() { return Singleton<ShopRememberedView>::Instance(); }

void ShopRememberedView::Reset() { *this = ShopRememberedView(); }

}  // namespace qlx
