/*
 * Plays a clan leader's session: clan names, diplomacy and the member list are pushed after the
 * lobby, and slash commands in the chat then change the clan or ask for its information. The
 * changes live in three records, the clan, its members and its diplomacy, which EnsureOwnRecords
 * builds together at the first need. Commands edit them in place, and a later question about the
 * own clan is answered from them. The pushed bodies and the other clans are made anew from the
 * fixtures, so they do not show the edits.
 */
#include "tools/testpeer/ClanScenario.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/PlayerOutfit.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/StatManager.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kClanTagsId = 119;
constexpr uint16_t kClanDiplomacyId = 121;
constexpr uint16_t kClanInfoId = 123;
constexpr uint16_t kClanListId = 210;
constexpr int8_t kClanListKind = 3;
constexpr uint16_t kClanChatId = 204;
constexpr uint16_t kClanPerkId = 1;

struct ClanMemberFixture {
  const char* nick;
  uint8_t level;
  int8_t role;
  uint16_t flags;
};

// The own clan's members in the order the server lists them.
constexpr ClanMemberFixture kOwnMembers[] = {
    {"Alpha1", 3, PlayerTag::kRoleLeader, 0},
    {"Bravo2", 5, 0, PlayerTag::kFlagMale},
    {"Carol3", 7, 1, 0},
    {"Dave4", 2, 2, PlayerTag::kFlagMale},
    {"Erin5", 9, 3, 0},
    {"Frank6", 4, 0, PlayerTag::kFlagMale},
    {"Grace7", 6, 0, 0},
    {"Hotel8", 8, 0, PlayerTag::kFlagInvisible | 0x40},  // a moderator of level 2
};

// The order matters: RivalMembers makes the first nick the leader.
constexpr const char* kRivalNicks[] = {"Kilo1", "Lima2", "Mike3", "Nova4"};
constexpr uint16_t kClanAdminFlag = 0x80;
constexpr int8_t kClanLastState = 4;

// The words of a narrow command line; the quoted rest of a slogan is taken whole by the caller.
std::vector<std::string> ClanCommandWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : line) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// A decimal number, or none.
std::optional<int32_t> ClanCommandNumber(const std::string& word) {
  // Six characters at most, sign included, keep the value within 999999, so the multiplication
  // below cannot overflow. "-12" gives -12, while "", "-" and "1234567" give none.
  if (word.empty() || word.size() > 6) return std::nullopt;
  int32_t value = 0;
  size_t at = word[0] == '-' ? 1 : 0;
  if (at == word.size()) return std::nullopt;
  for (; at < word.size(); ++at) {
    if (word[at] < '0' || word[at] > '9') return std::nullopt;
    value = value * 10 + (word[at] - '0');
  }
  return word[0] == '-' ? -value : value;
}

// Makes a tag that has an outfit and the flag that goes with it. The time the member was last seen
// has no field of its own in the tag; it travels as the outfit's time.
IntrusivePtr<PlayerTag> ClanMemberTag(const std::string& nick, uint8_t level, int16_t clanId, int8_t role,
                                      uint16_t flags, int32_t state, int64_t seen) {
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = nick;
  tag->level = level;
  tag->clanId = clanId;
  tag->clanRole = role;
  tag->flags = static_cast<uint16_t>(flags | PlayerTag::kFlagOutfit);
  tag->locationState = state;
  auto outfit = MakeIntrusive<PlayerOutfit>();
  outfit->time = seen;
  tag->outfit = outfit;
  return tag;
}

}  // namespace

ClanScenario::ClanScenario(uint16_t authPort, uint16_t gamePort) : LobbyScenario(authPort, gamePort) {
  LobbyKnobs knobs = FitSquadKnobs();
  knobs.clanId = kOwnClan;
  knobs.clanRole = PlayerTag::kRoleLeader;
  SetKnobs(knobs);
  AddAfterLobby([this](PeerExchange& exchange) {
    exchange.Push(kClanTagsId, ClanTagsBody());
    // The server time is read when the push happens, not when the scenario is built, so sign-in
    // knobs set after construction still count.
    exchange.Push(kClanDiplomacyId, OwnDiplomacyBody(SignInKnobs().serverTime));
    exchange.Push(kClanListId, ClanListBody());
  });
  OnRequest(kClanChatId, [this](PeerExchange& exchange) { OnClanChat(exchange); });
}

