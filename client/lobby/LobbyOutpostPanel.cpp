/*
 * Shows the outpost of the player's current area: who owns it, which clans have registered, when
 * the battle starts or who is fighting, and what the viewer may do. UpdateBlockpostPanel gathers
 * the client's state into an OutpostContext, BuildOutpostPanel turns it into an OutpostPanelView,
 * and the update then copies that view onto the screen's components. The building step touches no
 * component, so the rules can be followed apart from the widgets. A battleTime other than 0 means
 * a battle is on and selects a different info text.
 */
#include "client/lobby/LobbyOutpostPanel.h"

#include <string>

#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/net/TimeSynchronizer.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/BuildRichText.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/BlockpostSettings.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationArea.h"
#include "game/model/PercProto.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"

namespace qlx {

namespace {

constexpr uint16_t kOutpostAdmin = 0x80;
// One matching bit is enough for the test below. The mask contains the 0x80 bit, so an admin also
// counts as a moderator.
constexpr uint16_t kOutpostModerators = 0xC8;
constexpr int32_t kOutpostAllied = 2;
constexpr int32_t kOutpostRegisterWindow = 900;
constexpr int8_t kOutpostLeaderRole = 7;
constexpr int8_t kOutpostOfficerRole = 1;
constexpr size_t kOutpostTextLimit = 2000;
constexpr size_t kOutpostBattleRows = 5;
// File times count in units of 100 nanoseconds, so one second is ten million of them.
constexpr int64_t kOutpostTicksPerSecond = 10'000'000;
constexpr const char16_t* kOutpostColumn = u"#{^240}#{!0xFFFFFF00}";
constexpr uint32_t kOutpostRowColor = 0xFFFFFF22u;
constexpr uint32_t kOutpostRowShadow = 0xFF000000u;

std::u16string OutpostNumber(int64_t value) { return WidenString(std::to_string(value)); }

IntrusivePtr<ClanTag> OutpostClan(const ClanTagBlock* tags, uint16_t id) {
  return tags != nullptr ? tags->Find(id) : nullptr;
}

// Gives an empty line for a missing side or an index past its end, so sides of unequal size can be
// printed row by row.
std::u16string OutpostNickLine(const PlayerTagBlock* block, size_t index, float width) {
  std::u16string line;
  if (block == nullptr || index >= block->tags.items.size() || !block->tags.items[index]) return line;
  block->tags.items[index]->BuildNickMarkup(line, 0, width, 0, 0);
  return line;
}

size_t OutpostSideSize(const PlayerTagBlock* block) {
  return block != nullptr ? block->tags.items.size() : 0;
}

}  // namespace

// Returns 0 when there is no diplomacy data, no clan or no entry, so callers can read 0 as no
// relation. The lookup takes a signed id: clan 40000 is searched for as -25536, the same 16 bits.
int32_t OutpostRelation(const ClanDiplomacyTagBlock* diplomacy, uint16_t clanId) {
  if (diplomacy == nullptr || clanId == 0) return 0;
  const IntrusivePtr<ClanDiplomacyTag> tag = diplomacy->Find(static_cast<int16_t>(clanId));
  return tag ? tag->state : 0;
}

// The first reason that applies wins, so the order matters: a clan already registered gets reg0
// even during a battle. An empty key means that none of the reasons holds.
std::u16string OutpostRegistrationKey(const BlockpostInfo& outpost, const OutpostContext& context) {
  const OutpostViewer& viewer = context.viewer;
  if (viewer.clanId != 0 && outpost.HasClan(viewer.clanId)) return u"$hierarchy.blockpost.reg0";
  if (outpost.battleTime != 0) return u"$hierarchy.blockpost.reg1";
  // Registration is refused while more than 900 seconds remain: 901 gives reg3, 900 passes.
  if (context.secondsToStart > kOutpostRegisterWindow) return u"$hierarchy.blockpost.reg3";
  if (outpost.ownerClanId != 0 && OutpostRelation(context.diplomacy, outpost.ownerClanId) == kOutpostAllied)
    return u"$hierarchy.blockpost.reg4";
  // The admin flag stands in for the clan role; other viewers need role 7 or 1.
  if ((viewer.flags & kOutpostAdmin) == 0 && viewer.clanRole != kOutpostLeaderRole &&
      viewer.clanRole != kOutpostOfficerRole)
    return u"$hierarchy.blockpost.reg2";
  return {};
}

OutpostPanelView BuildOutpostPanel(const BlockpostInfo& outpost, const OutpostContext& context) {
  const OutpostViewer& viewer = context.viewer;
  const bool moderator = (viewer.flags & kOutpostModerators) != 0;
  const bool battle = outpost.battleTime != 0;
  OutpostPanelView view;
  view.enterGameVisible = moderator;
  view.enterGameEnabled = battle;
  view.registrationKey = OutpostRegistrationKey(outpost, context);
  // An empty key is not enough by itself: a viewer with no clan, or one from the owning clan, can
  // get an empty key and still may not register.
  view.canRegister = viewer.clanId != 0 && static_cast<uint16_t>(viewer.clanId) != outpost.ownerClanId &&
                     view.registrationKey.empty();

  bool anyAllied = false;
  int32_t number = 0;
  for (const int16_t id : outpost.clans) {
    const auto clanId = static_cast<uint16_t>(id);
    const int32_t relation = OutpostRelation(context.diplomacy, clanId);
    // Noted before the tag is looked up, so an allied clan whose tag is unknown still counts
    // although it gets no row.
    if (relation == kOutpostAllied) anyAllied = true;
    const IntrusivePtr<ClanTag> tag = OutpostClan(context.tags, clanId);
    if (!tag) continue;
    const std::u16string icon =
        viewer.clanId != 0 && relation != 0 ? u"#{dip" + OutpostNumber(relation) + u"}" : std::u16string();
    // The number goes up only for clans that get a row: if the second of three has no tag, the
    // others are numbered 1 and 2. A relation of 2 appends the icon markup #{dip2}.
    view.clanRows.push_back(
        {FormatText(u"%d.#{^15}%s#{^175}%s", {++number, tag->GetDisplayName(), icon}, kOutpostTextLimit),
         clanId});
  }

  std::u16string& info = view.info;
  if (context.settings != nullptr && context.settings->bonusId != 0) {
    const IntrusivePtr<PercProto> perk = PrototypeRepository::Instance().FindPerk(
        static_cast<int16_t>(context.settings->bonusId), StatManager::kClanOwner);
    if (perk) {
      info += FormatText(Localize(u"$hierarchy.Screen.Map.topclanbonus"),
                         {perk->GetIconMarkup(false) + perk->GetName(),
                          BuildPerkEffectText(StatManager::kClanOwner, perk->id)},
                         kOutpostTextLimit);
    }
  }
  // Added even when there is no bonus text, so the owner or battle part starts at the same
  // distance below whatever precedes it.
  info += u"\n\n";
  if (const IntrusivePtr<ClanTag> owner =
          outpost.ownerClanId != 0 ? OutpostClan(context.tags, outpost.ownerClanId) : nullptr) {
    info += Localize(u"$hierarchy.blockpost.owner") + kOutpostColumn + owner->GetDisplayName();
    // The count is shown only from 2 up, as in "(x2)".
    if (outpost.ownerCount > 1) info += u" (x" + OutpostNumber(outpost.ownerCount) + u")";
    info += u"\n\n";
  }

  if (!battle) {
    if (context.settings != nullptr) {
      const BlockpostSettings& settings = *context.settings;
      // The remaining seconds were worked out from server time, but are added to the local clock,
      // so the player reads the start in local time. 600 seconds add 6,000,000,000 ticks.
      const int64_t start = context.localNow + context.secondsToStart * kOutpostTicksPerSecond;
      info += Localize(u"$hierarchy.blockpost.time") + kOutpostColumn +
              WidenString(FormatDateTime(static_cast<uint64_t>(start), false, false, 0)) + u"\n";
      info += Localize(u"$hierarchy.blockpost.level") + kOutpostColumn + OutpostNumber(settings.levelMin) +
              u"-" + OutpostNumber(settings.levelMax) + u"\n";
    }
    const auto side0 = static_cast<int64_t>(outpost.registeredNames[0].size());
    const auto side1 = static_cast<int64_t>(outpost.registeredNames[1].size());
    if (side0 != 0 || side1 != 0) {
      info += Localize(u"$hierarchy.blockpost.allies") + kOutpostColumn + OutpostNumber(side0) + u":" +
              OutpostNumber(side1) + u"\n";
    }
    // Without settings the limit is 0, so a viewer of level 1 or higher does not see the helper.
    const int32_t levelMax = context.settings != nullptr ? context.settings->levelMax : 0;
    // The helper is for clan members outside the owning clan who are within the level limit, in
    // the last stretch before the battle. The comparison is strict: at exactly 900 seconds
    // registration is already possible, but the helper is still hidden.
    view.helperVisible = viewer.clanId != 0 && viewer.level <= levelMax && outpost.ownerClanId != 0 &&
                         outpost.ownerClanId != static_cast<uint16_t>(viewer.clanId) &&
                         context.secondsToStart < kOutpostRegisterWindow && (moderator || anyAllied);
    const int32_t side = outpost.FindRegisteredName(viewer.nick);
    for (int32_t i = 0; i < 2; ++i) {
      const auto index = static_cast<size_t>(i);
      // The chosen side's pale green reads on the button's blue.
      view.helpCaptions[index] = (i == side ? std::u16string(u"#{checkbox}#{<-32}#{btn_ok}#{!0xFFB4FFB4} ")
                                            : std::u16string(u"#{checkbox} ")) +
                                 Localize(u"$hierarchy.blockpost.allyhelp" + OutpostNumber(i));
      // The side already chosen gets tag -1 and the other keeps its number: a nick registered for
      // side 1 gives tags 0 and -1.
      view.helpTags[index] = i == side ? -1 : i;
    }
    // Button 0 follows the viewer's relation to the owner, button 1 the relation to any registered
    // clan. Neither depends on helperVisible, which is applied to a separate component.
    view.helpVisible[0] = OutpostRelation(context.diplomacy, outpost.ownerClanId) == kOutpostAllied;
    view.helpVisible[1] = anyAllied;
    // Set only on this path; during a battle the view keeps its default for the flag.
    view.rebuildPlayers = true;
    return view;
  }

  const IntrusivePtr<ClanTag> first = OutpostClan(context.tags, outpost.sideClanIds[0]);
  const IntrusivePtr<ClanTag> second = OutpostClan(context.tags, outpost.sideClanIds[1]);
  // The battle text needs both names. If either tag is unknown, the info ends after the owner
  // line, while the clan rows and the registration state are still returned.
  if (!first || !second) return view;
  info += Localize(u"$hierarchy.blockpost.battle\n") + first->GetDisplayName() + u"#{!}#{^150}" +
          second->GetDisplayName();
  const PlayerTagBlock* sides[2] = {outpost.sidePlayers[0].get(), outpost.sidePlayers[1].get()};
  for (size_t i = 0; i < kOutpostBattleRows; ++i) {
    // Stops once both sides have run out, at five rows at most. Sides of 3 and 1 players give
    // three rows, with a second column in the first row only.
    if (i >= OutpostSideSize(sides[0]) && i >= OutpostSideSize(sides[1])) break;
    info += u"\n#[!0x33008800]" + OutpostNickLine(sides[0], i, 150.0f);
    if (i < OutpostSideSize(sides[1])) info += u"#{!}#{^150}" + OutpostNickLine(sides[1], i, 200.0f);
  }
  return view;
}

void LobbyOutpostPanel::UpdateBlockpostPanel() {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<LocationArea>& area = client.GetCurrentArea();
  const IntrusivePtr<BlockpostInfo> outpost = client.GetBlockpost();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  if (!area || !outpost || !player || !screen_.IsLoaded()) return;
  // The held outpost belongs to another area, so it is dropped and the components stay as they
  // are; drawing it would show the wrong outpost here.
  if (outpost->areaId != area->id) {
    client.SetBlockpost(nullptr);
    return;
  }
  OutpostContext context;
  // The outpost's own settings take precedence over the area's. This local pointer must live as
  // long as the context, which holds only the raw pointer.
  const IntrusivePtr<BlockpostSettings> settings = outpost->settings ? outpost->settings : area->blockpost;
  context.settings = settings.get();
  context.tags = client.GetClanTags().get();
  context.diplomacy = client.GetClanDiplomacy().get();
  // The values are matched by position, so their order has to follow the fields of OutpostViewer.
  context.viewer = {player->clanId, player->clanRole, player->level, player->flags, player->nick};
  context.localNow = static_cast<int64_t>(GetFileTimeNow(true));
  const IntrusivePtr<TimeSynchronizer>& clock = client.GetTimeSynchronizer();
  // Without a synchronizer the local time stands in for the server's. Without settings there is no
  // start to measure, and secondsToStart keeps its default.
  if (settings)
    context.secondsToStart =
        settings->SecondsUntilStart(clock ? clock->ServerTimeAt(context.localNow) : context.localNow);
  const OutpostPanelView view = BuildOutpostPanel(*outpost, context);

  // Each component is looked up by name and skipped when the screen has none, so a layout may
  // leave some of them out.
  if (const IntrusivePtr<GUIComponent> enter = screen_.GetComponent("bp_entergamebtn")) {
    enter->SetVisible(view.enterGameVisible);
    enter->SetEnabled(view.enterGameEnabled);
  }
  if (const IntrusivePtr<GUIComponent> join = screen_.GetComponent("bp_joinbtn"))
    join->SetVisible(view.canRegister);
  // The error line shows exactly when the join button is hidden. Its caption is empty when
  // registration is barred without a key, which also avoids localising an empty string.
  if (const IntrusivePtr<GUIComponent> error = screen_.GetComponent("bp_joinerr")) {
    error->SetVisible(!view.canRegister);
    error->SetCaptionText(view.registrationKey.empty() ? std::u16string() : Localize(view.registrationKey));
  }
  // The rows are rebuilt from scratch on every update, inside one BeginUpdate and EndUpdate pair.
  if (const IntrusivePtr<GUIGrid>& grid = screen_.GetOutpostClanGrid()) {
    grid->BeginUpdate();
    grid->Clear();
    for (const OutpostClanRow& row : view.clanRows) {
      auto node = MakeIntrusive<SceneNode>();
      auto text = MakeIntrusive<SceneNode>();
      BuildRichText(row.text, text, 0, kOutpostRowColor, -1, kOutpostRowShadow);
      text->SetPositionXYZ(-85.0f, -8.0f, -0.2f);
      node->AddChild(text);
      // The row's value is the clan id, so a selected row leads back to its clan without parsing
      // the text.
      auto item = MakeIntrusive<GUIGridItem>(node, std::u16string(), row.clanId);
      item->SetText(row.text);
      grid->AddItem(item);
    }
    grid->EndUpdate();
  }
  if (const IntrusivePtr<GUIComponent> info = screen_.GetComponent("bp_info"))
    info->SetCaptionText(view.info);
  if (const IntrusivePtr<GUIComponent> helper = screen_.GetComponent("bp_helper"))
    helper->SetVisible(view.helperVisible);
  for (size_t i = 0; i < view.helpCaptions.size(); ++i) {
    const IntrusivePtr<GUIComponent> button = screen_.GetComponent("bp_helpteam" + std::to_string(i));
    // Captions, tags and visibility of the help buttons are worked out only before a battle, so
    // during one the buttons are left untouched.
    if (!button || outpost->battleTime != 0) continue;
    button->SetCaptionText(view.helpCaptions[i]);
    button->SetTag(view.helpTags[i]);
    button->SetVisible(view.helpVisible[i]);
  }
  // Done last, and only when the view asks for it, since it rebuilds a separate list of the
  // screen.
  if (view.rebuildPlayers) screen_.BuildPlayerList(0);
}

}  // namespace qlx
