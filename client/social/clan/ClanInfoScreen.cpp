/*
 * Shows one clan on tabbed pages, with its members, awards, bonuses and diplomacy, and sends the
 * viewer's clan commands as chat lines. The constructor builds the widgets once; SetClanData then
 * stores the received records, works out the viewer's rights and refills everything from them.
 * Selecting a row refreshes the buttons that act on it. A button press stores a pending action in
 * file-level state and opens a popup, whose confirmation finds the open screen by name and sends
 * the command. That state outlives a screen, so it must be set before the popup opens.
 */
#include "client/social/clan/ClanInfoScreen.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "client/items/AwardArrangeScreen.h"
#include "client/net/GameClient.h"
#include "client/net/chat/ChatRequests.h"
#include "client/net/chat/IsValidNick.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "client/social/clan/ClanCommandText.h"
#include "client/social/clan/ClanRules.h"
#include "client/social/clan/ClanTexts.h"
#include "client/social/clan/ClanToolRules.h"
#include "client/social/clan/DiplomacyRules.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/input/CheckKeyPress.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/screen/ShowInfoPopup.h"
#include "engine/gui/text/WrapText.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/ScopedReferenceSize.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/Player.h"
#include "game/model/PlayerOutfit.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/ServerTime.h"

namespace qlx {

namespace {

// The state that outlives the screens.
int32_t pendingClanAction = -1;
int32_t pendingDiplomacyState = -1;
// The clan the diplomacy buttons act on, 0 when there is none. BuildDiplomacyPanel clears it first
// and sets it again once a target with a known tag is found.
int16_t diplomacyTargetClan = 0;
// The clan that the open proposal question names.
int16_t pendingDiplomacyClan = 0;
// Kept between screens, so a newly opened screen starts on the page that was shown last.
int32_t selectedPage = 0;
bool tabLatch = false;

constexpr int32_t kClanTabKey = 15;
constexpr int32_t kClanNickFont = 1;
constexpr int32_t kClanNickMode = 3;
constexpr float kClanNickWidth = 160.0f;
constexpr float kClanMostWidth = 1024.0f;
constexpr float kClanMostHeight = 768.0f;
constexpr float kClanMemberRowHeight = 17.0f;
constexpr float kClanDiplomacyRowHeight = 18.0f;
constexpr uint32_t kClanWhite = 0xFFFFFFFFu;
constexpr uint32_t kClanShadow = 0xFF000000u;
constexpr uint32_t kClanOfflineTint = 0xFF606060u;
// Dark enough that the white names (and the light ones) read on the selected row.
constexpr uint32_t kClanSelectorColor = 0xFF5C6B80u;
constexpr int32_t kClanAdminBit = 0x80;
constexpr float kClanWheelStep = 50.0f;
constexpr float kClanSloganWidth = 500.0f;
constexpr int32_t kClanFaceSize = 90;
constexpr int32_t kClanAwardStripHeight = 40;
constexpr int32_t kClanBonusSlotSide = 30;
constexpr int32_t kClanLabelKind = 2;
constexpr char kClanTabSound[] = "/sound/tabsheet_changed.ogg";
constexpr char16_t kClanDotTexture[] = u"/texture/gui/screen/dot.png";

// Whole rows of a list that fills its panel's height, at least one.
int32_t ClanRowsIn(const GUIComponent& panel, float rowHeight) {
  // The division is cut down, so no half row shows at the bottom: a panel 400 high with rows of 17
  // gives 23.5, thus 23 rows. A panel lower than one row still gets one.
  return std::max(1, static_cast<int32_t>(static_cast<float>(panel.GetHeight()) / rowHeight));
}

// A list's centre in its panel, so that its top is the panel's top.
float ClanListTop(const GUIComponent& panel, const GUIGrid& list) {
  // Positions are centres, with y growing downwards. A list 391 high in a panel 400 high gets (391
  // - 400) / 2 = -4.5; its top is then -4.5 - 195.5 = -200, which is the panel's top.
  return (list.GetHeight() - static_cast<float>(panel.GetHeight())) / 2.0f;
}

// Null for a null sender and for a component whose screen is of another type, so a handler can
// test this one result before it touches the sender.
ClanInfoScreen* ClanScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<ClanInfoScreen*>(sender->GetScreen()) : nullptr;
}

// The signed-in player's values the screen reads; a viewer without rights before the record arrives.
struct ClanViewer {
  uint16_t flags = 0;
  int16_t clanId = 0;
  int8_t role = 0;
  bool silenced = false;
};

ClanViewer CurrentClanViewer() {
  ClanViewer viewer;
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (!player) return viewer;
  viewer.flags = player->flags;
  viewer.clanId = player->clanId;
  viewer.role = player->clanRole;
  // The silence is an end time compared with the server's clock: the viewer counts as silenced
  // while that time still lies ahead.
  viewer.silenced = player->times[1] > ServerNow();
  return viewer;
}

IntrusivePtr<GUIComponent> MakeClanLabel(GUIComponent* parent, const std::string& name) {
  auto component = MakeIntrusive<GUIComponent>(parent, nullptr, kClanLabelKind);
  component->SetName(name);
  return component;
}

// The icon of a "#{name}" markup, or null.
IntrusivePtr<Icon> ClanIconOf(const std::u16string& markup) {
  return IconManager::Instance().FindIcon(WideToUtf8(ClanIconNameOf(markup)));
}

// The display name of a clan the tag cache knows; empty otherwise.
std::u16string KnownClanName(int16_t clanId) {
  const IntrusivePtr<ClanTagBlock>& clans = GameClient::Instance().GetClanTags();
  const IntrusivePtr<ClanTag> tag = clans ? clans->Find(static_cast<uint16_t>(clanId)) : nullptr;
  return tag ? tag->GetDisplayName() : std::u16string();
}

// The callback receives the popup and no other context. Whatever it needs, such as the pending
// action, has to be stored before this call.
void OpenClanPopup(int32_t kind, const std::u16string& message, GUIScreen::ClosedCallback onYes) {
  auto popup = MakeIntrusive<PopupScreen>(kind);
  popup->SetMessage(message, 1, 0);
  popup->SetYesCallback(onYes);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

// The text popup of the slogan and the clan message: the limit in the question and in the edit box.
void OpenClanInputPopup(int32_t limit, const std::u16string& text) {
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindInput);
  popup->SetMessage(FormatText(Localize(u"$hierarchy.Stat.infomsgbox"), {limit}), 1, 0);
  popup->SetYesCaption(Localize(u"$hierarchy.ok"));
  popup->SetNoCaption(Localize(u"$hierarchy.cancel"));
  popup->SetYesCallback(&ClanInfoScreen::SendClanCommand);
  if (popup->GetEditBox()) popup->GetEditBox()->SetMaxLength(limit);
  // The prefilled text is cut to the same limit as the edit box, so an existing slogan of 150
  // characters opens with its first 140.
  popup->SetEditText(text.substr(0, static_cast<size_t>(limit)));
  GUIManager::Instance().PushScreen(popup, 0, true);
}

}  // namespace

void ClanInfoScreen::CoverTheWindow(bool roomAround) {
  // The backdrop, read at the screen's size, dims the whole window around it; without room around the
  // screen it would only lie hidden under it.
  const IntrusivePtr<GUIComponent> backdrop = GetComponent("backdrop");
  if (!backdrop) return;
  backdrop->SetVisible(roomAround);
  KeyframeNode* node = backdrop->GetNode().get();
  if (!roomAround || !node || !node->GetVisualProperties()) return;
  // This is a copy: the node keeps its old size until the whole set is written back. The anchor is
  // half the size, which keeps the backdrop centred; a window of 1600 by 900 gives an anchor of
  // 800 and 450.
  VisualProperties looks = *node->GetVisualProperties();
  looks.width = ReferenceSize::Width();
  looks.height = ReferenceSize::Height();
  looks.boundwidth = looks.width;
  looks.boundheight = looks.height;
  looks.anchorx = looks.width * 0.5f;
  looks.anchory = looks.height * 0.5f;
  node->SetVisualProperties(looks);
}

