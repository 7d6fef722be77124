// Placeholder until the battle model lands.
namespace qlx { void BattleLayerPlaceholder() {} }
