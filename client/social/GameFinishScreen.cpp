/*
 * Shows the results of a battle as a timed sequence. Build fills both pages from the last game's
 * record and queues the counter rows; after a waiting time, Update lets the rows appear and count
 * one by one, then fills the experience gauge, and Finish finally offers the button and the tabs.
 * Progress is kept in timestamps, where 0 means that a step has not begun, so each step starts
 * exactly when its predecessor has ended. The animation times are static and shared by all
 * instances: Build resets them and a click on the panel shortens them. The game client stays
 * paused from Build until CloseOnce.
 */
#include "client/social/GameFinishScreen.h"

#include <algorithm>
#include <vector>

#include "client/gui/ExpirienceGauge.h"
#include "client/gui/MusicSwitcher.h"
#include "client/net/GameClient.h"
#include "client/net/LastGameRecord.h"
#include "client/social/GameFinishRules.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/style/CaptionStyle.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/scene/node/HierarchyNode.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/Experience.h"
#include "game/model/GameSettings.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/Tournament.h"

namespace qlx {

namespace {

constexpr int32_t kCountTime = 800;
constexpr int32_t kFillTime = 2500;
constexpr int32_t kAppearTime = 1000;
// The shorter set of times that a click on the panel puts in place of the three above.
constexpr int32_t kShortCountTime = 100;
constexpr int32_t kShortFillTime = 800;
constexpr int32_t kShortAppearTime = 50;
constexpr int16_t kResultsMaxLevel = 50;
constexpr int32_t kResultAborted = 3;
constexpr int32_t kEffectLayer = 50;
constexpr float kIconStep = 29.0f;
constexpr float kIconDrawn = 28.0f;
constexpr int32_t kIconBox = 26;
constexpr float kListStep = 30.0f;
constexpr uint32_t kStripColour = 0x66000000u;
constexpr uint32_t kRowCaptionColour = 0xFFFFFF00u;
constexpr uint32_t kRowShadowColour = 0xFF000000u;
constexpr uint32_t kClear = 0x00FFFFFFu;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr uint32_t kShadowOpaque = 0xFF000000u;
constexpr int32_t kResultsLabel = 2;
constexpr const char* kResultsCounterSound = "/sound/counter.ogg";
constexpr const char* kAppearSound = "/sound/counter2.ogg";
constexpr const char* kStatChanged = "/-object/effect/gui/statchanged.xml";
constexpr const char* kLevelUpEffect = "/-object/effect/gui/levelup.xml";

int64_t ResultsNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// Null when the component belongs to a screen of another type, which the static event handlers
// rely on.
GameFinishScreen* FinishScreenOf(GUIScreen* screen) { return dynamic_cast<GameFinishScreen*>(screen); }

IntrusivePtr<Keyframe> ResultsKeyframe(int64_t time, uint32_t colour) {
  auto keyframe = MakeIntrusive<Keyframe>(time);
  keyframe->SetColor(colour);
  return keyframe;
}

// An effect node of the file on the effect layer at the position, started at once and shown.
void StartResultsEffect(const char* file, const Vector3f& at) {
  const IntrusivePtr<SceneNode> effect = SceneRepository::Instance().CreateNode(file, 0);
  if (!effect) {
    LogLine(LogLevel::Warning) << "GameFinishScreen: no node " << file;
    return;
  }
  effect->SetLayer(kEffectLayer, true);
  effect->SetPosition(at, true);
  effect->SetStartDelay(0, false);
  NodeGraphRegistry::Get().Register(effect.get(), true, true);
}

std::u16string ResultsLocalized(const std::u16string& key) { return Localize(key); }

// The node whose children are a row's drawn text parts: a label's caption and line nodes draw nothing and
// lie between the row's first child and its glyphs, so the way goes down through them.
const HierarchyNode* RowTextOf(const HierarchyNode& first) {
  const HierarchyNode* text = &first;
  for (;;) {
    const std::vector<IntrusivePtr<HierarchyNode>> children = text->ChildSnapshot();
    if (children.empty()) return text;
    const auto* scene = NodeCast<SceneNode>(children.front().get());
    // A child that is no SceneNode counts as drawing. The descent stops at the parent of the first
    // drawing child, or of a first child without children, so that the caller gets the level on
    // which the glyphs are siblings.
    const bool draws = scene == nullptr || scene->GetVisualProperties()->width > 0.0f ||
                       scene->GetVisualProperties()->height > 0.0f;
    if (draws || children.front()->ChildSnapshot().empty()) return text;
    text = children.front().get();
  }
}

// The level parameters of the game settings.
int16_t ResultsLevelOf(int64_t experience) {
  const GameSettings& settings = GameSettings::Instance();
  // The lookup takes 32 bits, so negative totals count as 0 and larger ones as INT32_MAX.
  const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(experience, 0, INT32_MAX));
  return LevelFromExperience(clamped, settings.e_base, settings.e_factor, kResultsMaxLevel);
}

int64_t ResultsThreshold(int32_t level) {
  const GameSettings& settings = GameSettings::Instance();
  return ExperienceForLevel(static_cast<int16_t>(std::clamp(level, 0, 1000)), settings.e_base,
                            settings.e_factor);
}

}  // namespace