ClanInfoScreen::ClanInfoScreen(const std::string& layout) {
  SetName(kName);
  // A larger window gets the screen at the size its inside is laid out for, at its centre: the member
  // list, the pages and the bottom buttons keep together instead of drifting apart in an empty panel.
  const Vector2f window = ReferenceSize::Get();
  // Each side is limited on its own: a window of 1920 by 1080 gives a box of 1024 by 768, while
  // one of 800 by 600 keeps its full size and needs no backdrop.
  const Vector2f box(std::min(window.x, kClanMostWidth), std::min(window.y, kClanMostHeight));
  bool loaded = false;
  {
    // The smaller reference size holds for this block alone. CoverTheWindow has to run after the
    // block, because it reads the reference size again and needs that of the whole window.
    const ScopedReferenceSize boxed(box);
    loaded = Load(layout);
  }
  if (loaded) CoverTheWindow(box.x < window.x || box.y < window.y);
  // Without a layout the widget members stay null and no handler is set. Update closes such a
  // screen later, and the methods that fill it return early through IsLoaded.
  if (!loaded) {
    LogLine(LogLevel::Warning) << "ClanInfoScreen::ClanInfoScreen: cannot load " << layout;
    return;
  }
  // The popup callbacks look the open screen up by this name, so it has to hold after loading as
  // well.
  SetName(kName);
  for (int32_t i = 0; i < kClanPageCount; ++i) {
    const std::string number = std::to_string(i + 1);
    IntrusivePtr<GUIComponent>& tab = tabs_[static_cast<size_t>(i)];
    // The layout counts from 1 and the code from 0: \"tab1\" gets tag 0 and belongs to the first
    // entry of pages_. A tab the layout lacks stays null and counts as not visible.
    if ((tab = GetComponent("tab" + number))) {
      tab->SetTag(i);
      tab->SetHandler(kEventClick, &ClanInfoScreen::OnTabClick);
    }
    pages_[static_cast<size_t>(i)] = GetComponent("page" + number);
  }
  faceRoot_ = GetComponent("faceroot");
  toolPanel_ = GetComponent("toolpanel");
  // The number in the button's name is the role it gives. As the tag it becomes the pending action
  // and picks the question to ask, so names, tags and roles must keep the same numbering. The
  // buttons stay hidden until a member is selected.
  for (int32_t i = 0; i < kStatusButtonCount; ++i) {
    IntrusivePtr<GUIComponent> button =
        toolPanel_ ? toolPanel_->FindComponent("statusbtn" + std::to_string(i), true) : nullptr;
    if (!button) continue;
    button->SetTag(i);
    button->SetHandler(kEventClick, &ClanInfoScreen::OnStatusButton);
    button->SetVisible(false);
    statusButtons_[static_cast<size_t>(i)] = button;
  }
  if ((deleteButton_ = GetComponent("clandelbtn"))) {
    deleteButton_->SetVisible(false);
    deleteButton_->SetHandler(kEventClick, &ClanInfoScreen::OnStatusButton);
    // The delete button shares the handler of the status buttons, which tells them apart by the
    // tag alone.
    deleteButton_->SetTag(kDeleteButtonTag);
  }
  if ((ownerButton_ = GetComponent("ownerbutton")))
    ownerButton_->SetHandler(kEventClick, &ClanInfoScreen::OnOwnerButton);
  SetHandler("okbutton", kEventClick, &CloseOwnerScreen);
  if ((infoEditButton_ = GetComponent("infoeditbtn")))
    infoEditButton_->SetHandler(kEventClick, &ClanInfoScreen::OnInfoEditButton);
  if ((messageButton_ = GetComponent("clanmessagebutton")))
    messageButton_->SetHandler(kEventClick, &ClanInfoScreen::OnClanMessageButton);
  SetHandler("awardarrangebtn", kEventClick, &ClanInfoScreen::OnAwardArrangeButton);

  if (const IntrusivePtr<GUIComponent> mates = GetComponent("clanmates")) {
    // One column, with as many whole rows as the panel holds. The items store the member's index
    // in members_, which MemberAtRow uses to get back from a row to a member.
    memberGrid_ = MakeIntrusive<GUIGrid>(*mates, 1, ClanRowsIn(*mates, kClanMemberRowHeight), kClanNickWidth,
                                         kClanMemberRowHeight);
    memberGrid_->SetName("clanmates");
    memberGrid_->SetViewSize(memberGrid_->GetWidth(), memberGrid_->GetHeight());
    memberGrid_->SetPosition(-6.0f, ClanListTop(*mates, *memberGrid_), -1.0f);
    memberGrid_->SetMultiSelect(true);
    // The grid is made in code, not by the layout. Its handlers find their way back through
    // GetScreen, so without this line a click on a row would reach no screen.
    memberGrid_->SetScreen(this);
    memberGrid_->SetColor(0);
    memberGrid_->SetSelectorColor(kClanSelectorColor);
    memberGrid_->SetHandler(kEventDoubleClick, &ClanInfoScreen::OnMemberDoubleClick);
    memberGrid_->SetHandler(kEventChange, &ClanInfoScreen::OnMemberSelected);
    memberGrid_->SetCellSpacing(0, 0);
    memberGrid_->SetItemCursors(0, 0);
  }
  diplomacyPanel_ = GetComponent("diplomacypanel");
  if (const IntrusivePtr<GUIComponent> root = GetComponent("diplomacyroot")) {
    // Built like the member list, but here an item's value is a clan id and not an index. That
    // lets the selection follow a clan when the rows change order.
    diplomacyGrid_ = MakeIntrusive<GUIGrid>(*root, 1, ClanRowsIn(*root, kClanDiplomacyRowHeight), 400.0f,
                                            kClanDiplomacyRowHeight);
    diplomacyGrid_->SetName("diplomacyroot");
    diplomacyGrid_->SetViewSize(diplomacyGrid_->GetWidth(), diplomacyGrid_->GetHeight());
    diplomacyGrid_->SetPosition(-6.0f, ClanListTop(*root, *diplomacyGrid_), -1.0f);
    diplomacyGrid_->SetMultiSelect(true);
    diplomacyGrid_->SetScreen(this);
    diplomacyGrid_->SetColor(0);
    diplomacyGrid_->SetSelectorColor(kClanSelectorColor);
    diplomacyGrid_->SetHandler(kEventDoubleClick, &ClanInfoScreen::OnDiplomacyDoubleClick);
    diplomacyGrid_->SetHandler(kEventChange, &ClanInfoScreen::OnDiplomacySelected);
    diplomacyGrid_->SetCellSpacing(0, 0);
    diplomacyGrid_->SetItemCursors(0, 0);
  }
  for (int32_t i = 0; i < kDiplomacyButtonCount; ++i) {
    IntrusivePtr<GUIComponent>& button = diplomacyButtons_[static_cast<size_t>(i)];
    if ((button = GetComponent("dipbtn" + std::to_string(i)))) {
      button->SetHandler(kEventClick, &ClanInfoScreen::OnDiplomacyButton);
      // The tag is the diplomacy state the button proposes. It is also the button's index in the
      // plan that BuildDiplomacyPanel applies.
      button->SetTag(i);
    }
  }
  awardList_ = FindInPage(0, "awardlistroot");
  slogan_ = FindInPage(0, "slogan");
  bonusRoot_ = FindInPage(1, "bonusroot");
  awardRoot_ = FindInPage(1, "awardroot");
  if (const IntrusivePtr<GUIComponent> frame = GetComponent("awardframe")) {
    // Hidden at first: BuildAwardsPage shows the bar once the awards are measured and found too
    // high for their frame.
    awardScrollBar_ = MakeIntrusive<GUIScrollBar>(*frame, "scrollbar", true, kClanAwardFrameHeight,
                                                  &ClanInfoScreen::OnAwardScroll);
    awardScrollBar_->SetPosition(350.0f, 33.0f, -100.0f);
    awardScrollBar_->SetScreen(this);
    awardScrollBar_->SetStep(40);
    awardScrollBar_->SetVisible(false);
  }
  // Reopens the remembered page. No tab sound plays as long as ClanVisiblePageFrom keeps that
  // page, since the sound needs a change.
  SelectPage(selectedPage);
}

