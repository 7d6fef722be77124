#pragma once

namespace qlx {

// The y of a scrolled list kept against the frame it shows in (centred on 0, frameHeight tall): a list
// taller than the frame leaves no gap at either edge, a shorter one does not stick out. minY and maxY are
// the list's extent relative to its root at y.
float ClampScrolledY(float y, float minY, float maxY, float listHeight, float frameHeight);

}  // namespace qlx