// Call this before the first clan command or question about the own clan. The flag reaches the
// leader's tag only while EnsureOwnRecords builds the members, and records that exist already keep
// their old flags. The lobby knobs start again from FitSquadKnobs, so the clan id and role have to
// be repeated from the constructor.
void ClanScenario::MakeLeaderAdministrator() {
  const auto lock = Lock();
  leaderFlags_ = kClanAdminFlag;
  LobbyKnobs knobs = FitSquadKnobs();
  knobs.clanId = kOwnClan;
  knobs.clanRole = PlayerTag::kRoleLeader;
  knobs.playerFlags = kClanAdminFlag;
  SetKnobs(knobs);
}

void ClanScenario::EnsureOwnRecords() {
  // The clan record stands for all three, which are made together and only here. Building them
  // again would throw away what earlier commands changed. Their dates stay tied to the server time
  // of this first call.
  if (ownClan_) return;
  const int64_t now = SignInKnobs().serverTime;
  ownClan_ = OwnClan(now);
  ownMembers_ = OwnMembers(now, leaderFlags_);
  ownDiplomacy_ = OwnDiplomacy(now);
}

ClanScenario::~ClanScenario() = default;

void ClanScenario::OnClanChat(PeerExchange& exchange) {
  OnChat(exchange);
  const std::optional<std::string> chat = ChatLine(exchange);
  if (!chat) return;
  const std::string& line = *chat;
  // Commands come first. A handled one ends here even if its arguments were bad, so a line never
  // gets two answers.
  if (OnClanCommand(exchange, line)) return;
  const std::string prefix = kClanInfoPrefix;
  if (line.rfind(prefix, 0) != 0) return;
  int32_t clanId = 0;
  // The bound in the condition stops the loop as soon as the value reaches 100000, so it never
  // exceeds 999999 and cannot overflow. "46" runs through 4 to 46. A character that is no digit
  // gives -1 and a missing id leaves 0; both skip the two branches below and end as a failure.
  for (size_t i = prefix.size(); i < line.size() && clanId < 100000; ++i) {
    if (line[i] < '0' || line[i] > '9') {
      clanId = -1;
      break;
    }
    clanId = clanId * 10 + (line[i] - '0');
  }
  const int64_t now = SignInKnobs().serverTime;
  Bytes body;
  // The own clan is answered from the kept records, so earlier commands show in the reply. The
  // other clans cannot be edited and are built for each question.
  if (clanId == kOwnClan) {
    EnsureOwnRecords();
    body = ClanInfoBody(*ownClan_, *ownMembers_, *ownDiplomacy_);
  } else if (clanId > 0 && clanId < 100000) {
    body = ClanInfoBodyOf(static_cast<int16_t>(clanId), now);
  }
  if (body.empty()) {
    Fail("204.claninfo: no clan " + std::to_string(clanId));
    return;
  }
  exchange.Reply(kClanInfoId, body);
}