ClanInfoScreen::~ClanInfoScreen() {
  // The bar is reference counted, so another holder could keep it beyond this screen. Clearing the
  // callback cuts its way back into the screen code.
  if (awardScrollBar_) awardScrollBar_->SetCallback(nullptr);
}

void ClanInfoScreen::Update() {
  GUIScreen::Update();
  // A screen whose layout failed is taken off the screen stack here. The flag lets the warning and
  // the pop happen once, even if Update runs again before the screen is gone.
  if (IsLoaded() || closeLogged_) return;
  closeLogged_ = true;
  LogLine(LogLevel::Warning) << "ClanInfoScreen::Update: no layout, the screen closes";
  GUIManager::Instance().PopScreen(IntrusivePtr<Screen>(this));
}

void ClanInfoScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  if (!IsLoaded()) return;
  // The key is polled on every pass with a loaded layout, not just while Ctrl is held, so the
  // latch handed to it stays in step with the key.
  const bool tab = CheckKeyPress(kClanTabKey, tabLatch);
  if (selectedPage == 0 && awardList_ && awardScrollBar_ && awardScrollBar_->IsVisible()) {
    const int32_t wheel = InputManager::Instance().GetMouseWheel();
    if (wheel != 0) {
      const Vector3f at = awardList_->GetPosition();
      // The list moves by 50 for each wheel unit without regard to its ends; a wheel value of -2
      // moves it up by 100. The clamp right after brings it back into range and sets the bar to
      // match.
      awardList_->SetPosition(at.x, at.y + kClanWheelStep * static_cast<float>(wheel), at.z);
      ClampAwardList(true);
    }
  }
  // Ctrl with the key steps one page forward, and with Shift as well one page back. The visibility
  // of the tabs goes along, because SetClanData may have hidden some of them.
  if (tab && Sample().ctrl) {
    ClanTabVisibility visible{};
    for (int32_t i = 0; i < kClanPageCount; ++i) visible[static_cast<size_t>(i)] = IsTabVisible(i);
    SelectPage(StepClanPage(selectedPage, Sample().shift ? -1 : 1, visible));
  }
}

bool ClanInfoScreen::IsTabVisible(int32_t tab) const {
  const IntrusivePtr<GUIComponent>& component = tabs_[static_cast<size_t>(tab)];
  return component && component->IsVisible();
}

IntrusivePtr<GUIComponent> ClanInfoScreen::FindInPage(int32_t page, const std::string& name) const {
  // The page index must lie in 0..kClanPageCount - 1. The search stays within that page, and the
  // warning counts pages from 1 as the layout does.
  const IntrusivePtr<GUIComponent>& root = pages_[static_cast<size_t>(page)];
  IntrusivePtr<GUIComponent> found = root ? root->FindComponent(name, true) : nullptr;
  if (!found) LogLine(LogLevel::Warning) << "ClanInfoScreen: page" << page + 1 << " has no " << name;
  return found;
}

void ClanInfoScreen::SelectPage(int32_t page) {
  ClanTabVisibility visible{};
  for (int32_t i = 0; i < kClanPageCount; ++i) visible[static_cast<size_t>(i)] = IsTabVisible(i);
  // The wanted page is first checked against the visible tabs, so the sound, the stored page and
  // the shown page all follow the result and not the request.
  page = ClanVisiblePageFrom(page, visible);
  if (selectedPage != -1 && selectedPage != page) SoundPlayerRegistry::Get().play(kClanTabSound);
  selectedPage = page;
  for (int32_t i = 0; i < kClanPageCount; ++i) {
    // The tab of the open page is disabled, so it cannot be clicked again, while the other tabs
    // become usable.
    if (const IntrusivePtr<GUIComponent>& tab = tabs_[static_cast<size_t>(i)]) tab->SetEnabled(i != page);
    if (const IntrusivePtr<GUIComponent>& shown = pages_[static_cast<size_t>(i)])
      shown->SetVisible(i == page);
  }
}

void ClanInfoScreen::SetClanData(const IntrusivePtr<ClanData>& clan,
                                 const IntrusivePtr<PlayerTagBlock>& members,
                                 const IntrusivePtr<ClanDiplomacyTagBlock>& diplomacy) {
  if (!IsLoaded()) return;
  clan_ = clan;
  diplomacy_ = diplomacy;
  // The received members are copied into a fresh sorted block. The list, the faces and the first
  // offline index all walk this block, so their indexes agree with each other.
  members_ = MakeIntrusive<PlayerTagSortedBlock>();
  members_->SetSortMode(1);

  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (player && members) {
    // The viewer's own entry in the list updates the signed-in player first. The rights below are
    // read from that player, so doing this later would judge the viewer by the old role or clan.
    if (const IntrusivePtr<PlayerTag> own = members->FindByNick(player->nick)) {
      player->SetFlags(own->flags);
      player->SetClanId(own->clanId);
      player->SetClanRole(own->clanRole);
    }
  }
  const ClanViewer viewer = CurrentClanViewer();
  const int32_t viewerLevel = PlayerModeratorLevel(viewer.flags);
  const int64_t localNow = static_cast<int64_t>(GetFileTimeNow(true));
  // The clan counts as dormant until one member with an outfit was seen recently. A list that is
  // missing or empty therefore leaves it dormant.
  isDormant_ = true;
  if (members) {
    for (const IntrusivePtr<PlayerTag>& member : members->tags.items) {
      if (!member) continue;
      // The offline state is written into the tag itself before sorting. The list, the faces, the
      // message button and the member tools then agree on what this viewer may see.
      if (ClanMemberShownOffline(member->flags, viewerLevel)) {
        member->locationState = PlayerTag::kStateOffline;
        member->away = 0;
      }
      if (member->outfit && ClanMemberSeenRecently(member->outfit->time, localNow)) isDormant_ = false;
      // Null entries were skipped above, so the loops over members_ can use its tags without
      // testing them.
      members_->Update(member);
    }
  }
  const int16_t clanId = clan ? clan->GetId() : 0;
  if (const IntrusivePtr<ClanTagBlock>& tags = GameClient::Instance().GetClanTags(); tags && clan) {
    if (const IntrusivePtr<ClanTag> tag = tags->Find(static_cast<uint16_t>(clanId))) {
      if (const IntrusivePtr<GUIComponent> title = GetComponent("title"))
        title->SetCaptionText(tag->GetDisplayName());
    }
  }
  isAdmin_ = (viewer.flags & kClanAdminBit) != 0;
  viewerRole_ = viewer.role;
  // Clan id 0 stands for no clan, so a viewer without one is not a member of whatever is shown.
  isMember_ = viewer.clanId != 0 && clan && viewer.clanId == clanId;

  FillClanBonuses(bonusRoot_, clan);
  BuildAwardRows(awardRoot_, clan);
  if (const IntrusivePtr<GUIComponent> features = GetComponent("clanfeatures"))
    features->SetCaptionText(BuildClanInfoText(clan, members_, true));
  if (infoEditButton_)
    infoEditButton_->SetVisible(ClanInfoEditAllowed(isAdmin_, isMember_, viewerRole_, viewer.silenced));

  // The old faces leave the scene before the list of them is emptied. BuildMemberList fills both
  // again, and their places are set afterwards, when the size of each group is known.
  if (faceRoot_) faceRoot_->RemoveAllChildren();
  faces_.clear();
  BuildMemberList();
  if (messageButton_) {
    messageButton_->SetEnabled(ClanMessageAllowed(isMember_, viewer.silenced, FirstOfflineMember()));
    // Visibility is decided anew with each data set, so a button that SendClanCommand hid after a
    // sent message can show again.
    messageButton_->SetVisible(ClanMessageButtonShown(clanId, isAdmin_));
  }
  PlaceFaces();
  // A dormant clan keeps its first two pages; the tabs from the third on are hidden.
  for (size_t i = 2; i < tabs_.size(); ++i) {
    if (tabs_[i]) tabs_[i]->SetVisible(!isDormant_);
  }
  BuildAwardsPage();
  BuildDiplomacyPage();
  UpdateMemberTools();
  // This comes last because the tabs may just have been hidden or shown, and the remembered page
  // has to be checked against their new state.
  SelectPage(selectedPage);
}

