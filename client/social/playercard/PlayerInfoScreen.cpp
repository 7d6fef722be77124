/*
 * Shows a player's card as a screen and sends the commands its buttons stand for. The constructor
 * loads the layout and binds static click handlers; SetPlayer then stores the card, lets
 * PlayerCardView::Compute decide the contents and puts them on the components through Apply,
 * FillFaces and SelectSheet. Many buttons work in two steps: an On handler opens a popup, and the
 * matching Send callback finds the open card again and sends a chat line. What a callback must
 * know about the click waits in static fields between the steps.
 */
#include "client/social/playercard/PlayerInfoScreen.h"

#include <set>
#include <utility>

#include "client/items/UnitFacePicture.h"
#include "client/items/perks/UnitPercScreen.h"
#include "client/net/GameClient.h"
#include "client/net/WebSites.h"
#include "client/net/chat/ChatRequests.h"
#include "client/net/chat/IsValidNick.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "client/net/requests/TradeRequests.h"
#include "client/social/clan/ClanInfoWaitScreen.h"
#include "client/social/playercard/PlayerCardCommands.h"
#include "client/social/playercard/PlayerCardView.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/RunProgram.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/GameContainer.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "game/model/ServerTime.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx {

// Static, so a card opened later starts on the sheet chosen last.
int32_t PlayerInfoScreen::selectedSheet = 0;
// The tag of the clicked button, kept here because the yes callback receives only the popup.
int32_t PlayerInfoScreen::pendingRequest = 0;
// The unit index from the rename click, held the same way for SendRenameUnit.
int32_t PlayerInfoScreen::pendingRenameUnit = 0;

namespace {

constexpr uint16_t kCardViewerAdmin = 0x0080;
constexpr uint16_t kCardStatsVisibleFlag = 0x0010;
constexpr uint16_t kCardAwardsHiddenFlag = 0x0100;
constexpr uint16_t kCardDeserterFlag = 0x0004;
constexpr uint16_t kCardMaleFlag = 0x8000;
constexpr int32_t kCardFriendList = 1;
constexpr int32_t kCardIgnoreList = 2;
constexpr int8_t kCardWarState = 1;
constexpr int32_t kCardInfoLimitAbility = 10;
// Equals the two rows of nine that CardAwards can return; a smaller number here would drop the
// last icons.
constexpr int32_t kCardAwardCount = 18;
constexpr int32_t kCardAwardSide = 24;
constexpr int32_t kCardLabelKind = 2;
constexpr float kCardAwardDepth = -2.0f;
// Where a unit figure's feet stand in its face panel (160 high): at its foot, just above the name (at 100).
constexpr float kCardFigureFeetY = 78.0f;

// Without a signed-in player the flags are 0, so each administrator test fails.
uint16_t CardViewerFlags() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  return player ? player->flags : 0;
}

void OpenCardPopup(int32_t kind, const std::u16string& text, GUIScreen::ClosedCallback onYes) {
  auto popup = MakeIntrusive<PopupScreen>(kind);
  popup->SetMessage(text, 1, 0);
  popup->SetYesCallback(onYes);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

void OpenCardInput(const std::u16string& text, const std::u16string& value, std::optional<int32_t> limit,
                   GUIScreen::ClosedCallback onYes) {
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindInput);
  popup->SetMessage(text, 1, 0);
  popup->SetYesCaption(Localize(u"$hierarchy.ok"));
  popup->SetNoCaption(Localize(u"$hierarchy.cancel"));
  popup->SetYesCallback(onYes);
  if (limit && popup->GetEditBox()) popup->GetEditBox()->SetMaxLength(*limit);
  // The start text is cut to the same limit as the box. A negative limit cast to size_t would be
  // huge and cut nothing, hence the 0.
  popup->SetEditText(limit ? value.substr(0, static_cast<size_t>(std::max(*limit, 0))) : value);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

// Sends a card line to the location channel with the flood check; false when refused or none.
bool SayCardLine(const std::optional<std::u16string>& line) {
  if (!line) return false;
  bool blocked = false;
  return SendSay("", *line, blocked, true);
}

std::u16string CardPopupResult(const IntrusivePtr<GUIScreen>& popup) {
  const auto* asked = dynamic_cast<const PopupScreen*>(popup.get());
  return asked ? asked->GetResult() : std::u16string();
}

UnitOutfit::LayerIds CardFaceLayers(const Unit& unit) {
  UnitOutfit::LayerIds layers{};
  for (size_t layer = 0; layer < layers.size(); ++layer)
    layers[layer] = unit.outfit.GetVisibleElement(static_cast<int32_t>(layer));
  return layers;
}

// The unit panels repeat their child names, so "unitpanel2/unitname" is searched inside unitpanel2
// rather than in the whole screen.
IntrusivePtr<GUIComponent> CardPartComponent(const GUIScreen& screen, const std::string& name) {
  const size_t slash = name.find('/');
  if (slash == std::string::npos) return screen.GetComponent(name);
  const IntrusivePtr<GUIComponent> panel = screen.GetComponent(name.substr(0, slash));
  return panel ? panel->FindComponent(name.substr(slash + 1), true) : nullptr;
}

}  // namespace

