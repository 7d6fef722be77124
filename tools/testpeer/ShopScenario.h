#pragma once

#include <atomic>
#include <cstdint>

#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::testpeer {

// The lobby of a level-3 player of an activated account whose shop request (112) is answered by the
// assortment (111), the bonuses (125) and the money (112: 500 and 100). The assortment: items with
// "Favourites" (category 99, empty), "Weapons" ("Rifles" and "Upgrades") and "Ammunition", marks 0 to 5
// spread, a warned pistol (58001) unlocked by a bonus and a warned shotgun (54001) not; faces with the hair
// group 5 in three colours, a hat for both genders (hot), a female hat and the VIP element; three abilities,
// the first hot. The bonuses: 25 % off items until a day after the server time, an expired 50 %, the pistol's
// unlock. An area change (201) is answered by the location's player list (AreaEntryBody).
class ShopScenario : public LobbyScenario {
 public:
  static constexpr uint16_t kUnlockedPistol = 58001;
  static constexpr uint16_t kWarnedShotgun = 54001;
  static constexpr uint16_t kHeavyGun = 56001;

  explicit ShopScenario(uint16_t authPort = 0, uint16_t gamePort = 0);
  ~ShopScenario() override;

  // The buying run: a level-5 player whose first unit wears the blue band (820) until hatExpiry (a file
  // time) over nothing permanent, and a level-8 heavy gun (56001, 30) among the rifles. Before the run.
  void UseBuyingVariant(int64_t hatExpiry);

  // The answers to the shop request (112): the assortment, the bonuses at the server's time and the money.
  static void AnswerOpenShop(PeerExchange& exchange, bool withHeavyGun, int64_t serverNow);
  // withHeavyGun: the buying run's assortment.
  static Bytes AssortmentBody(bool withHeavyGun = false);
  static Bytes BonusesBody(int64_t serverNow);
  static Bytes MoneyBody(int32_t money, int32_t money2);

 private:
  void OnOpenShop(PeerExchange& exchange);
  void OnChangeArea(PeerExchange& exchange);

  std::atomic<bool> buying_ = false;
};

}  // namespace qlx::testpeer