int32_t GameFinishScreen::GameFinishCountTime = kCountTime;
int32_t GameFinishScreen::GameFinishFillTime = kFillTime;
int32_t GameFinishScreen::GameFinishAppearTime = kAppearTime;

void GameFinishScreen::ResetTimingsForTest() {
  GameFinishCountTime = kCountTime;
  GameFinishFillTime = kFillTime;
  GameFinishAppearTime = kAppearTime;
}

GameFinishScreen::Item::Item(const IntrusivePtr<GUIComponent>& rowComponent, int32_t rowTarget,
                             int32_t rowKind)
    : row(rowComponent), target(rowTarget), kind(rowKind), lastShown(CounterFirstLastShown(rowTarget)) {
  // The value is hidden apart from its row, because the row appears first and its number only when
  // counting begins.
  if (row) value = row->FindComponent("value", true);
  if (value) value->SetVisible(false);
  if (row) row->SetVisible(false);
}

GameFinishScreen::Item::~Item() = default;

GameFinishScreen::GameFinishScreen(int32_t gameType) : gameType_(gameType) {
  SetName(kName);
  GameClient& client = GameClient::Instance();
  // Level and experience are taken before the won points are shown; the gauge later counts up from
  // them. Without a player the three fields keep their initial values.
  if (const IntrusivePtr<Player>& player = client.GetPlayer()) {
    shownLevel_ = player->level;
    experience_ = player->statistics[0];
    area_ = player->area;
  }
  if (!Load(kLayout)) {
    LogLine(LogLevel::Warning) << "GameFinishScreen::GameFinishScreen: cannot load " << kLayout;
    // Nothing to show: the game client takes its commands again and the screen leaves at its first frame.
    client.SetPaused(false);
    closing_ = true;
    return;
  }
  SetName(kName);
  Build();
}

GameFinishScreen::~GameFinishScreen() {
  // Build registers the picture with the node graph on its own, not as a component of this screen,
  // so it has to be ended here. The comic is its child.
  if (endPicture_) endPicture_->Expire(true);
}