// An index in sorted order, not a count of offline members: with online, online, offline, offline
// it is 2. There is no value when nobody is offline or the list is empty.
std::optional<int32_t> ClanInfoScreen::FirstOfflineMember() const {
  int32_t index = 0;
  for (const IntrusivePtr<PlayerTag>& member : members_->GetTags()) {
    if (member->locationState == PlayerTag::kStateOffline) return index;
    ++index;
  }
  return std::nullopt;
}

void ClanInfoScreen::BuildMemberList() {
  // Read before the grid is cleared, since clearing drops the rows it refers to. It is a row
  // number, or -1 without a grid.
  const int32_t selected = memberGrid_ ? memberGrid_->GetSelectedIndex() : -1;
  if (memberGrid_) {
    memberGrid_->BeginUpdate();
    memberGrid_->Clear();
  }
  bool separatorMade = false;
  int32_t index = 0;
  // The index counts each member, with or without a face, and is stored in both the grid item and
  // the face. Double clicks on either lead back to the same entry of members_.
  for (const IntrusivePtr<PlayerTag>& member : members_->GetTags()) {
    const bool offline = member->locationState == PlayerTag::kStateOffline;
    std::u16string nickLine;
    member->BuildNickMarkup(nickLine, kClanNickFont, kClanNickWidth, kClanNickMode, kClanNickMode);
    std::u16string hint;
    member->BuildHint(hint);
    if (memberGrid_) {
      auto row = MakeIntrusive<SceneNode>();
      auto text = MakeIntrusive<SceneNode>();
      BuildRichText(nickLine, text, kClanNickFont, kClanWhite, 0, kClanShadow);
      text->SetPositionXYZ(-77.0f, -9.0f, -0.2f);
      row->AddChild(text);
      // The dividing line belongs to the first offline row. With two online members before it, the
      // line sits on row 2. If row 0 is already offline there is no group to divide, and the flag
      // set below keeps later rows from drawing one.
      if (offline && !separatorMade && index > 0) {
        auto separator = MakeIntrusive<SceneNode>();
        VisualProperties look(178.0f, 1.0f, -1.0f, -1.0f);
        look.anchorx = 83.0f;
        look.anchory = 10.0f;
        separator->SetVisualProperties(look);
        separator->SetTextureByName(kClanDotTexture);
        row->AddChild(separator);
      }
      auto item = MakeIntrusive<GUIGridItem>(row, hint, index);
      item->SetText(nickLine);
      memberGrid_->AddItem(item);
    }
    if (offline) separatorMade = true;
    // A member without an outfit has no picture and gets no face, so faces_ can be shorter than
    // the list. That is why a face carries the member's index as its tag.
    if (member->outfit) AddMemberFace(*member, index, nickLine, hint, offline);
    ++index;
  }
  if (memberGrid_) {
    memberGrid_->SetScrollOffset(0);
    memberGrid_->Select(selected);
    memberGrid_->EndUpdate();
  }
}

void ClanInfoScreen::AddMemberFace(const PlayerTag& member, int32_t index, const std::u16string& nickLine,
                                   const std::u16string& hint, bool offline) {
  if (!faceRoot_) return;
  auto container = MakeIntrusive<SceneNode>();
  const uint8_t variant = (member.flags & PlayerTag::kFlagMale) != 0 ? 1 : 0;
  // The picture may be null; the face then consists of the name label alone and still answers a
  // double click. Offline members get a grey tint in place of white.
  if (IntrusivePtr<SceneNode> picture = member.outfit->CreateFacePicture(
          variant, static_cast<int32_t>(offline ? kClanOfflineTint : kClanWhite))) {
    picture->SetPositionXYZ(0.0f, 40.0f, 0.0f);
    container->AddChild(picture);
  }
  auto label = MakeIntrusive<SceneNode>();
  BuildRichText(u"#[!0xAA000000] " + nickLine + u" ", label, kClanNickFont, kClanWhite, 0, kClanShadow);
  label->SetPositionXYZ(0.0f, 48.0f, -5.0f);
  container->AddChild(label);
  label->SetAlignedPosition(Vector2f(0.0f, 48.0f), 0, -1, false);
  container->SetLayer(GetLayer() + 1, true);

  auto face = MakeIntrusive<GUIComponent>(faceRoot_.get(), nullptr, kClanLabelKind);
  // The number is taken before the face is appended, so \"memberface0\" is the first entry of
  // faces_, whichever member it shows.
  face->SetName("memberface" + std::to_string(faces_.size()));
  if (const IntrusivePtr<KeyframeNode>& node = face->GetNode()) node->AddChild(container);
  face->SetHandler(kEventDoubleClick, &ClanInfoScreen::OnMemberWhois);
  face->SetHintText(hint);
  face->SetTag(index);
  face->SetWidth(kClanFaceSize);
  face->SetHeight(kClanFaceSize);
  faces_.push_back(face);
}

void ClanInfoScreen::PlaceFaces() {
  const std::optional<int32_t> firstOffline = FirstOfflineMember();
  // The faces of the members before the first offline one form the first group.
  int32_t first = 0;
  for (const IntrusivePtr<GUIComponent>& face : faces_) {
    // Compares tags, not positions in faces_. If member 1 has no face and member 3 is the first
    // offline one, the tags 0, 2, 3, 4 give a first group of 2 and a second of 2. The tags rise in
    // order, so the loop can stop at the first match.
    if (firstOffline && face->GetTag() >= *firstOffline) break;
    ++first;
  }
  const int32_t count = static_cast<int32_t>(faces_.size());
  for (int32_t i = 0; i < count; ++i) {
    const Vector3f at = ClanMemberFacePosition(i, first, count - first);
    faces_[static_cast<size_t>(i)]->SetPosition(at.x, at.y, at.z);
  }
}

std::u16string ClanInfoScreen::BuildClanInfoText(const IntrusivePtr<ClanData>& clan,
                                                 const IntrusivePtr<PlayerTagSortedBlock>& members,
                                                 bool withStatLines) {
  if (!clan) return {};
  return BuildClanInformation(*clan, members.get(), withStatLines,
                              static_cast<int64_t>(GetFileTimeNow(true)));
}

