#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// Item kinds, indexed by StuffProto::GetKind.
inline constexpr std::array<std::string_view, 11> StuffKindNames = {"armor",
                                                                    "weapon",
                                                                    "medikit",
                                                                    "trap",
                                                                    "supply",
                                                                    "optic",
                                                                    "implantant",
                                                                    "upgrade",
                                                                    "weaponupgrade_silencer",
                                                                    "weaponupgrade_laser",
                                                                    "special"};

// Upgrade slots by index; also the element names of built-in upgrades.
inline constexpr std::array<std::string_view, 5> WeaponUpgradeKindNames = {
    "silencer", "optic", "grenadelauncher", "sword", "laser"};

// Weapon types; a weapon's skill index equals its type.
inline constexpr std::array<std::string_view, 11> WeaponTypeNames = {
    "melee",   "pistol",         "shotgun",  "submachinegun", "assaultrifle", "sniperrifle",
    "grenade", "rocketlauncher", "heavygun", "energy",        "mine"};

// The skill index everywhere.
inline constexpr std::array<std::string_view, 12> SkillNames = {
    "melee",   "pistol",         "shotgun",  "submachinegun", "assaultrifle", "sniperrifle",
    "grenade", "rocketlauncher", "heavygun", "energy",        "trap",         "medikit"};

inline constexpr std::array<std::string_view, 18> UnitParameterNames = {"maxstuffweight",
                                                                        "maxstuffcount",
                                                                        "hp",
                                                                        "hpregeneration",
                                                                        "apcommon",
                                                                        "apmove",
                                                                        "viewradius",
                                                                        "viewpower",
                                                                        "accuracy",
                                                                        "critical_chance",
                                                                        "critical_power",
                                                                        "resistance_damage",
                                                                        "resistance_critical",
                                                                        "resistance_critical_power",
                                                                        "resistance_poison",
                                                                        "resistance_shock",
                                                                        "resistance_blind",
                                                                        "resistance_splash"};

inline constexpr std::array<std::string_view, 17> PerkEffectNames = {
    "knockout",        "defense",      "resist_ap_poison",     "insight",
    "distance_pistol", "radius_optic", "grenade_autouse",      "grenade_inventory",
    "trap_autouse",    "trap_ap",      "trap_activate_radius", "trap_disarm",
    "switchweapon_ap", "cure_other",   "minigun_accuracy",     "minigun_critical",
    "rpg_range"};

// Weapon figures that skill points improve; the columns of GameSettings::skillActions.
inline constexpr std::array<std::string_view, 9> WeaponSkillParameterNames = {
    "accuracy",         "dispersion",     "mindamagepercent",
    "maxdamagepercent", "distance_min",   "distance_max",
    "critical_chance",  "critical_power", "power"};

// Ability kinds, indexed by Ability::type.
inline constexpr std::array<std::string_view, 19> AbilityKindNames = {
    "equipmemo",    "extraexp",   "storagesize", "friend",     "ignore",    "backskill", "backperk",
    "dropquitstat", "renameunit", "clancreate",  "infolength", "statssee",  "megaphone", "dropunitstats",
    "clanpower1",   "clanpower2", "clanpower3",  "clanpower4", "clanpower5"};

// Personal award ids: the index of an award in the counters and in the award settings.
inline constexpr int32_t kAwardCount = 18;
inline constexpr int32_t AWARD_DANGEROUS_ONE = 0;
inline constexpr int32_t AWARD_SERIAL_KILLER = 1;
inline constexpr int32_t AWARD_CHAMPION = 2;
inline constexpr int32_t AWARD_SAVIOUR = 3;
inline constexpr int32_t AWARD_LONE_WOLF = 4;
inline constexpr int32_t AWARD_SIDE_BY_SIDE = 5;
inline constexpr int32_t AWARD_SKIRMISHER = 6;
inline constexpr int32_t AWARD_DEVOTED = 7;
inline constexpr int32_t AWARD_SOUL_COURAGEOUS = 8;
inline constexpr int32_t AWARD_MOLOTOV = 9;
inline constexpr int32_t AWARD_SNAKES_VENOM = 10;
inline constexpr int32_t AWARD_FLASHER = 11;
inline constexpr int32_t AWARD_STOMPER = 12;
inline constexpr int32_t AWARD_TREASURE_HUNTER = 13;
inline constexpr int32_t AWARD_PROMOTER = 14;
inline constexpr int32_t AWARD_ETERNAL = 15;
inline constexpr int32_t AWARD_TASTE = 16;
inline constexpr int32_t AWARD_ACHIEVER = 17;