void GameFinishScreen::Build() {
  // An earlier results screen may have left the shortened times behind, since a click on the panel
  // changes the static values.
  GameFinishCountTime = kCountTime;
  GameFinishFillTime = kFillTime;
  GameFinishAppearTime = kAppearTime;
  GameClient& client = GameClient::Instance();
  client.SetPaused(true);
  pages_[0] = GetComponent("page1");
  pages_[1] = GetComponent("page2");
  levelUp_ = GetComponent("levelup");
  noExperienceMessage_ = GetComponent("noexpiriencemsg");
  okButton_ = GetComponent("okbutton");
  cancelButton_ = GetComponent("cancelbutton");
  SetHandler("okbutton", kEventClick, &GameFinishScreen::OnCloseButton);
  SetHandler("cancelbutton", kEventClick, &GameFinishScreen::OnCloseButton);
  SetHandler("panel", kEventClick, &GameFinishScreen::OnPanelClick);

  // A reference on purpose: the capped experience is written back, so the record and the page
  // agree on the number.
  GameResultSummary& record = LastGameRecord::Instance().summary;
  const IntrusivePtr<Tournament>& tournament = client.GetTournament();
  const bool running = tournament && tournament->standing.state == TournamentStanding::kStateJoined;
  const GameSettings& settings = GameSettings::Instance();
  record.experience = CapTournamentExperience(experience_, record.experience, running,
                                              running ? tournament->settings.levelMax : 0, settings.e_base,
                                              settings.e_factor);
  experienceWon_ = record.experience;

  const GameFinishTitle title = GameFinishTitleFor(record.outcome);
  if (const IntrusivePtr<GUIComponent> caption = GetComponent("title")) caption->SetCaption(title.key);
  if (!title.sound.empty()) SoundPlayerRegistry::Get().play(title.sound);

  // The order of the queue is the order in which the rows appear. A component missing from the
  // layout still gives an item, which runs through its times without showing anything.
  for (const CounterRowSpec& spec : CounterRows(record, experienceWon_))
    pending_.push_back(MakeIntrusive<Item>(GetComponent(spec.name), spec.target, spec.kind));

  if (noExperienceMessage_) noExperienceMessage_->SetVisible(false);
  MusicSwitcher::Instance().ShowAreaBackground(GetLayer(), area_, false);

  if (record.outcome == 1 || record.outcome == 2) {
    SceneRepository& repository = SceneRepository::Instance();
    const IntrusivePtr<SceneNode> comic = repository.CreateNode(
        record.outcome == 1 ? "/-object/comix/gamewin.xml" : "/-object/comix/gamelose.xml", 0);
    if (comic) {
      // Area 7 gives "gameend-hill-007.xml". Without a picture for the area the comic is not shown
      // either, since it is only ever attached to that picture.
      endPicture_ = repository.CreateNode(FormatText("/-object/comix/gameend-hill-%03d.xml", {area_}), 0);
      if (endPicture_) {
        endPicture_->AddChild(comic);
        endPicture_->SetLayer(GetLayer(), true);
        // It stands behind the area background: hidden while that fades in, so that it shows nowhere
        // through it.
        endPicture_->SetAlpha(0);
        const int64_t shownAt = endPicture_->Now() + MusicSwitcher::kAreaFadeMs;
        // Two keyframes 1 ms apart make the picture switch on in one step when the fade of the
        // area is over, instead of blending in gradually.
        endPicture_->AddKeyframe(ResultsKeyframe(shownAt, kClear));
        endPicture_->AddKeyframe(ResultsKeyframe(shownAt + 1, kOpaque));
        NodeGraphRegistry::Get().Register(endPicture_.get(), true, true);
      }
    }
  }
  // Both the waiting time and the automatic closing in Update are measured from here.
  builtAt_ = ResultsNow();

  BuildPlayerList();
  if (const IntrusivePtr<GUIComponent> modifiers = GetComponent("expmodifiers")) {
    // The constant lets bits 3, 7 to 9 and 12 to 15 through: modifiers of 0x2002 leave 0x2000,
    // which is bit 13 and gives the "doubleexp" icon. A lost battle adds one more icon even for an
    // empty mask.
    const int32_t added = AddBonusIcons(*modifiers, Vector3f(25.0f, 0.0f, -1.0f),
                                        record.expModifiers & kShownExpModifiers, record.outcome == 2);
    modifiers->SetVisible(added > 0);
  }
  if (const IntrusivePtr<GUIComponent> gameExp = GetComponent("gameexp")) {
    if (const IntrusivePtr<GUIComponent> value = gameExp->FindComponent("value", true))
      value->SetCaptionText(FormatText(u"%d", {experienceWon_}));
  }
  tabs_ = DynamicPointerCast<GUITab>(GetBaseObject("tabs"));
  if (tabs_) {
    tabs_->SetScreen(this);
    // The tabs stay hidden until Finish, so the pages cannot be switched by them while the first
    // one is still counting.
    if (const IntrusivePtr<GUIComponent> root = tabs_->GetRoot()) root->SetVisible(false);
    tabs_->SetHandler(GUITab::kEventChange, &GameFinishScreen::OnTabChanged);
  }
  ShowPage(0);
}