bool ClanInfoScreen::FillClanBonuses(const IntrusivePtr<GUIComponent>& root,
                                     const IntrusivePtr<ClanData>& clan) {
  if (!root || !clan) return false;
  std::array<IntrusivePtr<GUIComponent>, kClanBonusSlotCount> slots;
  // The slots are looked up by name and made when missing, so a second call reuses them with their
  // counters. All are hidden first; otherwise a bonus from an earlier clan could stay visible.
  for (int32_t i = 0; i < kClanBonusSlotCount; ++i) {
    const std::string name = "icon" + std::to_string(i);
    IntrusivePtr<GUIComponent> slot = root->FindComponent(name, true);
    if (!slot) {
      slot = MakeClanLabel(root.get(), name);
      slot->SetWidth(kClanBonusSlotSide);
      slot->SetHeight(kClanBonusSlotSide);
      slot->SetCursor(0);
      const IntrusivePtr<GUIComponent> counter = MakeClanLabel(slot.get(), "counter");
      counter->SetCaptionColor(kClanWhite, false);
      counter->SetCaptionShadow(0, kClanShadow, false);
      counter->SetWidth(0);
      // Centred below the icon: on the icon's light picture the counter would not read.
      CaptionStyle style = counter->GetCaptionStyle();
      style.horizontalAlign = 0;
      counter->SetCaptionStyle(style);
      counter->SetPosition(0.0f, 24.0f, -1.0f);
    }
    slot->SetVisible(false);
    slots[static_cast<size_t>(i)] = slot;
  }
  std::vector<int32_t> filled;
  for (int32_t feature = 0; feature < kClanFeatureCount; ++feature) {
    const ClanFeatures::Pair& pair = clan->features.pairs[static_cast<size_t>(feature)];
    // A feature is left out when both numbers are 0 or less. One at level 0 with a maximum of 5
    // still gets its slot.
    if (pair.level <= 0 && pair.max <= 0) continue;
    // Slots are filled without gaps: if features 1 and 4 are set, they take slots 0 and 1. There
    // must be at least as many slots as features that can be filled.
    const IntrusivePtr<GUIComponent>& slot = slots[filled.size()];
    slot->SetCaptionText(ClanFeatureIconMarkup(feature, true));
    slot->SetHintText(clan->features.BuildHint(feature));
    slot->SetVisible(true);
    if (const IntrusivePtr<GUIComponent> counter = slot->FindComponent("counter", false))
      counter->SetCaptionText(ClanBonusCounterText(feature, pair.level, pair.max));
    filled.push_back(feature);
  }
  const int32_t count = static_cast<int32_t>(filled.size());
  for (int32_t j = 0; j < count; ++j) {
    // Placing waits for a second loop because a slot's position depends on how many are shown in
    // total.
    const Vector3f at = ClanBonusSlotPosition(j, count);
    slots[static_cast<size_t>(j)]->SetPosition(at.x, at.y, at.z);
  }
  root->SetVisible(count > 0);
  return true;
}

bool ClanInfoScreen::BuildAwardRows(const IntrusivePtr<GUIComponent>& root,
                                    const IntrusivePtr<ClanData>& clan) {
  if (!root || !clan) return false;
  root->RemoveAllChildren();
  std::vector<IntrusivePtr<ClanMedal>> recent;
  const int64_t localNow = static_cast<int64_t>(GetFileTimeNow(true));
  // Collects the medals from the span kClanNewAwardSpan that ends now. Both bounds use local time.
  if (clan->medals) clan->medals->CollectInPeriod(localNow - kClanNewAwardSpan, localNow, &recent);
  // The title lies beside the row and not inside it, so it is searched from the parent. It also
  // survives the removal of the row's children above.
  const IntrusivePtr<GUIComponent> title =
      root->GetParent() ? root->GetParent()->FindComponent("awardtitle", true) : nullptr;
  if (title) title->SetVisible(!recent.empty());
  if (recent.empty()) return false;
  std::vector<IntrusivePtr<GUIComponent>> icons;
  std::vector<float> widths;
  for (const IntrusivePtr<ClanMedal>& medal : recent) {
    // A medal with a negative order has not been placed by the clan. Administrators and members
    // see it here; other viewers do not.
    if (!medal || (medal->GetOrder() < 0 && !isAdmin_ && !isMember_)) continue;
    const std::u16string markup = medal->GetIconMarkup(true);
    const IntrusivePtr<Icon> icon = ClanIconOf(markup);
    // A medal whose icon is not found still takes part, with a fixed width, so the strip keeps
    // room for it.
    const float width = icon ? icon->GetSize().x : kClanAwardUnknownWidth;
    const IntrusivePtr<GUIComponent> component =
        MakeClanLabel(root.get(), "awardicon" + std::to_string(icons.size()));
    component->SetCaptionText(markup);
    component->SetHintText(medal->BuildHint());
    component->SetWidth(static_cast<int32_t>(width) - 2);
    component->SetHeight(kClanAwardStripHeight);
    component->SetCursor(0);
    icons.push_back(component);
    widths.push_back(width);
  }
  // The centres depend on all widths together, so positions are set after the loop. Icons and
  // widths grow side by side, which keeps the indexes equal.
  const std::vector<float> centres = ClanAwardStripCentres(widths);
  for (size_t i = 0; i < icons.size(); ++i) icons[i]->SetPosition(centres[i], 0.0f, -1.0f);
  return true;
}

void ClanInfoScreen::BuildAwardsPage() {
  if (!clan_ || !IsLoaded()) return;
  const int32_t awardCount = clan_->medals ? clan_->medals->Count() : 0;
  if (const IntrusivePtr<GUIComponent> arrange = GetComponent("awardarrangebtn"))
    arrange->SetVisible(awardCount > 0 && (isAdmin_ || (isMember_ && viewerRole_ == PlayerTag::kRoleLeader)));
  if (const IntrusivePtr<GUIComponent> holder = GetComponent("awardholder")) {
    if (const IntrusivePtr<KeyframeNode>& node = holder->GetNode())
      node->SetClipRegion(-320.0f, -kClanAwardFrameHalf, 320.0f, kClanAwardFrameHalf);
  }
  if (!awardList_) return;
  awardList_->RemoveAllChildren();

  std::vector<ClanAwardCell> cells;
  // The medals and icons of the cells, index for index.
  std::vector<std::pair<IntrusivePtr<ClanMedal>, IntrusivePtr<Icon>>> cellMedals;
  if (clan_->medals) {
    for (const IntrusivePtr<ClanMedal>& medal : clan_->medals->medals) {
      // Unplaced medals are left out here for each viewer, members included. The icon is required
      // as well, since its size decides where the medal goes.
      if (!medal || medal->GetOrder() < 0) continue;
      const IntrusivePtr<Icon> icon = ClanIconOf(medal->GetIconMarkup(true));
      if (!icon) continue;
      cells.push_back(ClanAwardCell{medal->id, medal->GetOrder(), icon->GetSize().x, icon->GetSize().y});
      cellMedals.emplace_back(medal, icon);
    }
  }
  int32_t k = 0;
  // The arranged places may come in another order than the medals. The source index leads back to
  // the medal and icon, which works because cells and cellMedals are filled in pairs.
  for (const ClanAwardPlace& place : ArrangeClanAwards(cells)) {
    const IntrusivePtr<ClanMedal>& medal = cellMedals[place.source].first;
    const Vector2f size = cellMedals[place.source].second->GetSize();
    const IntrusivePtr<GUIComponent> component =
        MakeClanLabel(awardList_.get(), "award" + std::to_string(k++));
    component->SetTag(medal->id);
    component->SetHintText(medal->BuildHint());
    component->SetWidth(static_cast<int32_t>(size.x) - 2);
    component->SetHeight(static_cast<int32_t>(size.y) - 4);
    component->SetCursor(0);
    component->SetCaptionText(medal->GetIconMarkup(true));
    component->SetPosition(place.x, place.y, -1.0f);
  }

  // Cleared first, so a list without a node measures as height 0 and not as the previous clan's.
  // The measuring has to follow the placing of all awards.
  awardBoundsMin_ = Vector2f();
  awardBoundsMax_ = Vector2f();
  if (const IntrusivePtr<KeyframeNode>& node = awardList_->GetNode())
    node->GetBounds(awardBoundsMin_, awardBoundsMax_, true, false);
  awardListHeight_ = awardBoundsMax_.y - awardBoundsMin_.y;
  const bool scrolls = ClanAwardListScrolls(awardListHeight_);
  if (awardScrollBar_) {
    awardScrollBar_->SetVisible(scrolls);
    awardScrollBar_->SetRange(ClanAwardScrollRange(awardListHeight_));
    // The height is tested to avoid a division by zero for an empty list. A list twice as high as
    // the frame gives a thumb of 0.5.
    if (awardListHeight_ > 0.0f) awardScrollBar_->SetThumbRatio(kClanAwardFrameHeight / awardListHeight_);
  }
  if (scrolls) {
    // Puts the top of the awards on the top of the frame. With a smallest y of -20 the list moves
    // to 20 below the frame's top, and its content then starts exactly there. A list that needs no
    // scrolling is centred instead.
    awardList_->SetPosition(0.0f, -kClanAwardFrameHalf - awardBoundsMin_.y, -2.0f);
  } else if (const IntrusivePtr<KeyframeNode>& node = awardList_->GetNode()) {
    node->SetAlignedPosition(Vector2f(0.0f, 0.0f), 0, 0, false);
  }

  const IntrusivePtr<GUIComponent>& slogan = slogan_;
  if (!slogan) return;
  const std::u16string description = StripLinkMarkup(clan_->GetDescription());
  if (description.empty()) {
    slogan->SetCaptionText(Localize(u"$hierarchy.Stat.infomsgempty"));
  } else {
    std::u16string wrapped;
    std::vector<std::u16string> lines;
    WrapText(wrapped, description, kClanSloganWidth, slogan->GetCaptionStyle().fontSlot, 0, &lines);
    std::u16string caption;
    // The caption is put together from the single wrapped lines, because each one needs its own
    // prefix. It therefore begins with a line break.
    for (const std::u16string& line : lines) caption += u"\n#[*0]" + line;
    slogan->SetCaptionText(caption);
  }
  // Counts the medals that have a place: 7 medals with 2 unplaced give 5. With none placed, the
  // slogan moves from the frame's top edge to its middle.
  const int32_t placed = awardCount - (clan_->medals ? clan_->medals->CountUnplaced() : 0);
  if (const IntrusivePtr<GUIComponent> separator = slogan->FindComponent("separator", true))
    separator->SetVisible(placed > 0 && scrolls);
  slogan->SetPosition(0.0f, placed > 0 ? -kClanAwardFrameHalf : 0.0f, -2.0f);
}