PlayerInfoScreen::PlayerInfoScreen(const std::string& layout) {
  SetName(kName);
  // A failed load leaves the object without its components or handlers. SetPlayer and the handlers
  // check IsLoaded for that, and Update closes the card.
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "PlayerInfoScreen::PlayerInfoScreen: cannot load " << layout;
    return;
  }
  SetName(kName);
  // Read once for cleaning typed text; the administrator buttons ask CardViewerFlags again at each
  // click.
  isAdmin_ = (CardViewerFlags() & kCardViewerAdmin) != 0;
  // A missing component is logged and leaves its field null, so later uses of a field need a null
  // test. A null handler marks a component that takes no click.
  const auto find = [this](IntrusivePtr<GUIComponent>& field, const char* name,
                           GUIComponent::Handler handler) {
    field = GetComponent(name);
    if (!field) {
      LogLine(LogLevel::Warning) << "PlayerInfoScreen::PlayerInfoScreen: no component " << name;
      return;
    }
    if (handler) field->SetHandler(kEventClick, handler);
  };
  find(adminpanel_, "adminpanel", nullptr);
  if (adminpanel_) adminpanel_->SetVisible(false);
  find(skillbtn_, "skillbtn", &PlayerInfoScreen::OnSkillButton);
  find(accountinfobtn_, "accountinfobtn", &PlayerInfoScreen::OnAccountInfoButton);
  find(tracebtn_, "tracebtn", &PlayerInfoScreen::OnAdminCommand);
  find(watchbtn_, "watchbtn", &PlayerInfoScreen::OnAdminCommand);
  find(expfarmbtn_, "expfarmbtn", &PlayerInfoScreen::OnAdminCommand);
  find(paydisablebtn_, "paydisablebtn", &PlayerInfoScreen::OnAdminCommand);
  find(awardroot_, "awardroot", nullptr);
  find(attackbtn_, "attackbtn", &PlayerInfoScreen::OnAttackButton);
  find(saybtn_, "saybtn", &PlayerInfoScreen::OnSayButton);
  if (saybtn_) saybtn_->SetVisible(true);
  // One handler serves all six and tells them apart by tag, which Compute supplies at each fill.
  // They stay hidden until then, as a click without a proper tag could ask for the wrong request.
  for (auto [field, name] : {std::pair{&friendbtn_, "friendbtn"},
                             {&ignorebtn_, "ignorebtn"},
                             {&givemoneybtn_, "givemoneybtn"},
                             {&tradebtn_, "tradebtn"},
                             {&clanbtn_, "clanbtn"},
                             {&clanleaderbtn_, "clanleaderbtn"}}) {
    find(*field, name, &PlayerInfoScreen::OnRequestButton);
    if (*field) (*field)->SetVisible(false);
  }
  if (givemoneybtn_) givemoneybtn_->SetTag(8);
  if (tradebtn_) tradebtn_->SetTag(PlayerCardCommands::kTradeTag);
  find(pages_[0], "page1", nullptr);
  find(pages_[1], "page2", nullptr);
  // These two must carry the tags 0 and 1, as OnSheetButton takes the tag as the page index.
  find(sheets_[0], "sheet1", &PlayerInfoScreen::OnSheetButton);
  find(sheets_[1], "sheet2", &PlayerInfoScreen::OnSheetButton);
  find(unhidestatsbtn_, "unhidestatsbtn", &PlayerInfoScreen::OnStatsVisibleButton);
  find(unhideawardbtn_, "unhideawardbtn", &PlayerInfoScreen::OnAwardsVisibleButton);
  find(dropquitstatbtn_, "dropquitstatbtn", &PlayerInfoScreen::OnDropQuitStatButton);
  find(infoeditbtn_, "infoeditbtn", &PlayerInfoScreen::OnInfoEditButton);
  SetHandler("okbutton", kEventClick, &CloseOwnerScreen);
  SetHandler("claninfobtn", kEventClick, &PlayerInfoScreen::OnClanInfoButton);
  for (int32_t i = 1; i <= 3; ++i) {
    const IntrusivePtr<GUIComponent> panel = GetComponent("unitpanel" + std::to_string(i));
    // The loop number only finds the button; its own tag later picks the unit, so the tags have to
    // run from 0 to 2 in panel order.
    const IntrusivePtr<GUIComponent> rename = panel ? panel->FindComponent("renamebtn", true) : nullptr;
    if (rename) rename->SetHandler(kEventClick, &PlayerInfoScreen::OnRenameUnitButton);
  }
}