void GameFinishScreen::BuildPlayerList() {
  const std::vector<IntrusivePtr<GameResultItem>>& rows = GameResultList::Instance().rows;
  const IntrusivePtr<GUIComponent> listTitle = GetComponent("listtitle");
  const Vector3f origin = listTitle ? listTitle->GetPosition() : Vector3f();
  // Summed in 64 bits over the whole list. Without a second page no row is visited, the sum stays
  // 0 and the total is hidden below.
  int64_t sum = 0;
  if (pages_[1]) {
    auto strip = MakeIntrusive<SceneNode>();
    VisualProperties looks(560.0f, 28.0f, -1.0f, -1.0f);
    looks.anchorx = 10.0f;
    looks.SetColor(kStripColour);
    // The strip's shade stays behind the row; the caption keeps its own colour.
    looks.colorappliestochild = false;
    strip->SetVisualProperties(looks);
    float y = origin.y + kListStep;
    for (const IntrusivePtr<GameResultItem>& item : rows) {
      // A null entry is skipped before y moves on, so it leaves no gap in the list.
      if (!item) continue;
      sum += item->rawExperience;
      std::u16string nick;
      if (item->tag) item->tag->BuildNickMarkup(nick, 0, 200.0f, 0, 0);
      auto row = MakeIntrusive<GUIComponent>(pages_[1].get(), IntrusivePtr<KeyframeNode>(strip.get()),
                                             kResultsLabel);
      row->SetPosition(origin.x, y, -2.0f);
      row->SetWidth(0);
      row->SetCursor(0);
      CaptionStyle style = row->GetCaptionStyle();
      style.fontSlot = 0;
      style.horizontalAlign = 1;
      style.color = kRowCaptionColour;
      style.shadowType = 0;
      style.shadowColor = kRowShadowColour;
      row->SetCaptionStyle(style);
      row->SetCaptionText(FormatText(
          u"%s#{!}#{^150}%d#{^270}%d",
          {nick.c_str(), static_cast<int32_t>(item->score), static_cast<int32_t>(item->rawExperience)},
          1000));
      // Here the whole mask is shown, not only the bits chosen for the own summary, and the extra
      // "lost" icon is never added.
      AddBonusIcons(*row, Vector3f(395.0f, 0.0f, -1.0f), item->value3, false);
      y += kListStep;
    }
  }
  if (const IntrusivePtr<GUIComponent> raw = GetComponent("rawexperience")) {
    if (const IntrusivePtr<GUIComponent> value = raw->FindComponent("value", true))
      value->SetCaptionText(FormatText(u"%I64d", {sum}));
    raw->SetVisible(sum > 0);
  }
}

void GameFinishScreen::ShowPage(int32_t index) {
  // An index other than 0 or 1 hides both pages.
  for (int32_t j = 0; j < 2; ++j) {
    if (pages_[j]) pages_[j]->SetVisible(j == index);
  }
}

// Lets the glyphs of a row's text drop into place from left to right: each starts invisible at
// three times its size and lands opaque at normal size, one step after its left neighbour.
void GameFinishScreen::AnimateCounter(const IntrusivePtr<SceneNode>& rowNode, bool withShadows,
                                      int32_t duration) {
  if (!rowNode) return;
  const std::vector<IntrusivePtr<HierarchyNode>> rowChildren = rowNode->ChildSnapshot();
  if (rowChildren.empty()) return;
  const HierarchyNode* text = RowTextOf(*rowChildren.front());
  std::vector<KeyframeNode*> parts;
  for (const IntrusivePtr<HierarchyNode>& child : text->ChildSnapshot()) {
    if (auto* part = NodeCast<KeyframeNode>(child.get())) parts.push_back(part);
  }
  // Also guards the division by the number of parts below.
  if (parts.empty()) return;
  // The children need not be stored in reading order, so they are sorted by x; parts at the same x
  // keep their order.
  std::stable_sort(parts.begin(), parts.end(), [](const KeyframeNode* a, const KeyframeNode* b) {
    return a->GetPosition()->x < b->GetPosition()->x;
  });
  const int64_t now = rowNode->Now();
  // The division truncates: 1000 ms for 3 parts give steps of 333, so the parts land at 333, 666
  // and 999 ms.
  const int64_t step = duration / static_cast<int64_t>(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    KeyframeNode& part = *parts[i];
    const auto index = static_cast<int64_t>(i);
    part.SetAlpha(0);
    part.SetUniformScale(3.0f);
    // Keeps a later part large and invisible until its turn; without it the part would start
    // moving together with the first one. The first part needs no hold, and a time of at most 1 ms
    // is not worth one.
    if (index * step > 1) {
      auto hold = ResultsKeyframe(now + index * step, kClear);
      hold->SetUniformScale(3.0f);
      part.AddKeyframe(hold);
    }
    auto land = ResultsKeyframe(now + (index + 1) * step, kOpaque);
    land->SetUniformScale(1.0f);
    part.AddKeyframe(land);
    if (!withShadows) continue;
    const std::vector<IntrusivePtr<HierarchyNode>> shadows = part.ChildSnapshot();
    if (shadows.empty()) continue;
    if (auto* shadow = NodeCast<KeyframeNode>(shadows.front().get())) {
      // The shadow stays clear until 20 ms before the end and is opaque when the whole text has
      // landed, so no shadow lies under glyphs still in flight. Only the first child of a part is
      // treated as its shadow.
      shadow->AddKeyframe(ResultsKeyframe(now + duration - 20, kClear));
      shadow->AddKeyframe(ResultsKeyframe(now + duration, kShadowOpaque));
    }
  }
}