// Returns true when the first word is one of the four verbs, whether or not the command succeeded,
// and false to let the caller try the line as something else. Bad arguments are reported through
// Fail and change no record.
bool ClanScenario::OnClanCommand(PeerExchange& exchange, const std::string& line) {
  const std::vector<std::string> words = ClanCommandWords(line);
  if (words.empty()) return false;
  const std::string& verb = words[0];
  if (verb != "/clanpermission" && verb != "/clanjoin" && verb != "/clanslogan" && verb != "/clandiplomacy")
    return false;
  EnsureOwnRecords();
  // A missing or unreadable id is an empty optional. It compares unequal to every number, so the
  // checks below refuse it before the value is read.
  const std::optional<int32_t> clan = ClanCommandNumber(words.size() > 1 ? words[1] : std::string());
  // The lookup returns the shared tag itself, not a copy, so a role set through it changes the
  // kept member list.
  const auto member = [&](const std::string& nick) -> IntrusivePtr<PlayerTag> {
    for (const IntrusivePtr<PlayerTag>& tag : ownMembers_->tags.items) {
      if (tag && tag->nick == nick) return tag;
    }
    return nullptr;
  };
  if (verb == "/clanpermission") {
    const std::optional<int32_t> role = ClanCommandNumber(words.size() == 4 ? words[3] : std::string());
    const IntrusivePtr<PlayerTag> tag = words.size() == 4 ? member(words[2]) : nullptr;
    if (clan != kOwnClan || !tag || !role || *role < 0 || *role > PlayerTag::kRoleLeader) {
      Fail("204.clanpermission: " + line);
      return true;
    }
    tag->clanRole = static_cast<int8_t>(*role);
  } else if (verb == "/clanjoin") {
    // Clan 0 means leaving and the own clan's id means joining; any other id is refused.
    if (words.size() != 3 || (clan != 0 && clan != kOwnClan)) {
      Fail("204.clanjoin: " + line);
      return true;
    }
    std::vector<IntrusivePtr<PlayerTag>>& items = ownMembers_->tags.items;
    const IntrusivePtr<PlayerTag> tag = member(words[2]);
    // Removing a nick that is not listed, or adding one that is, does nothing and reports no
    // failure. This keeps each nick in the list once. A newcomer starts at level 1 with role 0.
    if (*clan == 0 && tag) {
      items.erase(std::find(items.begin(), items.end(), tag));
    } else if (*clan == kOwnClan && !tag) {
      items.push_back(
          ClanMemberTag(words[2], 1, kOwnClan, 0, 0, PlayerTag::kStateLocation, SignInKnobs().serverTime));
    }
  } else if (verb == "/clanslogan") {
    // The slogan runs from the first quote to the last, so quotes and spaces inside it survive. A
    // line with a single quote gives the same position twice and is refused, while two adjacent
    // quotes clear the slogan.
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    if (clan != kOwnClan || open == std::string::npos || close == open) {
      Fail("204.clanslogan: " + line);
      return true;
    }
    ownClan_->description.clear();
    for (size_t i = open + 1; i < close; ++i) ownClan_->description.push_back(static_cast<char16_t>(line[i]));
  } else {
    const std::optional<int32_t> state = ClanCommandNumber(words.size() == 3 ? words[2] : std::string());
    // The accepted clans are the whole id range from kRivalClan to kOtherClan, and the states run
    // from 0 to 4.
    if (!clan || *clan < kRivalClan || *clan > kOtherClan || !state || *state < 0 ||
        *state > kClanLastState) {
      Fail("204.clandiplomacy: " + line);
      return true;
    }
    // Only states 2 and 4 carry a time, the same two for which OneDiplomacyBody writes one. The
    // two conditions have to change together.
    const int64_t time = *state == 2 || *state == 4 ? SignInKnobs().serverTime : 0;
    // The record and the reply are made from the same three values, so a later clan information
    // answer agrees with what the client was just told.
    ownDiplomacy_->Set(
        MakeIntrusive<ClanDiplomacyTag>(static_cast<int16_t>(*clan), static_cast<int8_t>(*state), time));
    exchange.Reply(kClanDiplomacyId,
                   OneDiplomacyBody(static_cast<int16_t>(*clan), static_cast<int8_t>(*state), time));
  }
  return true;
}