PlayerInfoScreen::~PlayerInfoScreen() = default;

// The closing waits for Update because in the constructor the card is not on the stack yet, and an
// IntrusivePtr made from this there could drop the count to zero and destroy it. closeLogged_
// limits this to one warning and one PopScreen.
void PlayerInfoScreen::Update() {
  GUIScreen::Update();
  if (IsLoaded() || closeLogged_) return;
  closeLogged_ = true;
  LogLine(LogLevel::Warning) << "PlayerInfoScreen::Update: no layout, the card closes";
  GUIManager::Instance().PopScreen(IntrusivePtr<Screen>(this));
}

void PlayerInfoScreen::ResetStateForTest() {
  selectedSheet = 0;
  pendingRequest = 0;
  pendingRenameUnit = 0;
}

// Stores the card and redraws all of it. The attack item goes into card_ before Compute runs,
// because Compute reads it to choose a hint. The Send methods call this again after a local
// change, so it has to stand repeated calls on the same screen.
void PlayerInfoScreen::SetPlayer(const PlayerCardData& card) {
  if (!IsLoaded()) return;
  card_ = card;
  if (!card_.player) {
    LogLine(LogLevel::Warning) << "PlayerInfoScreen::SetPlayer: the card has no player";
    return;
  }
  GameClient& client = GameClient::Instance();
  const int64_t now = ServerNow();
  if (card_.player->times[4] > now) card_.player->AddFlags(kCardDeserterFlag);
  std::array<IntrusivePtr<GameContainer>, 3> containers;
  for (int32_t i = 0; i < 3; ++i) containers[static_cast<size_t>(i)] = client.GetUnitContainer(i);
  card_.attackItem = FindPlayerCardAttackItem(containers, card_.player->nick);

  PlayerCardViewer viewer;
  viewer.player = client.GetPlayer().get();
  viewer.accountFlags = client.GetAccount().flags;
  viewer.overloadedUnit = client.FindOverloadedUnit();
  viewer.lobbyOpen = GUIManager::Instance().FindScreen("LocationScreen") != nullptr;
  PlayerCardLists lists;
  lists.isFriend = client.IsInPlayerList(kCardFriendList, card_.player->nick);
  lists.isIgnored = client.IsInPlayerList(kCardIgnoreList, card_.player->nick);
  const PlayerCardView view = PlayerCardView::Compute(viewer, card_, lists, now, LocationManager::Instance(),
                                                      client.GetClanTags().get());
  // Keeps the adjusted status, so a refill from card_ starts with offline for an invisible player
  // whom the viewer does not outrank.
  card_.locationStatus = view.locationStatus;
  Apply(view);
  FillFaces();
  SelectSheet(selectedSheet);
}