int32_t GameFinishScreen::AddBonusIcons(GUIComponent& parent, const Vector3f& position, uint16_t mask,
                                        bool lost) {
  Vector3f at = position;
  int32_t added = 0;
  // Each icon moves the next one 29 units to the right: starting at x 25, three icons stand at 25,
  // 54 and 83. The count returned tells the caller whether there is anything to show.
  for (int32_t kind : BonusIconKinds(mask, lost)) {
    AddBonusIcon(parent, at, kind);
    at.x += kIconStep;
    ++added;
  }
  return added;
}

void GameFinishScreen::AddBonusIcon(GUIComponent& parent, const Vector3f& position, int32_t kind) {
  // The kind indexes the name table, so this check has to come before the lookup.
  if (kind < 0 || kind >= static_cast<int32_t>(GameResultBonusKinds.size())) return;
  const std::string name = GameResultBonusKinds[static_cast<size_t>(kind)];
  IntrusivePtr<SceneNode> node;
  if (IconManager* icons = IconManager::Peek()) {
    if (const IntrusivePtr<Icon> icon = icons->FindIcon("exp_" + name)) node = icon->CreateNode(true);
  }
  if (node) {
    // The properties are copied, resized and set again, which keeps everything but the bound size
    // as the icon defined it.
    VisualProperties looks = *node->GetVisualProperties();
    looks.SetBoundSize(kIconDrawn, kIconDrawn);
    node->SetVisualProperties(looks);
  }
  auto component =
      MakeIntrusive<GUIComponent>(&parent, IntrusivePtr<KeyframeNode>(node.get()), kResultsLabel);
  // A missing icon leaves the component without a picture; its hint stays.
  component->SetName("exp_" + name);
  component->SetCursor(0);
  component->SetPositionV(position);
  component->SetWidth(kIconBox);
  component->SetHeight(kIconBox);
  const std::u16string wideName = Utf8ToWide(name);
  // The strings behind both pointers have to outlive the call: wideName is a local, and the
  // localized temporary lives until the end of this statement.
  component->SetHintText(FormatText(
      u"#[*0]#{exp_%s}\n%s",
      {wideName.c_str(), ResultsLocalized(u"$hierarchy.Screen.GameFinish.expfactor_" + wideName).c_str()},
      1000));
}

void GameFinishScreen::Update() {
  GUIScreen::Update();
  // This test has to stay ahead of the one for closing_: a failed load sets closing_ in the
  // constructor, and with the order reversed such a screen would never be popped.
  if (!IsLoaded()) {
    // A screen without its layout leaves at once.
    GUIManager::Instance().PopScreen(IntrusivePtr<Screen>(this));
    return;
  }
  if (closing_) return;
  const int64_t now = ResultsNow();
  // Applies at any stage, even while rows are still counting.
  if (now - builtAt_ > kAutoCloseMs) {
    CloseOnce();
    return;
  }
  if (now - builtAt_ < kWaitMs) return;
  // The order lets one update finish the last row and start the experience part; if that part ends
  // at once, Finish follows in the same update.
  UpdateRows(now);
  UpdateExperience(now);
  if (experienceEnd_ != 0 && !finished_) Finish();
}