IntrusivePtr<ClanData> ClanScenario::OwnClan(int64_t now) {
  auto clan = MakeIntrusive<ClanData>(kOwnClan, kPlayerId, "Own");
  clan->description = u"Steady as the hills";
  clan->dates.fill(now - 30 * kDay);
  clan->features.pairs[1] = {1, 3};
  clan->features.pairs[3] = {3, 3};
  clan->features.pairs[19] = {0, 2};
  clan->medals = MakeIntrusive<ClanMedalList>();
  const struct {
    int32_t id;
    // The age is in days before now: medal 121, with age 2, is dated two days back and the others
    // thirty.
    int64_t age;
    int16_t order;
  } medals[] = {{101, 30, 0}, {121, 2, 1}, {601, 30, -1}, {901, 30, 5}};
  for (const auto& fixture : medals) {
    // Written by id alone: the peer needs no award prototypes.
    auto medal = MakeIntrusive<ClanMedal>();
    medal->id = fixture.id;
    medal->protoId = fixture.id;
    medal->date = now - fixture.age * kDay;
    medal->order = fixture.order;
    clan->medals->medals.push_back(medal);
  }
  clan->perks = MakeIntrusive<StatManager>(StatManager::kClanOwner);
  clan->perks->AddPerk(kClanPerkId);
  return clan;
}

IntrusivePtr<PlayerTagBlock> ClanScenario::OwnMembers(int64_t now, uint16_t leaderFlags) {
  auto block = MakeIntrusive<PlayerTagBlock>();
  for (const ClanMemberFixture& member : kOwnMembers) {
    const uint16_t flags =
        static_cast<uint16_t>(member.flags | (member.role == PlayerTag::kRoleLeader ? leaderFlags : 0));
    block->tags.items.push_back(ClanMemberTag(member.nick, member.level, kOwnClan, member.role, flags,
                                              PlayerTag::kStateLocation, now));
  }
  return block;
}

// The relation in state 2 began eight days ago. The one in state 1 gets no time, since that state
// does not carry one.
IntrusivePtr<ClanDiplomacyTagBlock> ClanScenario::OwnDiplomacy(int64_t now) {
  auto block = MakeIntrusive<ClanDiplomacyTagBlock>();
  auto war = MakeIntrusive<ClanDiplomacyTag>();
  war->clanId = kRivalClan;
  war->state = 2;
  war->time = now - 8 * kDay;
  block->Set(war);
  auto marked = MakeIntrusive<ClanDiplomacyTag>();
  marked->clanId = kFriendClan;
  marked->state = 1;
  block->Set(marked);
  return block;
}

IntrusivePtr<ClanData> ClanScenario::RivalClan(int64_t now) {
  auto clan = MakeIntrusive<ClanData>(kRivalClan, 0, "Rival");
  clan->dates.fill(now - 60 * kDay);
  clan->medals = MakeIntrusive<ClanMedalList>();
  clan->perks = MakeIntrusive<StatManager>(StatManager::kClanOwner);
  return clan;
}

IntrusivePtr<PlayerTagBlock> ClanScenario::RivalMembers(int64_t now) {
  auto block = MakeIntrusive<PlayerTagBlock>();
  int8_t role = PlayerTag::kRoleLeader;
  for (const char* nick : kRivalNicks) {
    block->tags.items.push_back(
        ClanMemberTag(nick, 4, kRivalClan, role, 0, PlayerTag::kStateOffline, now - 11 * kDay));
    // Only the first pass of the loop uses the leader's role; the remaining members get 0.
    role = 0;
  }
  return block;
}

IntrusivePtr<ClanData> ClanScenario::FriendClan(int64_t now) {
  auto clan = MakeIntrusive<ClanData>(kFriendClan, 0, "Friend");
  clan->dates.fill(now - 40 * kDay);
  clan->medals = MakeIntrusive<ClanMedalList>();
  clan->perks = MakeIntrusive<StatManager>(StatManager::kClanOwner);
  return clan;
}

IntrusivePtr<PlayerTagBlock> ClanScenario::FriendMembers(int64_t now) {
  auto block = MakeIntrusive<PlayerTagBlock>();
  block->tags.items.push_back(
      ClanMemberTag("Erin5", 9, kFriendClan, PlayerTag::kRoleLeader, 0, PlayerTag::kStateLocation, now));
  return block;
}