inline constexpr int32_t kSkillGrenade = 6;
inline constexpr int32_t kSkillTrap = 10;
inline constexpr int32_t kSkillMedikit = 11;
inline constexpr int32_t kPerkEffectTrapAp = 9;

// Modification names (the words of "$hierarchy.stuff.modification_" keys) and ranks, indexed alike.
inline constexpr int32_t kModificationCount = 57;
inline constexpr std::array<std::string_view, kModificationCount> StuffModificationNames = {
    "",          "durable",      "ageless",     "accurate",    "sureshot",  "dangerous",
    "deadly",    "lightened",    "weightless",  "cleaving",    "critical",  "stacked",
    "sinister",  "blessed",      "holy",        "sacred",      "godly",     "personal",
    "flashing",  "stunning",     "accessible",  "forgiving",   "casual",    "legendary",
    "dazzling",  "stoned",       "poisoned",    "noxious",     "hardened",  "solid",
    "stoneskin", "eagle",        "sunset",      "sunrise",     "snake",     "spider",
    "scorpion",  "unrestrained", "free",        "unstoppable", "lucky",     "ironwill",
    "fated",     "bronze",       "copper",      "silver",      "golden",    "platinum",
    "piercing",  "corrosive",    "weakening",   "paralyzing",  "disarming", "epic",
    "healthy",   "recovering",   "regenerating"};
inline constexpr std::array<int16_t, kModificationCount> StuffModificationRanks = {
    0, 1, 2, 1, 5, 2, 4, 1, 2, 1, 1, 1, 5, 3, 3, 4, 5, 5, 3, 4, 1, 2, 3, 5, 4, 5, 3, 4, 3,
    4, 5, 2, 3, 4, 1, 2, 3, 3, 4, 5, 1, 3, 5, 1, 2, 3, 4, 5, 1, 2, 2, 4, 5, 4, 1, 2, 3};

// Modification indices the item rules read.
enum StuffModification : int8_t {
  kModDurable = 1,
  kModAgeless = 2,
  kModLightened = 7,
  kModWeightless = 8,
  kModGodly = 16,
  kModPersonal = 17,
  kModAccessible = 20,
  kModForgiving = 21,
  kModCasual = 22,
  kModLegendary = 23,
  kModEpic = 53,
  // Read by the weapon and armour figures.
  kModAccurate = 3,
  kModSureshot = 4,
  kModDangerous = 5,
  kModDeadly = 6,
  kModCleaving = 9,
  kModCritical = 10,
  kModSinister = 12,
  kModBlessed = 13,
  kModHoly = 14,
  kModSacred = 15,
  kModFlashing = 18,
  kModStunning = 19,
  kModDazzling = 24,
  kModStoned = 25,
  kModPoisoned = 26,
  kModNoxious = 27,
  kModHardened = 28,
  kModSolid = 29,
  kModStoneskin = 30,
  kModEagle = 31,
  kModSunset = 32,
  kModSunrise = 33,
  kModSnake = 34,
  kModSpider = 35,
  kModScorpion = 36,
  kModUnrestrained = 37,
  kModFree = 38,
  kModUnstoppable = 39,
  kModLucky = 40,
  kModIronwill = 41,
  kModFated = 42,
  kModBronze = 43,
  kModCopper = 44,
  kModSilver = 45,
  kModGolden = 46,
  kModPlatinum = 47,
};

// Damage kinds by index; also the element names of the per-kind values of weapons, armour, silencers and
// supplies.
inline constexpr std::array<std::string_view, 7> DamageKindNames = {
    "damagenormal", "damagecriticalchance", "damagecriticalpower", "damageshock",
    "damageblind",  "damagepoison",         "damagesplash"};

// The ammunition a weapon with the golden modification accepts.
inline constexpr std::array<int32_t, 2> GoldenWeaponAmmoIds = {49000, 49001};

// Unit equipment slots by index.
inline constexpr std::array<std::string_view, 3> UnitSlotNames = {"slot_armor", "slot_weapon1",
                                                                  "slot_weapon2"};

