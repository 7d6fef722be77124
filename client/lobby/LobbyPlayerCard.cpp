/*
 * Fills the lobby's units page from the own player: name, values text, experience gauge, faces of
 * the team's units and the marker for unspent points. UpdatePlayerCard() drives the refresh and
 * works only while the units tab is current. The gauge comes from a separate call to
 * MakeExpirienceGauge(), and until then its part of the refresh is skipped. The free functions
 * compute text and numbers from the model, while the class writes them into the screen's
 * components, looked up by name on each update. A component that is not found is passed over, so a
 * partly built page still gets the rest.
 */
#include "client/lobby/LobbyPlayerCard.h"

#include <algorithm>
#include <string>

#include "client/gui/ExpirienceGauge.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LobbyTables.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/Experience.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/Player.h"
#include "game/model/PlayerRank.h"
#include "game/model/ServerTime.h"
#include "game/model/StatManager.h"
#include "game/model/Unit.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx {

namespace {

constexpr size_t kCardTextLimit = 1000;
// Positions in Player::statistics, read by both the values text and the gauge. They must keep to
// the order in which the player's statistics are stored.
constexpr size_t kStatExperience = 0;
constexpr size_t kStatUnitKilled = 1;
constexpr size_t kStatUnitLost = 2;
constexpr size_t kStatDamageTaken = 3;
constexpr size_t kStatDamageGiven = 4;
constexpr size_t kStatGameWon = 5;
constexpr size_t kStatGameLost = 6;
constexpr int32_t kExtraExperienceAbility = 1;
constexpr uint16_t kFlagMaleFace = 0x8000;
constexpr const char* kNeutralFigure = "/-object/status/unit-neutral.xml";

// Takes the rank icon's markup first and the stage text second; both are strings, so swapping the
// arguments would go unnoticed by the compiler.
constexpr std::u16string_view kCardRankFormat = u"#[@1]#{^110}#{~0}%s#{!0xFFFFFF22}%s\n\n";
constexpr std::u16string_view kCardPairFormat = u"#{^230}#{!0xFFFFFF22}%d / %d\n";

std::u16string CardPairLine(const char16_t* key, int32_t first, int32_t second) {
  return Localize(key) + FormatText(kCardPairFormat, {first, second}, kCardTextLimit);
}

// Reads the visible element's id for each outfit layer. UpdateFaces() takes 0 as an empty layer.
UnitOutfit::LayerIds CardLayersOf(const Unit& unit) {
  UnitOutfit::LayerIds layers{};
  for (size_t layer = 0; layer < layers.size(); ++layer)
    layers[layer] = unit.outfit.GetVisibleElement(static_cast<int32_t>(layer));
  return layers;
}

}  // namespace

std::u16string PlayerCardValuesText(const Player& player) {
  const auto& stats = player.statistics;
  std::u16string icon;
  std::u16string stage;
  RankIconMarkup(icon, player.GetRankStage(), player.flags);
  RankStageText(stage, player.GetRankStage(), player.flags);
  std::u16string text = Localize(u"$hierarchy.Screen.Main.PlayerRank");
  text += FormatText(kCardRankFormat, {icon, stage}, kCardTextLimit);
  // The won count goes first: 12 games won and 5 lost read "12 / 5".
  text += CardPairLine(u"$hierarchy.Screen.Main.GameWonLost", stats[kStatGameWon], stats[kStatGameLost]);
  text +=
      CardPairLine(u"$hierarchy.Screen.Main.UnitKilledLost", stats[kStatUnitKilled], stats[kStatUnitLost]);
  // Given first, although the label names taken first.
  text += CardPairLine(u"$hierarchy.Screen.Main.DamageTakenGiven", stats[kStatDamageGiven],
                       stats[kStatDamageTaken]);
  return text;
}

