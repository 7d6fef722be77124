// Placeholder until the GUI toolkit lands.
namespace qlx {
void GuiLayerPlaceholder() {}
}  // namespace qlx
