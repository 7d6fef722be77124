#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// The rank icons of a stage: the deserter, promoter or normal frame, "#{r" m "}", and the donator mark
// when the signed-in player has moderator level 3.
void RankIconMarkup(std::u16string& out, int8_t stage, uint16_t flags);
// The localised name of a stage: key suffix "_2" for a war deserter, "_1" for any negative stage, else
// the stage.
void RankStageText(std::u16string& out, int8_t stage, uint16_t flags);

}  // namespace qlx