PlayerCardExperience PlayerCardExperienceOf(int32_t experience) {
  const GameSettings& settings = GameSettings::Instance();
  PlayerCardExperience card;
  card.experience = experience;
  card.level = LevelFromExperience(experience, settings.e_base, settings.e_factor, Player::kMaxLevel);
  card.levelStart = ExperienceForLevel(card.level, settings.e_base, settings.e_factor);
  // Only the level is capped, so at the top level this asks for the threshold of kMaxLevel + 1.
  // The cast is needed because adding 1 to an int16_t yields an int.
  card.nextLevelStart =
      ExperienceForLevel(static_cast<int16_t>(card.level + 1), settings.e_base, settings.e_factor);
  return card;
}

// A difference in either perks or skill points is enough. The unit must have its stats set, since
// they are dereferenced without a check.
bool HasUnspentPoints(const Unit& unit, int16_t level) {
  const StatManager& stats = *unit.stats;
  return TotalPercPoints(level) != stats.CountFeaturePerks() ||
         TotalSkillPoints(level) != SumSpentSkillPoints(stats);
}

LobbyPlayerCard::LobbyPlayerCard(LocationScreen& screen) : screen_(screen) {}

// Defined here because the header only forward-declares the gauge and the face composer, while
// releasing the members needs their full types.
LobbyPlayerCard::~LobbyPlayerCard() = default;

void LobbyPlayerCard::UpdatePlayerCard() {
  const IntrusivePtr<Player> player = GameClient::Instance().GetPlayer();
  // Returning here leaves the page as it was, so the units tab must already be current when the
  // refresh is called.
  if (!player || LobbyState::Instance().GetCurrentTab() != kLobbyTabUnits) return;

  // Markup is stripped so that a nick cannot bring its own colours or icons into the caption.
  if (const IntrusivePtr<GUIComponent> name = screen_.GetComponent("playernamevalue"))
    name->SetCaptionText(StripAllMarkup(WidenString(player->nick)));
  if (const IntrusivePtr<GUIComponent> values = screen_.GetComponent("playervalues"))
    values->SetCaptionText(PlayerCardValuesText(*player));

  if (gauge_) {
    const PlayerCardExperience card = PlayerCardExperienceOf(player->statistics[kStatExperience]);
    gauge_->SetExperience(card.experience, card.levelStart, card.nextLevelStart, card.level);
  }

  if (const IntrusivePtr<GUIComponent> extra = screen_.GetComponent("extraexpcounter")) {
    const int32_t amount = player->abilities.GetValue(kExtraExperienceAbility);
    // With an amount of 0 or less the counter is hidden and its old hint stays unchanged.
    extra->SetVisible(amount > 0);
    if (amount > 0)
      extra->SetHintText(
          FormatText(Localize(u"$hierarchy.Screen.Main.extraexp_hint"), {amount}, kCardTextLimit));
  }

  UpdateFaces(*player);

  if (const IntrusivePtr<GUIComponent> awards = screen_.GetComponent("awardscreenbtn"))
    awards->SetVisible(player->awards.AnyFlag());
  UpdateAttentionMarker(*player);
}

// A second call replaces the gauge. The new one gets its values only at the next
// UpdatePlayerCard(). The page must be a reference-counted component, since an IntrusivePtr to it
// is made here.
void LobbyPlayerCard::MakeExpirienceGauge(GUIComponent& unitsPage) {
  gauge_ = MakeIntrusive<ExpirienceGauge>(IntrusivePtr<GUIComponent>(&unitsPage));
  // Named, so that it keeps to the buttons above it when the page spreads.
  if (gauge_->GetRoot()) gauge_->GetRoot()->SetName("experiencegauge");
  gauge_->SetPosition(-130.0f, 116.0f, -2.0f);
  gauge_->SetTickEffects(false);
}

