// Placeholder until the game model lands.
namespace qlx { void ModelLayerPlaceholder() {} }