// Sets only the properties that hold a value; a part whose component the layout lacks is skipped.
// The award icons are thrown away and built anew on each call, as they would pile up otherwise.
void PlayerInfoScreen::Apply(const PlayerCardView& view) {
  for (const auto& [name, part] : view.parts) {
    const IntrusivePtr<GUIComponent> component = CardPartComponent(*this, name);
    if (!component) continue;
    if (part.visible) component->SetVisible(*part.visible);
    if (part.enabled) component->SetEnabled(*part.enabled);
    if (part.tag) component->SetTag(*part.tag);
    if (part.hint) component->SetHintText(*part.hint);
    if (part.caption) component->SetCaptionText(*part.caption);
    if (part.plusVisible)
      if (const IntrusivePtr<GUIComponent> plus = component->FindComponent("+", false))
        plus->SetVisible(*part.plusVisible);
    if (part.minusVisible)
      if (const IntrusivePtr<GUIComponent> minus = component->FindComponent("-", false))
        minus->SetVisible(*part.minusVisible);
  }
  if (!awardroot_) return;
  awardroot_->RemoveAllChildren();
  if (awardroot_->GetNode()) awardroot_->GetNode()->SetAlpha(view.awardAlpha);
  for (int32_t i = 0; i < kCardAwardCount; ++i) {
    auto award = MakeIntrusive<GUIComponent>(awardroot_.get(), nullptr, kCardLabelKind);
    award->SetName("award" + std::to_string(i));
    award->SetCursor(0);
    award->SetWidth(kCardAwardSide);
    award->SetHeight(kCardAwardSide);
    award->SetVisible(false);
    if (static_cast<size_t>(i) >= view.awards.size()) continue;
    const PlayerCardAward& shown = view.awards[static_cast<size_t>(i)];
    award->SetCaptionText(shown.caption);
    award->SetHintText(shown.hint);
    award->SetPosition(shown.x, shown.y, kCardAwardDepth);
    award->SetVisible(true);
  }
}

// Puts a figure into each unit panel. The previous one is removed before the unit is tested, so a
// slot that has become empty does not keep an old figure.
void PlayerInfoScreen::FillFaces() {
  const uint8_t faceKind = (card_.player->flags & kCardMaleFlag) != 0 ? 1 : 0;
  for (size_t i = 0; i < card_.units.size(); ++i) {
    const IntrusivePtr<GUIComponent> panel = GetComponent("unitpanel" + std::to_string(i + 1));
    const IntrusivePtr<GUIComponent> face = panel ? panel->FindComponent("unitface", true) : nullptr;
    if (!face || !face->GetNode()) continue;
    face->GetNode()->RemoveAllChildren();
    const IntrusivePtr<Unit>& unit = card_.units[i];
    if (!unit) continue;
    // The figure stands on its name's line.
    auto output = MakeIntrusive<SceneNode>();
    output->SetPositionXYZ(0.0f, kCardFigureFeetY, -1.0f);
    face->GetNode()->AddChild(output);
    output->SetLayer(face->GetNode()->GetLayer() + 1, true);
    const UnitOutfit::LayerIds layers = CardFaceLayers(*unit);
    // A unit that is not dressed, or for which the registry returns nothing, falls to the neutral
    // figure below.
    const IntrusivePtr<UnitFaceComposer> composer =
        IsUnitFaceDressed(layers) ? UnitFaceComposerRegistry::Get().Create(layers, faceKind) : nullptr;
    if (!composer) {
      AddNeutralUnitFigure(output);
      continue;
    }
    composer->SetOutputNode(output);
    // units and unitSummaries have to stay in step, as the same index is used for both.
    composer->SetFace(card_.unitSummaries[i]);
    composer->Update(1);
  }
}

// Disables the button of the open sheet, so it cannot be chosen twice, and shows its page. index
// must be 0 or 1; any other value hides both pages.
void PlayerInfoScreen::SelectSheet(int32_t index) {
  selectedSheet = index;
  for (int32_t k = 0; k < 2; ++k) {
    if (const IntrusivePtr<GUIComponent>& sheet = sheets_[static_cast<size_t>(k)])
      sheet->SetEnabled(k != index);
    if (const IntrusivePtr<GUIComponent>& page = pages_[static_cast<size_t>(k)]) page->SetVisible(k == index);
  }
}

void PlayerInfoScreen::OpenPerkScreen(const PlayerCardData& card) { UnitPercScreen::OpenForeign(card); }

// Handlers are static, so the card comes from the sender's screen. A result other than null
// promises a loaded card with a player, which the handlers rely on when they read card_.player.
PlayerInfoScreen* PlayerInfoScreen::OwnerOf(const IntrusivePtr<GUIComponent>& sender) {
  auto* card = sender ? dynamic_cast<PlayerInfoScreen*>(sender->GetScreen()) : nullptr;
  return card && card->IsLoaded() && card->card_.player ? card : nullptr;
}

