// Placeholder until the client lands.
namespace qlx {
void ClientLayerPlaceholder() {}
}  // namespace qlx