void ClanInfoScreen::ClampAwardList(bool updateBar) {
  // A hidden bar means that the awards fit their frame and stay centred, so there is nothing to
  // clamp.
  if (!awardList_ || !awardScrollBar_ || !awardScrollBar_->IsVisible()) return;
  const Vector3f at = awardList_->GetPosition();
  const ClanAwardClamp clamp = ClampClanAwardY(at.y, awardBoundsMin_.y, awardBoundsMax_.y, awardListHeight_);
  awardList_->SetPosition(at.x, clamp.y, at.z);
  // The wheel moves the list first, so the bar has to follow. When the bar itself was moved, the
  // caller passes false and its value is left alone.
  if (updateBar) awardScrollBar_->SetValue(clamp.barValue, false);
}

void ClanInfoScreen::OnAwardScroll(const IntrusivePtr<GUIScrollBar>& bar) {
  if (!bar) return;
  auto* screen = dynamic_cast<ClanInfoScreen*>(bar->GetScreen());
  if (!screen || !screen->awardList_) return;
  const Vector3f at = screen->awardList_->GetPosition();
  // The bar's value is turned into a list position using the smallest y measured by
  // BuildAwardsPage, so this depends on that page having been built for the current awards.
  screen->awardList_->SetPosition(at.x, ClanAwardScrolledY(bar->GetValue(), screen->awardBoundsMin_.y), at.z);
  screen->ClampAwardList(false);
}

IntrusivePtr<PlayerTag> ClanInfoScreen::MemberAtRow(int32_t row) const {
  if (!memberGrid_ || !members_) return nullptr;
  const IntrusivePtr<GUIGridItem> item = memberGrid_->GetItem(row);
  // The item's value is wider than an index, so its range is checked before the cast. An empty
  // row, or a selection of none, ends as null.
  if (!item || item->GetValue() < 0 || item->GetValue() > std::numeric_limits<int32_t>::max()) return nullptr;
  return members_->At(static_cast<int32_t>(item->GetValue()));
}

IntrusivePtr<PlayerTag> ClanInfoScreen::SelectedMember() const {
  return memberGrid_ ? MemberAtRow(memberGrid_->GetSelectedIndex()) : nullptr;
}

void ClanInfoScreen::UpdateMemberTools() {
  if (!IsLoaded()) return;
  const ClanViewer viewer = CurrentClanViewer();
  const ClanToolViewer tools{isAdmin_, isMember_, viewerRole_};
  if (ownerButton_) {
    const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
    // Without a player record or a clan the state keeps its defaults, and the button is set from
    // those. The rest of the method concerns the selected member and does not affect this button.
    ClanOwnerButtonState owner;
    if (player && clan_)
      owner = ClanOwnerButtonFor(clan_->GetLeaderId(), player->id, viewer.clanId, clan_->GetId(), tools);
    ownerButton_->SetVisible(owner.shown);
    ownerButton_->SetEnabled(owner.enabled);
    ownerButton_->SetHintText(owner.errorHint ? Localize(u"$hierarchy.clan.ownerleadership_err") : u"");
  }
  // All member tools are hidden before the selection is looked at, so the early return for no
  // selection leaves none of them on the screen.
  if (toolPanel_) toolPanel_->SetVisible(false);
  // The delete button lies outside the tool panel.
  if (deleteButton_) deleteButton_->SetVisible(false);
  const IntrusivePtr<PlayerTag> member = SelectedMember();
  if (!member) return;
  if (toolPanel_) {
    toolPanel_->SetVisible(true);
    if (const IntrusivePtr<GUIComponent> status = toolPanel_->FindComponent("clanstatus", true)) {
      status->SetCaptionText(Localize(u"$hierarchy.clan.clanstatushint") +
                             WidenString(std::to_string(member->clanRole)));
    }
  }
  if (deleteButton_) deleteButton_->SetVisible(ClanDeleteButtonShown(tools, member->clanRole));
  const bool statusShown = ClanStatusButtonsShown(tools, member->clanRole);
  const bool offline = member->locationState == PlayerTag::kStateOffline;
  // The index is the role the button would give. Whether the buttons show depends on the viewer
  // and the member's role; whether one can be used also depends on its own role number and on the
  // member being offline.
  for (int32_t i = 0; i < kStatusButtonCount; ++i) {
    const IntrusivePtr<GUIComponent>& button = statusButtons_[static_cast<size_t>(i)];
    if (!button) continue;
    button->SetVisible(statusShown);
    button->SetEnabled(ClanStatusButtonEnabled(i, member->clanRole, offline, isAdmin_));
  }
}

void ClanInfoScreen::OpenAwardArrange() {
  if (clan_ && clan_->medals)
    GUIManager::Instance().PushScreen(MakeIntrusive<AwardArrangeScreen>(clan_->medals), 0, true);
}

