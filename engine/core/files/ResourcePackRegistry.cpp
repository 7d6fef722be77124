/*
 * Keeps a non-owning pointer to the current pack table in a singleton. Set creates that singleton,
 * while Clear and Get only peek at it. The holder must call Clear before its table dies, because
 * Get dereferences the pointer.
 */
#include "engine/core/files/ResourcePackRegistry.h"

#include "engine/core/base/Singleton.h"
#include "engine/core/files/ResourcePackTable.h"

namespace qlx {

void ResourcePackRegistry::Set(const ResourcePackTable* table) {
  Singleton<ResourcePackRegistry>::Instance().table_ = table;
}

void ResourcePackRegistry::Clear(const ResourcePackTable* table) {
  ResourcePackRegistry* registry = Singleton<ResourcePackRegistry>::Peek();
  // The comparison keeps a late Clear from one holder from removing a table registered since by
  // another.
  if (registry != nullptr && registry->table_ == table) registry->table_ = nullptr;
}

const ResourcePackTable& ResourcePackRegistry::Get() {
  // Never destroyed: singletons read resources from their destructors at exit.
  static const ResourcePackTable* const emptyTable = new ResourcePackTable();
  ResourcePackRegistry* registry = Singleton<ResourcePackRegistry>::Peek();
  if (registry == nullptr || registry->table_ == nullptr) return *emptyTable;
  return *registry->table_;
}

}  // namespace qlx
