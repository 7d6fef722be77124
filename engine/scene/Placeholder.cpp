// Placeholder until the scene graph lands.
namespace qlx { void SceneLayerPlaceholder() {} }
