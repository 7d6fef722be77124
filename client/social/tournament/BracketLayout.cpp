/*
 * Lays out a tournament as a tree of round headers, match frames and place boxes, and works out
 * how that tree scrolls and answers clicks. Build produces the content in tree coordinates, and
 * TreeBounds reduces it to a centred rectangle. That rectangle has to be in BracketGeometry's
 * treeMin and treeMax before Clamp, the scroll bar values or InitialPosition mean anything. The
 * tag Build gives each frame is what DoubleClick later takes apart to find the match again.
 */
#include "client/social/tournament/BracketLayout.h"

#include <algorithm>
#include <limits>

#include "client/gui/FormatDateTimeText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/Competitor.h"
#include "game/model/Match.h"
#include "game/model/PlayerTag.h"
#include "game/model/Tournament.h"

namespace qlx {

namespace {

constexpr uint32_t kBracketOwnCaptionColour = 0xFFFFFF00;
constexpr float kBracketFrameHalfWidth = 110.0f;
constexpr float kBracketMatchTop = -24.0f;
constexpr float kBracketMatchBottom = 25.0f;
constexpr float kBracketPlaceTop = -28.0f;
constexpr float kBracketPlaceBottom = 30.0f;

// Gives an empty nick for an unknown competitor or one without a tag; DoubleClick relies on that
// to do nothing.
std::string BracketNickOf(const Tournament& tournament, int32_t index) {
  const IntrusivePtr<Competitor> competitor = tournament.FindCompetitor(index);
  return competitor && competitor->tag ? competitor->tag->nick : std::string();
}

std::u16string BracketNumberText(int32_t value) { return WidenString(std::to_string(value)); }

// One axis of the clamp: gaps between the tree and the view edges.
float BracketClampAxis(float p, float treeMin, float treeMax, float viewMin, float viewMax, float slack) {
  // A positive low or high is empty room between the tree and that view edge; a negative one means
  // the tree sticks out there. With a view of 0..100 and a tree of 0..300, p = 20 leaves low = 20
  // and returns to 0. With a tree of 0..40, p = 80 gives high = -20 and returns 60.
  const float low = p + treeMin - viewMin;
  const float high = viewMax - (treeMax + p);
  if (slack < 0) {
    if (low > 0)
      p -= low;
    else if (high > 0)
      p += high;
  } else {
    if (low < 0)
      p -= low;
    else if (high < 0)
      p += high;
  }
  return p;
}

float BracketShowAxis(float p, float margin, float viewMin, float viewMax) {
  // The result is a move, not a position: with viewMax 400 and margin 34, p = 390 gives -24. The
  // low edge wins when both are crossed.
  if (p - margin < viewMin) return viewMin - (p - margin);
  if (p + margin > viewMax) return viewMax - (p + margin);
  return 0.0f;
}

}  // namespace

BracketGeometry BracketGeometry::ForReference(float width, float height) {
  BracketGeometry geometry;
  // A 1000 by 800 window gives a view from (-490, -275) to (465, 335).
  geometry.viewMin = {10.0f - width / 2.0f, 125.0f - height / 2.0f};
  geometry.viewMax = {width / 2.0f - 10.0f - 25.0f, height / 2.0f - 65.0f};
  return geometry;
}

Vector2<float> BracketGeometry::Clamp(Vector2<float> position) const {
  const Vector2<float> slack = Slack();
  return {BracketClampAxis(position.x, treeMin.x, treeMax.x, viewMin.x, viewMax.x, slack.x),
          BracketClampAxis(position.y, treeMin.y, treeMax.y, viewMin.y, viewMax.y, slack.y)};
}

Vector2<float> BracketGeometry::InitialPosition(Vector2<int32_t> saved) const {
  // Only x tells whether a position was saved, so a saved x of 0 is dropped together with its y.
  if (saved.x != 0) return {static_cast<float>(saved.x), static_cast<float>(saved.y)};
  // These values lie far outside on purpose and need Clamp to become real positions. For x, -10000
  // puts a fitting tree at the view's left edge, but lines up a wider tree's right edge with the
  // view's, showing the last rounds.
  return Slack().x > 0 ? Vector2<float>{-10000.0f, -10000.0f} : Vector2<float>{-10000.0f, 10000.0f};
}

float BracketGeometry::ThumbRatio() const {
  const float tree = TreeSize().y;
  return tree > ViewSize().y ? ViewSize().y / tree : 1.0f;
}

int32_t BracketGeometry::ScrollBarValue(Vector2<float> clamped) const {
  // Undoes TreeYForScrollValue, apart from the dropped fraction: with viewMin.y = -275 and
  // treeMin.y = 0, a tree at y = -375 has scroll value 100.
  return static_cast<int32_t>(-(clamped.y + treeMin.y - viewMin.y));
}

Vector2<float> BracketGeometry::ShowMatchDelta(Vector2<float> frame) const {
  return {BracketShowAxis(frame.x, 120.0f, viewMin.x, viewMax.x),
          BracketShowAxis(frame.y, 34.0f, viewMin.y, viewMax.y)};
}

bool BracketGeometry::InDragArea(Vector2<int32_t> mouse) const {
  const auto x = static_cast<float>(mouse.x);
  const auto y = static_cast<float>(mouse.y);
  return x >= viewMin.x && x <= viewMax.x && y >= viewMin.y - 60.0f && y <= viewMax.y;
}

BracketContent BracketLayout::Build(const Tournament& tournament, const std::string& ownNick) {
  BracketContent content;
  const auto rounds = static_cast<int32_t>(tournament.rounds.size());
  for (int32_t r = 0; r < rounds; ++r) {
    const float x = kRoundStep * static_cast<float>(r);
    BracketHeader header;
    header.round = r;
    header.position = {x, 0.0f};
    header.title = Localize(u"$hierarchy.tournament.round") + BracketNumberText(r + 1);
    header.time = FormatDateTimeText(tournament.RoundBaseTime(r)) + u" - " +
                  FormatDateTimeText(tournament.RoundBaseTime(r + 1));
    content.headers.push_back(std::move(header));

    const auto& matches = tournament.rounds[static_cast<size_t>(r)];
    // A match index of kTagRound or more would give a tag belonging to the next round, so the rest
    // are left out.
    const auto count = static_cast<int32_t>(std::min<size_t>(matches.size(), kTagRound));
    for (int32_t m = 0; m < count; ++m) {
      const IntrusivePtr<Match>& match = matches[static_cast<size_t>(m)];
      // Position and tag come from m, so a null match leaves a gap and the later frames keep their
      // places.
      if (!match) continue;
      BracketMatchFrame frame;
      frame.round = r;
      frame.match = m;
      // Round 2, match 3 gets tag 20003; DoubleClick splits it with the same kTagRound.
      frame.tag = r * kTagRound + m;
      frame.position = {x, kMatchStep * static_cast<float>(m)};
      bool advances = false;
      bool out = false;
      std::u16string hint;
      for (size_t side = 0; side < 2; ++side) {
        const int32_t code = match->scores[side];
        // Code 4 marks a side that goes on, and other codes except 0 a side that is out. Both are
        // read before the competitor lookup, so a side without a competitor still counts towards
        // the state.
        advances = advances || code == 4;
        out = out || (code != 0 && code != 4);
        const IntrusivePtr<Competitor> competitor = tournament.FindCompetitor(match->competitors[side]);
        if (!competitor) continue;
        BracketSlot& slot = frame.slots[side];
        slot.present = true;
        slot.nick = competitor->tag ? competitor->tag->nick : std::string();
        if (code == 4)
          slot.suffix = u"#{^160}#{friendunit}";
        else if (code != 0)
          slot.suffix = u"#{^160}#{lost16}";
        // Without the empty check, a competitor without a tag would match an empty ownNick and be
        // marked as the player's own.
        if (!slot.nick.empty() && slot.nick == ownNick) {
          slot.captionColour = kBracketOwnCaptionColour;
          frame.own = true;
        }
        if (code != 0) {
          if (!hint.empty()) hint += u"\n";
          hint += StripAllMarkup(WidenString(slot.nick)) +
                  Localize(u": #{^100}$hierarchy.tournament.matchresult" + BracketNumberText(code));
        }
      }
      // One side going on outweighs the other being out: codes 4 and 2 give state 2, codes 2 and 0
      // give 1, two zeros give 0. The state indexes both the caption and the colour table.
      frame.state = advances ? 2 : (out ? 1 : 0);
      if (!MatchIsDecided(*match)) {
        hint += Localize(u"$hierarchy.tournament.battletime");
        hint += MatchHasWinner(*match) ? FormatDateTimeText(tournament.GetRoundStartTime(r, match->winner))
                                       : Localize(u"$hierarchy.tournament.undef");
      }
      frame.hint = std::move(hint);
      frame.resultCaption = ResultLabelCaptions[static_cast<size_t>(frame.state)];
      frame.colour = MatchFrameColours[static_cast<size_t>(frame.state)][frame.own ? 1 : 0];
      content.frames.push_back(std::move(frame));
    }

    // The place boxes continue the last round's column below its matches: with one match, they sit
    // at y = 68 and y = 136. A place without a competitor is skipped, and the other box does not
    // move up.
    if (r == rounds - 1) {
      const auto n = static_cast<int32_t>(matches.size());
      for (int32_t p = 0; p < 2; ++p) {
        const int16_t index = tournament.settings.prizeStuff[static_cast<size_t>(p)];
        if (!tournament.FindCompetitor(index)) continue;
        BracketPlaceBox box;
        box.place = p;
        box.position = {x, kMatchStep * static_cast<float>(n + p)};
        box.title = Localize(u"$hierarchy.tournament.place") + BracketNumberText(p + 1);
        box.nick = BracketNickOf(tournament, index);
        content.places.push_back(std::move(box));
      }
    }
  }
  return content;
}

void BracketLayout::TreeBounds(const BracketContent& content, Vector2<float>& min, Vector2<float>& max) {
  constexpr float kBig = std::numeric_limits<float>::max();
  // The inverted start lets the first add replace both corners, and min.x > max.x afterwards means
  // that nothing was added.
  min = {kBig, kBig};
  max = {-kBig, -kBig};
  auto add = [&](Vector2<float> at, float top, float bottom) {
    min = {std::min(min.x, at.x - kBracketFrameHalfWidth), std::min(min.y, at.y + top)};
    max = {std::max(max.x, at.x + kBracketFrameHalfWidth), std::max(max.y, at.y + bottom)};
  };
  for (const auto& frame : content.frames) add(frame.position, kBracketMatchTop, kBracketMatchBottom);
  for (const auto& box : content.places) add(box.position, kBracketPlaceTop, kBracketPlaceBottom);
  if (min.x > max.x) {
    min = {};
    max = {};
    return;
  }
  // Only the size is kept from here on. Frames centred at x = 0 and x = 240 span -110..350, which
  // becomes -230..230.
  const float width = max.x - min.x;
  const float height = max.y - min.y;
  min = {-width / 2.0f, 0.0f};
  max = {width / 2.0f, height};
}

Vector2<int32_t> BracketLayout::MousePosition(int32_t x, int32_t y, float width, float height) {
  return {x - static_cast<int32_t>(width) / 2, y - static_cast<int32_t>(height) / 2};
}

BracketClickOutcome BracketLayout::DoubleClick(const Tournament& tournament, bool moderator, int32_t tag,
                                               Vector2<float> framePosition, int32_t x, int32_t y,
                                               float height) {
  BracketClickOutcome outcome;
  const int32_t half = static_cast<int32_t>(height / 2.0f);
  // Clicks within 60 units of the window's top or bottom edge are ignored: at height 800, y must
  // lie in -340..340.
  if (y < 60 - half || y > half - 60) return outcome;
  const int32_t round = tag / kTagRound;
  const int32_t index = tag % kTagRound;
  const auto rounds = static_cast<int32_t>(tournament.rounds.size());
  // The sign of the tag needs its own test, because division truncates towards zero and a tag of
  // -5 would pass as round 0.
  if (tag < 0 || round >= rounds || index < 0) return outcome;
  // The strip left of centre - 80 opens the panel. This comes before the match lookup, so it works
  // for a null match too.
  if (moderator && round == rounds - 1 && x < static_cast<int32_t>(framePosition.x - 120.0f + 40.0f)) {
    outcome.action = BracketClick::kPanel;
    outcome.match = index;
    return outcome;
  }
  const auto& matches = tournament.rounds[static_cast<size_t>(round)];
  if (index >= static_cast<int32_t>(matches.size()) || !matches[static_cast<size_t>(index)]) return outcome;
  const Match& match = *matches[static_cast<size_t>(index)];
  // The lower half of the frame means side 1 only when both competitors are there; otherwise the
  // whole frame answers for side 0.
  const size_t side = y >= static_cast<int32_t>(framePosition.y) && match.HasBothCompetitors() ? 1 : 0;
  const std::string nick = BracketNickOf(tournament, match.competitors[side]);
  if (nick.empty()) return outcome;
  outcome.action = BracketClick::kWhois;
  outcome.nick = nick;
  return outcome;
}

}  // namespace qlx