void LobbyPlayerCard::UpdateFaces(const Player& player) {
  const GameClient& client = GameClient::Instance();
  const uint8_t faceKind = (player.flags & kFlagMaleFace) != 0 ? 1 : 0;
  int32_t missing = 0;
  for (size_t slot = 0; slot < kFaceCount; ++slot) {
    const auto index = static_cast<int32_t>(slot);
    // Dropped before the checks below, so a slot that is skipped does not keep the composer of an
    // earlier unit, and GetFace() returns null for it.
    faces_[slot].reset();
    const IntrusivePtr<GUIComponent> panel = screen_.GetComponent("unitpanel" + std::to_string(slot));
    const IntrusivePtr<GUIComponent> face = panel ? panel->FindComponent("unitface", true) : nullptr;
    const IntrusivePtr<Unit> unit = client.GetTeamUnit(index);
    if (!face || !face->GetNode() || !unit) continue;
    // Each refresh adds a fresh figure or output node, so without this the old faces would pile up
    // under the new one.
    face->GetNode()->RemoveAllChildren();

    const UnitOutfit::LayerIds layers = CardLayersOf(*unit);
    // One layer with a nonzero id is enough: ids 0, 17, 0 count as dressed, all zeros do not.
    const bool dressed = std::any_of(layers.begin(), layers.end(), [](uint16_t id) { return id != 0; });
    IntrusivePtr<UnitFaceComposer> composer =
        dressed ? UnitFaceComposerRegistry::Get().Create(layers, faceKind) : nullptr;
    if (!composer) {
      // A unit is never invisible: without an outfit (or a composer) it stands as a neutral figure.
      if (const IntrusivePtr<SceneNode> neutral = SceneRepository::Instance().CreateNode(kNeutralFigure, 0))
        face->GetNode()->AddChild(neutral);
    }
    if (composer) {
      IntrusivePtr<SceneNode> output = DynamicPointerCast<SceneNode>(face->GetNode());
      if (!output) {
        // A plain component node takes the face in a child of its own.
        output = MakeIntrusive<SceneNode>();
        face->GetNode()->AddChild(output);
      }
      // The composer gets its output node, then its equipment, then a first update. Only after
      // these steps is it kept in the slot.
      composer->SetOutputNode(output);
      UnitEquipmentSummary summary;
      CollectUnitStuff(summary, unit->slotStuffIds, client.GetUnitContainer(index));
      composer->SetFace(summary);
      composer->Update(1);
      faces_[slot] = composer;
    } else if (dressed) {
      // Counts only units that wear something but got no composer. An undressed unit is expected
      // to show the neutral figure and raises no warning.
      ++missing;
    }

    // The hint is built for composed and neutral figures alike. The outfit's part follows on a new
    // line, and only if it has text, so no empty line is left at the end.
    std::u16string hint;
    unit->BuildHint(hint, player.level, true);
    std::u16string info;
    unit->outfit.BuildInfoText(info, ServerNow());
    if (!info.empty()) hint += u"\n#[*0]" + info;
    face->SetHintText(hint);
  }
  // One warning with the total for the whole refresh, instead of one per unit.
  if (missing > 0)
    LogLine(LogLevel::Warning) << "LobbyPlayerCard::UpdateFaces: no face composer for " << missing
                               << " units";
}

void LobbyPlayerCard::UpdateAttentionMarker(const Player& player) {
  const GameClient& client = GameClient::Instance();
  bool unspent = false;
  // Stops at the first unit with unspent points, as one marker serves the whole team. Empty slots
  // count as having none.
  for (int32_t i = 0; i < static_cast<int32_t>(kFaceCount) && !unspent; ++i) {
    const IntrusivePtr<Unit> unit = client.GetTeamUnit(i);
    unspent = unit && HasUnspentPoints(*unit, player.level);
  }
  LobbyAttentionMarker& marker = screen_.GetAttentionMarker();
  const IntrusivePtr<GUIComponent> skills = screen_.GetComponent("skillsbtn");
  // Clearing also covers a missing skills button, which would leave the marker nothing to point
  // at.
  if (!unspent || !skills) {
    marker.Clear();
    return;
  }
  marker.tab = kLobbyTabUnits;
  // Place and size are copied from the button now, so the marker does not follow a later move
  // until the next refresh. Its time restarts from 0 on each such refresh.
  marker.position = skills->GetWorldPosition();
  marker.size = Vector2i(skills->GetWidth(), skills->GetHeight());
  marker.time = 0;
}

}  // namespace qlx