void ClanInfoScreen::BuildDiplomacyPage() {
  if (!diplomacy_ || !IsLoaded()) return;
  const ClanViewer viewer = CurrentClanViewer();
  const IntrusivePtr<ClanDiplomacyTagBlock>& own = GameClient::Instance().GetClanDiplomacy();
  const int16_t shownClan = clan_ ? clan_->GetId() : 0;
  // On the viewer's own clan page the client's own relations replace the received ones, with an
  // empty block if there are none. On another clan's page the received block is reconciled with
  // them instead, so this must precede the building of the rows.
  if (isMember_) {
    diplomacy_ = own ? own : MakeIntrusive<ClanDiplomacyTagBlock>();
  } else if (viewer.clanId != 0 && own) {
    ReconcileShownDiplomacy(*diplomacy_, *own, viewer.clanId, shownClan);
  }
  const DiplomacyList list =
      BuildDiplomacyList(*diplomacy_, GameClient::Instance().GetClanTags().get(), viewer.clanId);
  if (diplomacyGrid_) {
    // The selection follows its clan: an update may reorder the rows.
    const IntrusivePtr<GUIGridItem> was = diplomacyGrid_->GetItem(diplomacyGrid_->GetSelectedIndex());
    const std::optional<int64_t> selectedClan = was ? std::optional<int64_t>(was->GetValue()) : std::nullopt;
    int32_t selected = -1;
    // Read before the rows are cleared and set again after they are added, so an update does not
    // throw the reader back to the top.
    const int32_t offset = diplomacyGrid_->GetScrollOffset();
    diplomacyGrid_->BeginUpdate();
    diplomacyGrid_->Clear();
    for (const DiplomacyRow& entry : list.rows) {
      // The item is not added yet, so the current count is the row it will get: with 3 rows
      // present it becomes row 3. If the clan has gone from the list, the selection stays -1.
      if (selectedClan == entry.clanId) selected = diplomacyGrid_->GetItemCount();
      auto row = MakeIntrusive<SceneNode>();
      auto text = MakeIntrusive<SceneNode>();
      BuildRichText(entry.text, text, kClanNickFont, kClanWhite, 0, kClanShadow);
      text->SetPositionXYZ(-200.0f, -8.0f, -0.2f);
      row->AddChild(text);
      auto item = MakeIntrusive<GUIGridItem>(row, DiplomacyRowHint(entry.time), entry.clanId);
      item->SetText(entry.text);
      diplomacyGrid_->AddItem(item);
    }
    diplomacyGrid_->SetScrollOffset(static_cast<float>(offset));
    diplomacyGrid_->Select(selected);
    diplomacyGrid_->EndUpdate();
  }
  if (const IntrusivePtr<GUIComponent> counter = GetComponent("dipcounter"))
    counter->SetCaptionText(FormatText(Localize(u"$hierarchy.diplomacy.count"), {list.alliances, list.wars}));
  // The panel depends on the selected row, so it is rebuilt after the selection has been restored.
  BuildDiplomacyPanel();
}

void ClanInfoScreen::BuildDiplomacyPanel() {
  if (!IsLoaded()) return;
  if (diplomacyPanel_) diplomacyPanel_->SetVisible(false);
  // Cleared along with hiding the panel, before any early return. Whichever condition stops the
  // method, no button can then act on the clan of an earlier selection.
  diplomacyTargetClan = 0;
  const ClanViewer viewer = CurrentClanViewer();
  if (viewer.clanId == 0 || !clan_) return;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<ClanDiplomacyTagBlock>& own = client.GetClanDiplomacy();
  std::optional<int16_t> selectedClan;
  if (diplomacyGrid_) {
    if (const IntrusivePtr<GUIGridItem> item = diplomacyGrid_->GetItem(diplomacyGrid_->GetSelectedIndex()))
      selectedClan = static_cast<int16_t>(item->GetValue());
  }
  const std::optional<DiplomacyEntry> entry =
      ChooseDiplomacyEntry(isMember_, selectedClan, diplomacy_.get(), own.get(), clan_->GetId());
  if (!entry) return;
  const IntrusivePtr<ClanTagBlock>& clans = client.GetClanTags();
  const IntrusivePtr<ClanTag> target = clans ? clans->Find(static_cast<uint16_t>(entry->clanId)) : nullptr;
  // A clan without a cached tag has no name to put in the title or the question, so it does not
  // become the target.
  if (!target) return;
  diplomacyTargetClan = entry->clanId;
  if (const IntrusivePtr<GUIComponent> title = GetComponent("dipstatustitle")) {
    title->SetCaptionText(FormatText(Localize(u"$hierarchy.diplomacy.newstate"),
                                     {target->GetDisplayName(), DiplomacyStateText(entry->state)}));
  }
  // The title above is already set, so a viewer without the right still reads the current state.
  // The buttons are for role 3 and the leader, and a dormant clan offers none.
  if ((viewerRole_ != 3 && viewerRole_ != PlayerTag::kRoleLeader) || isDormant_) return;
  if (diplomacyPanel_) diplomacyPanel_->SetVisible(true);

  DiplomacyPanelFacts facts;
  facts.state = entry->state;
  // The entry's time is converted because it is weighed against the local clock set on the next
  // line; both must be on the same clock.
  facts.localTime = ToLocalTime(entry->time);
  facts.localNow = static_cast<int64_t>(GetFileTimeNow(true));
  if (own) {
    own->CollectByState(kDiplomacyAlliance, facts.own2);
    own->CollectByState(kDiplomacyWar, facts.own1);
  }
  // The own clan's page holds no relations of the selected clan: the server decides there.
  if (!isMember_ && diplomacy_) {
    diplomacy_->CollectByState(kDiplomacyAlliance, facts.shown2);
    diplomacy_->CollectByState(kDiplomacyWar, facts.shown1);
    std::vector<DiplomacyMember> members;
    if (members_) {
      for (const IntrusivePtr<PlayerTag>& member : members_->GetTags())
        members.push_back({member->clanRole, member->locationState == PlayerTag::kStateOffline});
    }
    // Whether the other clan can answer is judged from the roles and offline states of its shown
    // members, including those that SetClanData marked offline for this viewer.
    facts.canAnswer = DiplomacyCanAnswer(members);
  }
  facts.clans = clans.get();
  const DiplomacyButtons plan = PlanDiplomacyButtons(facts);
  // The plan has one entry for each button index. A hidden button keeps its old position, as the
  // planned one is applied to shown buttons alone.
  for (int32_t i = 0; i < kDiplomacyButtonCount; ++i) {
    const IntrusivePtr<GUIComponent>& button = diplomacyButtons_[static_cast<size_t>(i)];
    if (!button) continue;
    const DiplomacyButton& planned = plan[static_cast<size_t>(i)];
    button->SetVisible(planned.shown);
    button->SetEnabled(planned.enabled);
    button->SetHintText(planned.hint);
    if (planned.shown) button->SetPosition(planned.position.x, planned.position.y, planned.position.z);
  }
}

void ClanInfoScreen::OnTabClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ClanInfoScreen* screen = ClanScreenOf(sender))
    screen->SelectPage(static_cast<int32_t>(sender->GetTag()));
}

void ClanInfoScreen::OnStatusButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (!sender) return;
  // The tag is stored at once, because the popup's callback has no other way to learn which button
  // was pressed. The range check then guards the lookup of the question.
  pendingClanAction = static_cast<int32_t>(sender->GetTag());
  if (pendingClanAction < 0 || pendingClanAction >= static_cast<int32_t>(ClanActionConfirmKeys.size()))
    return;
  ClanInfoScreen* screen = ClanScreenOf(sender);
  const IntrusivePtr<PlayerTag> member = screen ? screen->SelectedMember() : nullptr;
  if (!member) return;
  if (!IsValidNick(member->nick)) {
    LogLine(LogLevel::Warning) << "ClanInfoScreen::OnStatusButton: the member's nick is not valid";
    return;
  }
  // Roles 0 to 6 share one question; tag 7 asks about handing over the lead and tag 8 about
  // removing the member.
  const std::u16string key(ClanActionConfirmKeys[static_cast<size_t>(pendingClanAction)]);
  OpenClanPopup(PopupScreen::kKindConfirm, FormatText(Localize(key), {WidenString(member->nick)}),
                &ClanInfoScreen::SendClanCommand);
}

void ClanInfoScreen::OnOwnerButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  // No right is checked before asking: after the confirmation BuildClanCommand decides between
  // rejoining, taking the lead and sending nothing.
  pendingClanAction = kClanActionOwner;
  OpenClanPopup(PopupScreen::kKindConfirm, Localize(u"$hierarchy.clan.ownerleadership_confirm"),
                &ClanInfoScreen::SendClanCommand);
}