// Outfit layers by index; a face element's category is its layer.
inline constexpr std::array<std::string_view, 13> OutfitLayerNames = {
    "body",       "face", "eyes",  "eyeglasses", "clips",  "gloves", "hair",
    "undershirt", "hat",  "shoes", "pants",      "jacket", "back"};

// Constants the item screens share with the game data.
inline constexpr std::array<std::string_view, 31> ScreenNames = {
    "ApproveScreen",    "AwardArrangeScreen", "AwardScreen",      "ChangeStuffScreen", "CheckOutScreen",
    "ClanInfoScreen",   "CreditsScreen",      "GameFinishScreen", "GameMenuScreen",    "GameScreen",
    "HintScreen",       "LevelupScreen",      "LocationScreen",   "LoginScreen",       "MakeTeamScreen",
    "MapScreen",        "MarketScreen",       "OptionsScreen",    "UnitPercAddScreen", "UnitPercScreen",
    "PlayerInfoScreen", "PopupScreen",        "PreGameScreen",    "RewardScreen",      "SelectTeamScreen",
    "ShopScreen",       "TournamentScreen",   "TourTimeScreen",   "TradeScreen",       "UnitInventoryScreen",
    "UnitStorageScreen"};

inline constexpr std::string_view kLoaderExecutableName = "marlek.exe";

// Check-box markup, off and on.
struct CheckBoxMarkup {
  std::u16string_view off;
  std::u16string_view on;
};
inline constexpr std::array<CheckBoxMarkup, 2> CheckBoxMarkups = {
    {{u"#{checkbox}", u"#{checkbox2}"}, {u"#{checkbox}", u"#{checkbox}#{<-32}#{btn_ok}"}}};

// Price colours, four-corner gradients (top corners first): a price the player can pay, and one he cannot.
inline constexpr std::u16string_view kAffordablePriceMarkup =
    u"#{!0xFFFFFF00!0xFFFFFF00!0xFFFFFFFF!0xFFFFFFFF}";
inline constexpr std::u16string_view kUnaffordablePriceMarkup =
    u"#{!0xFFFF3333!0xFFFF3333!0xFFFFFFFF!0xFFFFFFFF}";

// Node files of empty equipment slots: the three of UnitSlotNames, then the luck slot and a locked one.
inline constexpr std::array<std::string_view, 5> EmptySlotNodeFiles = {
    "/-object/slotstuff-armor.xml", "/-object/slotstuff-weapon1.xml", "/-object/slotstuff-weapon2.xml",
    "/-object/slotstuff-luck.xml", "/-object/slotstuff-locked.xml"};

// Action-point icon markup.
inline constexpr std::array<std::u16string_view, 5> ActionPointIconMarkups = {
    u"#{ap_common}", u"#{ap_common_h}", u"#{ap_move}", u"#{ap_move_h}", u"#{ap_void}"};

// Shop parts by index: items, faces and outfits, abilities.
inline constexpr std::array<std::string_view, 3> ShopPartKindNames = {"stuff", "face", "ability"};

// Shop bonus kinds: discounts 0..3, unlocks 4..6.
inline constexpr std::array<std::string_view, 7> ShopBonusKindNames = {
    "discount_stuff", "discount_outfit", "discount_feature", "discount_gamble",
    "unlock_stuff",   "unlock_outfit",   "unlock_feature"};

// Marks of shop entries; the last two slots have no name. Marks 3 and 5 put an entry on the hot page.
inline constexpr std::array<std::string_view, 6> ShopMarkNames = {"normal", "admin", "hot", "new", "", ""};

// Checked lookups for indices from data or packets: "" outside the table.
template <size_t N>
constexpr std::string_view TableEntry(const std::array<std::string_view, N>& table, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < N ? table[static_cast<size_t>(index)]
                                                      : std::string_view();
}
constexpr std::string_view WeaponTypeName(int32_t index) { return TableEntry(WeaponTypeNames, index); }
constexpr std::string_view SkillName(int32_t index) { return TableEntry(SkillNames, index); }
constexpr std::string_view StuffModificationName(int32_t index) {
  return TableEntry(StuffModificationNames, index);
}
constexpr std::string_view EmptySlotNodeFile(int32_t index) { return TableEntry(EmptySlotNodeFiles, index); }

}  // namespace qlx
