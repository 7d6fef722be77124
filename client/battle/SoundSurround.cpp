#include "client/battle/SoundSurround.h"

namespace qlx {

SoundSurround::SoundSurround() = default;

SoundSurround::~SoundSurround() = default;

void SoundSurround::Update() {}

}  // namespace qlx