void ClanInfoScreen::OnInfoEditButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  ClanInfoScreen* screen = ClanScreenOf(sender);
  if (!screen || !screen->clan_) return;
  pendingClanAction = kClanActionSlogan;
  // The present slogan goes into the edit box, so the viewer changes it instead of starting from
  // an empty text. The clan message below starts empty.
  OpenClanInputPopup(kClanSloganLimit, screen->clan_->GetDescription());
}

void ClanInfoScreen::OnClanMessageButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  pendingClanAction = kClanActionMessage;
  OpenClanInputPopup(kClanMessageLimit, std::u16string());
}

void ClanInfoScreen::OnAwardArrangeButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (ClanInfoScreen* screen = ClanScreenOf(sender); screen && screen->clan_) screen->OpenAwardArrange();
}

void ClanInfoScreen::SendClanCommand(const IntrusivePtr<GUIScreen>& popup) {
  // The popup is a screen of its own and does not know this one. The lookup by name also covers
  // the case that the clan screen was closed meanwhile: then nothing is sent.
  auto* screen = dynamic_cast<ClanInfoScreen*>(GUIManager::Instance().FindScreen(kName).get());
  if (!screen || !screen->clan_) return;
  const ClanViewer viewer = CurrentClanViewer();
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  ClanCommandInput input;
  input.action = pendingClanAction;
  input.clanId = screen->clan_->GetId();
  input.ownNick = player ? player->nick : std::string();
  input.ownClanId = viewer.clanId;
  input.viewerRole = screen->viewerRole_;
  input.isAdmin = screen->isAdmin_;
  input.isMember = screen->isMember_;
  if (const IntrusivePtr<PlayerTag> member = screen->SelectedMember()) input.memberNick = member->nick;
  // The edit box matters to the slogan and the message; the other actions ignore the typed text.
  if (const auto* asked = dynamic_cast<const PopupScreen*>(popup.get())) input.typed = asked->GetResult();
  const ClanCommandLines lines = BuildClanCommand(input);
  // Refused text gets a popup, while a bad nick is merely logged. In both cases the method ends
  // before sending.
  if (lines.profane) {
    ShowInfoPopup(Localize(u"$hierarchy.msg.antibrutal"), 1);
    return;
  }
  if (lines.badNick) {
    LogLine(LogLevel::Warning) << "ClanInfoScreen::SendClanCommand: the nick is not valid, nothing is sent";
    return;
  }
  const bool sent = SendClanCommandLines(lines, [](const std::u16string& line, bool floodCheck) {
    bool blocked = false;
    return SendSay(std::string(), line, blocked, floodCheck);
  });
  // The button is hidden after the line was accepted. If it was refused, the button stays and the
  // viewer can try again.
  if (sent && lines.hidesMessageButton && screen->messageButton_) screen->messageButton_->SetVisible(false);
}

void ClanInfoScreen::AskMemberCard(const IntrusivePtr<PlayerTag>& member) {
  if (!member) return;
  if (!IsValidNick(member->nick)) {
    LogLine(LogLevel::Warning) << "ClanInfoScreen: the member's nick is not valid, no card is asked for";
    return;
  }
  // The nick goes into a request, so it is checked first. The clan screen closes after asking;
  // with a bad nick it stays open.
  RequestWhois(member->nick);
  Close(nullptr);
}

void ClanInfoScreen::OnMemberWhois(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  ClanInfoScreen* screen = ClanScreenOf(sender);
  // A face's tag is an index into members_, checked for range before it is narrowed to the index
  // type.
  if (!screen || !screen->members_ || sender->GetTag() < 0 ||
      sender->GetTag() > std::numeric_limits<int32_t>::max())
    return;
  screen->AskMemberCard(screen->members_->At(static_cast<int32_t>(sender->GetTag())));
}

void ClanInfoScreen::OnMemberDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  if (ClanInfoScreen* screen = grid ? dynamic_cast<ClanInfoScreen*>(grid->GetScreen()) : nullptr)
    screen->AskMemberCard(screen->MemberAtRow(index));
}

void ClanInfoScreen::OnMemberSelected(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  if (ClanInfoScreen* screen = grid ? dynamic_cast<ClanInfoScreen*>(grid->GetScreen()) : nullptr)
    screen->UpdateMemberTools();
}

void ClanInfoScreen::OnDiplomacyButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (!sender) return;
  pendingDiplomacyState = static_cast<int32_t>(sender->GetTag());
  // Both values must be usable: a state of 0 is valid, while a target of 0 means that the panel
  // has no clan.
  if (pendingDiplomacyState < 0 || diplomacyTargetClan <= 0) return;
  const std::u16string name = KnownClanName(diplomacyTargetClan);
  if (name.empty()) return;
  // The clan in the question is kept apart from the panel's target, which can change while the
  // popup is open. The state completes the name of the phrase, so state 2 asks
  // \"$hierarchy.diplomacy.confirm2\".
  pendingDiplomacyClan = diplomacyTargetClan;
  OpenClanPopup(PopupScreen::kKindConfirm,
                FormatText(Localize(u"$hierarchy.diplomacy.confirm" +
                                    WidenString(std::to_string(pendingDiplomacyState))),
                           {name}),
                &ClanInfoScreen::SendDiplomacy);
}

void ClanInfoScreen::SendDiplomacy(const IntrusivePtr<GUIScreen>&) {
  const auto* screen = dynamic_cast<const ClanInfoScreen*>(GUIManager::Instance().FindScreen(kName).get());
  // A refill meanwhile may have taken the proposal away: then nothing goes out.
  if (screen == nullptr || !screen->OffersDiplomacy(pendingDiplomacyClan, pendingDiplomacyState) ||
      KnownClanName(pendingDiplomacyClan).empty())
    return;
  bool blocked = false;
  SendSay(std::string(), TextCommands::ClanDiplomacy(pendingDiplomacyClan, pendingDiplomacyState), blocked,
          true);
}

// Tests the proposal against the panel as it is now: same target clan, panel visible, and the
// button for that state both visible and enabled. The range check comes first because the state is
// used as an index.
bool ClanInfoScreen::OffersDiplomacy(int16_t clan, int32_t state) const {
  if (clan <= 0 || clan != diplomacyTargetClan || state < 0 || state >= kDiplomacyButtonCount) return false;
  if (!diplomacyPanel_ || !diplomacyPanel_->IsVisible()) return false;
  const IntrusivePtr<GUIComponent>& button = diplomacyButtons_[static_cast<size_t>(state)];
  return button && button->IsVisible() && button->IsEnabled();
}

void ClanInfoScreen::OnDiplomacyDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  if (!grid) return;
  IntrusivePtr<GUIGridItem> item = grid->GetItem(index);
  // An index without an item falls back to the selected row. The value must then be a positive
  // clan id that fits 16 bits before it is cast and requested.
  if (!item) item = grid->GetItem(grid->GetSelectedIndex());
  if (item && item->GetValue() > 0 && item->GetValue() <= std::numeric_limits<int16_t>::max())
    RequestClanInfo(static_cast<uint16_t>(item->GetValue()));
}

void ClanInfoScreen::OnDiplomacySelected(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  if (ClanInfoScreen* screen = grid ? dynamic_cast<ClanInfoScreen*>(grid->GetScreen()) : nullptr)
    screen->BuildDiplomacyPanel();
}

int32_t ClanInfoScreen::GetSelectedPage() { return selectedPage; }

int32_t ClanInfoScreen::GetPendingClanAction() { return pendingClanAction; }

int32_t ClanInfoScreen::GetPendingDiplomacyState() { return pendingDiplomacyState; }

int16_t ClanInfoScreen::GetDiplomacyTargetClan() { return diplomacyTargetClan; }

// Puts the file-level state back to its starting values, so one test does not begin with the page
// or the pending action of another.
void ClanInfoScreen::ResetStateForTest() {
  pendingClanAction = -1;
  pendingDiplomacyState = -1;
  diplomacyTargetClan = 0;
  pendingDiplomacyClan = 0;
  selectedPage = 0;
  tabLatch = false;
}

}  // namespace qlx