// The callbacks use this because the card may have been closed or replaced while the popup was
// open. The returned pointer holds a reference, so the card outlives its own Close call.
IntrusivePtr<PlayerInfoScreen> PlayerInfoScreen::FindOpenCard() {
  IntrusivePtr<PlayerInfoScreen> card(
      dynamic_cast<PlayerInfoScreen*>(GUIManager::Instance().FindScreen(kName).get()));
  return card && card->IsLoaded() && card->card_.player ? card : nullptr;
}

// Works without a player, unlike the handlers that go through OwnerOf, since switching pages reads
// no player data.
void PlayerInfoScreen::OnSheetButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  auto* card = sender ? dynamic_cast<PlayerInfoScreen*>(sender->GetScreen()) : nullptr;
  if (card && card->IsLoaded()) card->SelectSheet(static_cast<int32_t>(sender->GetTag()));
}

// The tag is stored before the popup opens, as SendRequest reads it after the yes. A trade is sent
// at once without a question; a negative tag or one without a question key ends here with the card
// left open.
void PlayerInfoScreen::OnRequestButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card) return;
  pendingRequest = static_cast<int32_t>(sender->GetTag());
  if (pendingRequest < 0) return;
  const std::string& nick = card->card_.player->nick;
  if (pendingRequest == PlayerCardCommands::kTradeTag) {
    SendTradeInvite(nick);
    card->Close(nullptr);
    return;
  }
  bool atWar = false;
  if (const IntrusivePtr<ClanDiplomacyTagBlock>& diplomacy = GameClient::Instance().GetClanDiplomacy()) {
    std::set<int64_t> enemies;
    // One entry in the war state is enough; AskText uses the answer for the leave question alone.
    diplomacy->CollectByState(kCardWarState, enemies);
    atWar = !enemies.empty();
  }
  const std::u16string text = PlayerCardCommands::AskText(pendingRequest, nick, atWar);
  if (text.empty()) return;
  OpenCardPopup(PopupScreen::kKindConfirm, text, &PlayerInfoScreen::SendRequest);
}

void PlayerInfoScreen::SendRequest(const IntrusivePtr<GUIScreen>&) {
  const IntrusivePtr<PlayerInfoScreen> card = FindOpenCard();
  if (!card) return;
  const IntrusivePtr<Player>& viewer = GameClient::Instance().GetPlayer();
  const Player& shown = *card->card_.player;
  // Whether the line was sent is not looked at, so the card closes in either case. With nobody
  // signed in the viewer's clan number is 0.
  SayCardLine(PlayerCardCommands::RequestLine(pendingRequest, shown.nick,
                                              viewer ? viewer->clanId : int16_t{0}, shown.clanId));
  card->Close(nullptr);
}

void PlayerInfoScreen::OnAttackButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card) return;
  const IntrusivePtr<Player>& viewer = GameClient::Instance().GetPlayer();
  const char16_t* key = u"$hierarchy.attack.attackpopup2";
  if (card->card_.attackItem) {
    key = u"$hierarchy.attack.attackpopup3";
  } else if (viewer && viewer->attackValue1 > 0) {
    key = u"$hierarchy.attack.attackpopup1";
  }
  OpenCardPopup(PopupScreen::kKindConfirm, FormatText(Localize(key), {WidenString(card->card_.player->nick)}),
                &PlayerInfoScreen::SendAttack);
}

void PlayerInfoScreen::SendAttack(const IntrusivePtr<GUIScreen>&) {
  const IntrusivePtr<PlayerInfoScreen> card = FindOpenCard();
  if (!card) return;
  const int64_t item = card->card_.attackItem ? card->card_.attackItem->id : 0;
  SayCardLine(TextCommands::Attack(card->card_.player->nick, item));
  card->Close(nullptr);
}

// Opens a chat channel named after the shown player, or brings up the one that exists so that no
// second is made. Without chat tabs or with a refused nick nothing happens and the card stays
// open.
void PlayerInfoScreen::OnSayButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card) return;
  MessageManager& chat = GameClient::Instance().GetMessageManager();
  if (!chat.GetTabs()) return;
  const std::string& nick = card->card_.player->nick;
  if (!IsValidNick(nick)) return;
  if (const IntrusivePtr<MsgChannelData> channel = chat.FindChannel(nick)) {
    channel->UpdateTab(true);
  } else {
    chat.CreateChannel(nick, true, true);
  }
  card->Close(nullptr);
}

