/*
 * Passes the global map element on to the shared map storage, which does the loading itself.
 */
#include "client/app/ClientModelHooks.h"

#include "client/social/globalmap/GlobalMapStorage.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

void ClientModelHooks::LoadGlobalMap(const IntrusivePtr<XMLElement>& element) {
  GlobalMapStorage::Instance().Load(element);
}

}  // namespace qlx