void GameFinishScreen::UpdateRows(int64_t now) {
  if (!current_ && !pending_.empty()) {
    current_ = pending_.front();
    pending_.pop_front();
  }
  if (!current_) return;
  Item& item = *current_;
  // A row passes through three states, told apart by its two timestamps: not yet appeared,
  // appearing, and counting. Each transition returns, so counting begins with the update after
  // countStart was set.
  if (item.appearedAt == 0) {
    item.appearedAt = now;
    if (item.row) {
      item.row->SetVisible(true);
      AnimateCounter(DynamicPointerCast<SceneNode>(item.row->GetNode()), true, GameFinishAppearTime);
    }
    return;
  }
  if (now < item.appearedAt + GameFinishAppearTime) {
    SoundPlayerRegistry::Get().play(kAppearSound);
    return;
  }
  if (item.countStart == 0) {
    item.countStart = now;
    if (item.value) {
      item.value->SetVisible(true);
      StartResultsEffect(kStatChanged, item.value->GetWorldPosition() + Vector3f(10.0f, 0.0f, 0.0f));
    }
    return;
  }
  // The count time is read anew in each update, so a click also speeds up a row already counting.
  // A target of 100 shows 50 after 400 of 800 ms; with 100 ms instead, the next update reaches
  // 100.
  const int32_t shown = CounterShownValue(now - item.countStart,
                                          CounterCountTime(GameFinishCountTime, item.target), item.target);
  // Only a rising value is written. With a target of 0 the start value is -1, so "0" is written
  // here; with a target of -5 nothing passes -1, and the text is set at the end of the row
  // instead.
  if (shown > item.lastShown) {
    if (item.value) item.value->SetCaptionText(CounterValueText(item.kind, shown));
    item.written = true;
  }
  // Needs the value of the previous update, so lastShown may only be overwritten after this test.
  if (CounterTickDue(now, lastTick_, shown, item.lastShown)) {
    lastTick_ = now;
    // After a click on the panel the flying copies are left out, while the sound still plays.
    if (item.value && !hurried_)
      MusicSwitcher::Instance().ShowFlyingNode(DynamicPointerCast<SceneNode>(item.value->GetNode()));
    SoundPlayerRegistry::Get().play(kResultsCounterSound);
  }
  item.lastShown = shown;
  if (shown != item.target) return;
  // A row that never passed its starting value still ends with its value shown.
  if (!item.written && item.value) item.value->SetCaptionText(CounterValueText(item.kind, item.target));
  // The reference item points into the object released here, so nothing may use it afterwards. The
  // next row is taken from the queue in the next update.
  current_ = nullptr;
}

void GameFinishScreen::UpdateExperience(int64_t now) {
  // Waits until no row is active or queued, and does nothing more once the end is set.
  if (current_ || !pending_.empty() || experienceEnd_ != 0) return;
  if (experienceStart_ == 0) {
    StartExperience(now);
    return;
  }
  if (experienceWon_ == 0 || !gauge_) return;
  int32_t shown = FillShownExperience(now - experienceStart_, GameFinishFillTime, experienceWon_);
  // Setting the end here makes Update call Finish after this last step of the gauge.
  if (shown >= experienceWon_) {
    experienceEnd_ = now;
    shown = experienceWon_;
  }
  const int64_t total = static_cast<int64_t>(experience_) + shown;
  // The level is worked out anew for each shown total, so the gauge gets the right pair of
  // thresholds when the filling crosses into another level.
  const int16_t level = ResultsLevelOf(total);
  gauge_->SetExperience(total, ResultsThreshold(level), ResultsThreshold(level + 1), level);
  // If one update jumps over several levels, this runs once and announces the last of them.
  if (gauge_->GetLevel() != shownLevel_) {
    shownLevel_ = gauge_->GetLevel();
    ShowLevelUp();
  }
}