// The view from the friend clan's side: its state 1 towards the own clan mirrors the entry that
// OwnDiplomacy holds for it.
IntrusivePtr<ClanDiplomacyTagBlock> ClanScenario::FriendDiplomacy() {
  auto block = MakeIntrusive<ClanDiplomacyTagBlock>();
  block->Set(MakeIntrusive<ClanDiplomacyTag>(kOwnClan, 1, 0));
  block->Set(MakeIntrusive<ClanDiplomacyTag>(kOtherClan, 2, 0));
  return block;
}

// The leading 1 marks a single entry, where OwnDiplomacyBody writes 0 before a whole block. The
// length depends on the state: 1 + 2 + 1 = 4 bytes without a time, and 12 with the eight bytes of
// one.
Bytes ClanScenario::OneDiplomacyBody(int16_t clanId, int8_t state, int64_t time) {
  WireWriter out;
  out.U8(1);
  out.I16(clanId);
  out.U8(static_cast<uint8_t>(state));
  if (state == 2 || state == 4) out.I64(time);
  return out.Get();
}

Bytes ClanScenario::ClanTagsBody() {
  ClanTagBlock tags;
  const std::pair<int16_t, const char*> names[] = {
      {kOwnClan, "Own"}, {kRivalClan, "Rival"}, {kFriendClan, "Friend"}, {kOtherClan, "Other"}};
  for (const auto& [id, name] : names) {
    auto tag = MakeIntrusive<ClanTag>();
    tag->id = static_cast<uint16_t>(id);
    tag->name = name;
    tags.Add(tag);
  }
  WireWriter out;
  out.U8(0);
  WriteClanTagBlock(out, tags);
  return out.Get();
}

Bytes ClanScenario::ClanListBody() {
  std::vector<IntrusivePtr<PlayerTag>> members;
  for (const ClanMemberFixture& member : kOwnMembers) {
    // Invisible members are left out of this list but stay in OwnMembers. Of the eight fixtures
    // "Hotel8" is skipped, so seven are sent.
    if ((member.flags & PlayerTag::kFlagInvisible) != 0) continue;
    members.push_back(ClanMemberTag(member.nick, member.level, kOwnClan, member.role, member.flags,
                                    PlayerTag::kStateLocation, 0));
    // The outfit that ClanMemberTag attached is dropped again, so the 0 passed as the time last
    // seen has no effect here.
    members.back()->outfit = nullptr;
  }
  WireWriter out;
  out.U8(static_cast<uint8_t>(kClanListKind));
  WritePlayerTagSortedBlock(out, members);
  return out.Get();
}

Bytes ClanScenario::OwnDiplomacyBody(int64_t now) {
  WireWriter out;
  out.U8(0);
  WriteClanDiplomacyTagBlock(out, *OwnDiplomacy(now));
  out.U16(0);  // no further hostile clans
  return out.Get();
}

// Joins the three parts in the order clan, members, diplomacy. ClanOutpostScenario builds its
// answer through this method too, so a change of the layout reaches both scenarios.
Bytes ClanScenario::ClanInfoBody(const ClanData& clan, const PlayerTagBlock& members,
                                 const ClanDiplomacyTagBlock& diplomacy) {
  WireWriter out;
  WriteClanData(out, clan);
  WritePlayerTagBlock(out, members);
  WriteClanDiplomacyTagBlock(out, diplomacy);
  return out.Get();
}

// Builds the information from the fixtures alone, without the edits made by commands. The empty
// result for an unknown id is what OnClanChat tests before it replies.
Bytes ClanScenario::ClanInfoBodyOf(int16_t clanId, int64_t now) {
  if (clanId == kOwnClan) return ClanInfoBody(*OwnClan(now), *OwnMembers(now), *OwnDiplomacy(now));
  if (clanId == kRivalClan) return ClanInfoBody(*RivalClan(now), *RivalMembers(now), ClanDiplomacyTagBlock());
  if (clanId == kFriendClan) return ClanInfoBody(*FriendClan(now), *FriendMembers(now), *FriendDiplomacy());
  return {};
}

}  // namespace qlx::testpeer