void PlayerInfoScreen::OnClanInfoButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card) return;
  // The card closes at once: the wait sign stands in its place until the clan screen opens.
  if (RequestClanInfo(static_cast<uint16_t>(card->card_.player->clanId)))
    GUIManager::Instance().PushScreen(MakeIntrusive<ClanInfoWaitScreen>(), 0, true);
  card->Close(nullptr);
}

void PlayerInfoScreen::OnStatsVisibleButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card) return;
  const bool visible = (card->card_.player->flags & kCardStatsVisibleFlag) != 0;
  OpenCardPopup(
      PopupScreen::kKindConfirm,
      Localize(visible ? u"$hierarchy.Stat.statvisible_off_ask" : u"$hierarchy.Stat.statvisible_on_ask"),
      &PlayerInfoScreen::SendStatsVisible);
}

void PlayerInfoScreen::SendStatsVisible(const IntrusivePtr<GUIScreen>&) {
  const IntrusivePtr<PlayerInfoScreen> card = FindOpenCard();
  if (!card) return;
  Player& shown = *card->card_.player;
  const bool visible = (shown.flags & kCardStatsVisibleFlag) != 0;
  // The record changes only once the line has gone out, so a refused line leaves the card as it
  // was. After that the card shows the new state without waiting for a reply.
  if (!SayCardLine(TextCommands::StatsVisible(!visible))) return;
  if (visible) {
    shown.ClearFlags(kCardStatsVisibleFlag);
  } else {
    shown.AddFlags(kCardStatsVisibleFlag);
  }
  // SetPlayer assigns its argument to card_, so it gets a copy rather than card_ itself.
  card->SetPlayer(PlayerCardData(card->card_));
}

void PlayerInfoScreen::OnAwardsVisibleButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card) return;
  const bool hidden = (card->card_.player->flags & kCardAwardsHiddenFlag) != 0;
  OpenCardPopup(
      PopupScreen::kKindConfirm,
      Localize(hidden ? u"$hierarchy.Stat.awardvisible_on_ask" : u"$hierarchy.Stat.awardvisible_off_ask"),
      &PlayerInfoScreen::SendAwardsVisible);
}

void PlayerInfoScreen::SendAwardsVisible(const IntrusivePtr<GUIScreen>&) {
  const IntrusivePtr<PlayerInfoScreen> card = FindOpenCard();
  if (!card) return;
  Player& shown = *card->card_.player;
  const bool hidden = (shown.flags & kCardAwardsHiddenFlag) != 0;
  // Hidden awards are to become visible, so the flag is passed as it stands, where the statistics
  // need the negation of theirs.
  if (!SayCardLine(TextCommands::AwardsVisible(hidden))) return;
  if (hidden) {
    shown.ClearFlags(kCardAwardsHiddenFlag);
  } else {
    shown.AddFlags(kCardAwardsHiddenFlag);
  }
  card->SetPlayer(PlayerCardData(card->card_));
}

void PlayerInfoScreen::OnDropQuitStatButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card) return;
  OpenCardPopup(
      PopupScreen::kKindConfirm,
      FormatText(Localize(u"$hierarchy.msg.dropquitstat_ask"), {WidenString(card->card_.player->nick)}),
      &PlayerInfoScreen::SendDropQuitStat);
}

// The record is not changed here; the card closes, so the old quit count is not left on view.
void PlayerInfoScreen::SendDropQuitStat(const IntrusivePtr<GUIScreen>&) {
  const IntrusivePtr<PlayerInfoScreen> card = FindOpenCard();
  if (!card) return;
  SayCardLine(TextCommands::DropQuitStat(card->card_.player->nick));
  card->Close(nullptr);
}

void PlayerInfoScreen::OnInfoEditButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card) return;
  const Player& shown = *card->card_.player;
  // The limit comes from the shown player's ability, also when a moderator edits the text, and
  // appears in the prompt as well.
  const int32_t limit = shown.abilities.GetValue(kCardInfoLimitAbility);
  OpenCardInput(FormatText(Localize(u"$hierarchy.Stat.infomsgbox"), {limit}), shown.statusText, limit,
                &PlayerInfoScreen::SendInfoMessage);
}

