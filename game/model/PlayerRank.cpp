/*
 * Builds the icon markup and the localised name of a rank stage from the same stage and player
 * flags. In both, the war deserter flag outranks the stage, and stages below -1 count as -1.
 */
#include "game/model/PlayerRank.h"

#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/ModelHooks.h"

namespace qlx {

namespace {

constexpr uint16_t kFlagDeserter = 0x0004;
constexpr uint16_t kFlagDonator = 0x0020;
// Two bits, 0x0200 and 0x0080; either one is enough for the promoter frame.
constexpr uint16_t kFlagsPromoter = 0x0280;
constexpr uint32_t kViewerModerator3 = 0x80;

std::u16string DecimalOf(int32_t value) { return WidenString(std::to_string(value)); }

}  // namespace

void RankIconMarkup(std::u16string& out, int8_t stage, uint16_t flags) {
  out.clear();
  const bool deserter = (flags & kFlagDeserter) != 0;
  if (stage < 0 || deserter) {
    out += u"#{r-deserter}#{<-18}";
  } else if ((flags & kFlagsPromoter) != 0) {
    out += u"#{r-promoter}#{<-18}";
  } else if (stage > 0) {
    out += u"#{r-normal}#{<-18}";
  }
  // Stage 3 without flags gives "#{r-normal}#{<-18}#{r3}", stage -5 ends in "#{r-1}", a deserter
  // in "#{r-2}" at any stage, and stage 0 without flags is a bare "#{r0}".
  const int32_t shown = deserter ? -2 : (stage < -1 ? -1 : stage);
  out += u"#{r" + DecimalOf(shown) + u"}";
  if ((flags & kFlagDonator) != 0 && (ModelHooksRegistry::Get().PlayerFlags() & kViewerModerator3) != 0)
    out += u"#{<-18}#{r-donater}";
}

void RankStageText(std::u16string& out, int8_t stage, uint16_t flags) {
  const int32_t shown = stage < -1 ? -1 : stage;
  std::u16string suffix;
  if ((flags & kFlagDeserter) != 0) {
    suffix = u"_2";
  } else if (shown == -1) {
    // DecimalOf would yield "-1", but the key is spelled with an underscore.
    suffix = u"_1";
  } else {
    suffix = DecimalOf(shown);
  }
  out = Localize(u"$hierarchy.rank.stage" + suffix);
}

}  // namespace qlx
