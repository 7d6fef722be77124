#pragma once

namespace qlx {

class ResourcePackTable;

// The pack table resources are looked up in: the engine's once it exists. Packs are attached to the engine,
// so before it exists an empty table stands in and finds plain files only. Reset with the singletons.
class ResourcePackRegistry {
 public:
  // Registers the table (owned by its holder); null goes back to the empty table.
  static void Set(const ResourcePackTable* table);
  // Goes back to the empty table when the given one is registered; never creates the registry.
  static void Clear(const ResourcePackTable* table);
  // The registered table, or the empty one; never creates the registry, so it is safe at exit.
  static const ResourcePackTable& Get();

 private:
  const ResourcePackTable* table_ = nullptr;
};

}  // namespace qlx