// Nothing is sent when the text is abusive; a notice opens and the card stays. Otherwise the
// cleaned text is sent and, once it has gone out, stored in the record, so the card shows what was
// sent and not what was typed.
void PlayerInfoScreen::SendInfoMessage(const IntrusivePtr<GUIScreen>& popup) {
  const IntrusivePtr<PlayerInfoScreen> card = FindOpenCard();
  if (!card) return;
  bool abusive = false;
  const std::u16string text =
      PlayerCardCommands::CleanInfoMessage(CardPopupResult(popup), card->isAdmin_, abusive);
  if (abusive) {
    OpenCardPopup(PopupScreen::kKindInfo, Localize(u"$hierarchy.msg.antibrutal"), nullptr);
    return;
  }
  Player& shown = *card->card_.player;
  if (!SayCardLine(TextCommands::SetInfoMessage(shown.nick, text))) return;
  shown.SetStatusText(text);
  card->SetPlayer(PlayerCardData(card->card_));
}

void PlayerInfoScreen::OnRenameUnitButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card) return;
  // Clamped before it is used as an index: a tag of 5 picks unit 2.
  pendingRenameUnit = PlayerCardCommands::ClampUnitIndex(static_cast<int32_t>(sender->GetTag()));
  const IntrusivePtr<Unit>& unit = card->card_.units[static_cast<size_t>(pendingRenameUnit)];
  OpenCardInput(Localize(u"$hierarchy.Screen.MakeTeam.unitname"), unit ? WidenString(unit->name) : u"",
                std::nullopt, &PlayerInfoScreen::SendRenameUnit);
}

// Two checks with two notices: CleanUnitName refuses abusive words, IsAcceptedUnitName refuses
// empty names, other characters and names in use. The card stays open after either, so the player
// can try again from the button.
void PlayerInfoScreen::SendRenameUnit(const IntrusivePtr<GUIScreen>& popup) {
  const IntrusivePtr<PlayerInfoScreen> card = FindOpenCard();
  if (!card) return;
  bool abusive = false;
  const std::u16string name =
      PlayerCardCommands::CleanUnitName(CardPopupResult(popup), card->isAdmin_, abusive);
  if (abusive) {
    OpenCardPopup(PopupScreen::kKindInfo, Localize(u"$hierarchy.Screen.MakeTeam.badnameerr"), nullptr);
    return;
  }
  // A missing unit leaves an empty string, which cannot match, as IsAcceptedUnitName refuses an
  // empty name first.
  std::array<std::string, 3> names;
  for (size_t i = 0; i < names.size(); ++i)
    if (card->card_.units[i]) names[i] = card->card_.units[i]->name;
  if (!PlayerCardCommands::IsAcceptedUnitName(name, names)) {
    OpenCardPopup(PopupScreen::kKindInfo, Localize(u"$hierarchy.Screen.MakeTeam.nexterror"), nullptr);
    return;
  }
  SayCardLine(TextCommands::RenameUnit(card->card_.player->nick, pendingRenameUnit, name));
  card->Close(nullptr);
}

void PlayerInfoScreen::OnAdminCommand(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card || (CardViewerFlags() & kCardViewerAdmin) == 0) return;
  // The position is the index AdminLine expects, so the order is fixed: expfarmbtn at 2 sends the
  // DamageInfo line.
  const std::array<const IntrusivePtr<GUIComponent>*, 4> buttons = {
      &card->tracebtn_, &card->watchbtn_, &card->expfarmbtn_, &card->paydisablebtn_};
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Compares the component itself, not its tag. A button the layout lacks is null and cannot
    // match, as OwnerOf has ruled out a null sender.
    if (buttons[i]->get() != sender.get()) continue;
    SayCardLine(PlayerCardCommands::AdminLine(static_cast<int32_t>(i), card->card_.player->nick));
    card->Close(nullptr);
    return;
  }
}

void PlayerInfoScreen::OnSkillButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card || (CardViewerFlags() & kCardViewerAdmin) == 0) return;
  card->OpenPerkScreen(card->card_);
  card->Close(nullptr);
}

void PlayerInfoScreen::OnAccountInfoButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PlayerInfoScreen* card = OwnerOf(sender);
  if (!card || (CardViewerFlags() & kCardViewerAdmin) == 0) return;
  const Player& shown = *card->card_.player;
  const std::optional<std::string> address = PlayerCardCommands::AccountPageAddress(
      WebSites::Instance().adminPlayerInfoPage, shown.nick, shown.addressLog.GetDottedAddress(0));
  // AccountPageAddress returns none unless the page is https or on a loopback host, so nothing
  // else is handed to RunProgram. The card stays open, unlike after the other administrator
  // buttons.
  if (address) RunProgram(*address);
}

}  // namespace qlx