// Starts the gauge, or sets the end at once when there is nothing to fill: after an aborted
// battle, without won experience, or without a first page. Start and end then carry the same time.
void GameFinishScreen::StartExperience(int64_t now) {
  experienceStart_ = now;
  const GameResultSummary& record = LastGameRecord::Instance().summary;
  if (record.outcome == kResultAborted) {
    experienceEnd_ = now;
    return;
  }
  if (experienceWon_ <= 0) {
    if (noExperienceMessage_) {
      if (const auto key = NoExperienceKey(gameType_, record.damageGiven))
        noExperienceMessage_->SetCaption(ResultsLocalized(*key));
      noExperienceMessage_->SetVisible(true);
    }
    experienceEnd_ = now;
    return;
  }
  // The explanation takes the place of the level-up caption, which is why ShowLevelUp hides it
  // again.
  if (const auto key = ReducedExperienceKey(record.outcome, record.expModifiers);
      key && noExperienceMessage_) {
    noExperienceMessage_->SetCaption(ResultsLocalized(*key));
    if (levelUp_) noExperienceMessage_->SetPositionV(levelUp_->GetPosition());
    noExperienceMessage_->SetVisible(true);
  }
  if (!pages_[0]) {
    experienceEnd_ = now;
    return;
  }
  gauge_ = MakeIntrusive<ExpirienceGauge>(pages_[0]);
  gauge_->SetPosition(0.0f, 68.0f, -20.0f);
  // The click may have come before the gauge existed, so the remembered flag is applied here.
  gauge_->SetTickEffects(!hurried_);
  const int16_t level = ResultsLevelOf(experience_);
  // Shows the experience from before the battle; UpdateExperience then adds the growing share of
  // what was won.
  gauge_->SetExperience(experience_, ResultsThreshold(level), ResultsThreshold(level + 1), level);
}

void GameFinishScreen::ShowLevelUp() {
  if (levelUp_) {
    levelUp_->SetCaptionText(FormatText(ResultsLocalized(u"$hierarchy.Screen.GameFinish.LevelUp"),
                                        {static_cast<int32_t>(shownLevel_)}, 500));
    levelUp_->SetVisible(true);
  }
  if (noExperienceMessage_) noExperienceMessage_->SetVisible(false);
  // The effects are registered with the node graph directly, not below the caption, so the world
  // position is needed. The three stand at x -100, 0 and 100.
  const float y = levelUp_ ? levelUp_->GetWorldPosition().y : 0.0f;
  for (int32_t k = -1; k <= 1; ++k)
    StartResultsEffect(kLevelUpEffect, Vector3f(static_cast<float>(k) * 100.0f, y, -100.0f));
}

void GameFinishScreen::Finish() {
  finished_ = true;
  if (cancelButton_) cancelButton_->SetEnabled(true);
  if (okButton_) okButton_->SetVisible(true);
  // The second page is offered only when there is a list to show and the battle was not aborted.
  const bool withList = LastGameRecord::Instance().summary.outcome != kResultAborted &&
                        !GameResultList::Instance().rows.empty();
  if (tabs_ && withList) {
    if (const IntrusivePtr<GUIComponent> root = tabs_->GetRoot()) root->SetVisible(true);
  }
}

void GameFinishScreen::CloseOnce() {
  // Both buttons and the automatic closing lead here; the flag makes sure that the screen is
  // closed and the client resumed only once.
  if (closing_) return;
  closing_ = true;
  Close(nullptr);
  GameClient::Instance().SetPaused(false);
}

void GameFinishScreen::OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (GameFinishScreen* screen = sender ? FinishScreenOf(sender->GetScreen()) : nullptr) screen->CloseOnce();
}

void GameFinishScreen::OnPanelClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (!sender) return;
  // Disabling the panel makes the first click the only one that counts.
  sender->SetEnabled(false);
  if (GameFinishScreen* screen = FinishScreenOf(sender->GetScreen())) {
    screen->hurried_ = true;
    if (screen->gauge_) screen->gauge_->SetTickEffects(false);
  }
  // Update reads these values in each call, so the change also reaches a step already running: a
  // gauge 1000 ms into its 2500 is past the new 800 and completes with the next update.
  GameFinishCountTime = kShortCountTime;
  GameFinishFillTime = kShortFillTime;
  GameFinishAppearTime = kShortAppearTime;
}

void GameFinishScreen::OnTabChanged(const IntrusivePtr<GUITab>& strip, int32_t index) {
  // The handler is static, so it finds its screen through the strip; Build sets that link with
  // SetScreen.
  if (GameFinishScreen* screen = strip ? FinishScreenOf(strip->GetScreen()) : nullptr)
    screen->ShowPage(index);
}

}  // namespace qlx
