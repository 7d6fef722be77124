/*
 * Keeps the flock and chooses where each bird flies, leaving the flight itself to Bird. Spawn
 * fills the list, Update sends birds whose wander time has come to a fresh random cell, and
 * AttractTo and Scare redirect the birds near a cell at once. Every redirection goes through
 * FlyTo, which also sets the next wander time, so a redirected bird is left on its new course for
 * a while.
 */
#include "client/battle/BirdManager.h"

#include <cmath>

#include "client/battle/BattleMapView.h"
#include "client/battle/Bird.h"
#include "client/battle/DecorationRand.h"

namespace qlx {

namespace {

double BirdCellDistance(CellPoint a, CellPoint b) {
  return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

}  // namespace

CellPoint RandomBirdCell() {
  const BattleMapView& view = BattleMapView::Instance();
  const int32_t width = view.GetWidth();
  const int32_t height = view.GetHeight();
  // Guards the remainders below, which would divide by zero on an empty view.
  if (width <= 0 || height <= 0) return CellPoint(0, 0);
  const int32_t y = DecorationRand() % height;
  const int32_t x = DecorationRand() % width;
  return CellPoint(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

BirdManager::BirdManager() = default;

BirdManager::~BirdManager() = default;

void BirdManager::Spawn(int32_t kind, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const CellPoint start = RandomBirdCell();
    // The serial runs on across calls and kinds, so each bird of this manager gets its own bobbing
    // phase.
    IntrusivePtr<Bird> bird = MakeIntrusive<Bird>(kind, start, spawned_++);
    bird->FlyTo(RandomBirdCell(), false);
    birds_.push_back(std::move(bird));
  }
}

void BirdManager::AttractTo(CellPoint cell) {
  for (const IntrusivePtr<Bird>& bird : birds_) {
    if (!bird->IsAttracted() || BirdCellDistance(bird->GetCell(), cell) > kReachCells) continue;
    if (DecorationRand() % 3 == 0) continue;
    // Each offset is -1, 0 or 1, so the birds spread over the 3 × 3 block around the cell.
    const int32_t dy = DecorationRand() % 3 - 1;
    const int32_t dx = DecorationRand() % 3 - 1;
    bird->FlyTo(CellPoint(static_cast<int16_t>(cell.x + dx), static_cast<int16_t>(cell.y + dy)), false);
  }
}

void BirdManager::Scare(CellPoint cell, int32_t level) {
  for (const IntrusivePtr<Bird>& bird : birds_) {
    const CellPoint at = bird->GetCell();
    const double distance = BirdCellDistance(at, cell);
    if (distance > kReachCells || !bird->CanBeScaredBy(level)) continue;
    // Stands for birds at most one cell away, where the line from the cell is short or has no
    // direction at all. Others flee by five times their offset: a bird at (12, 10) scared from
    // (10, 10) heads for (22, 10).
    CellPoint target = RandomBirdCell();
    if (distance > 1.0) {
      target = CellPoint(static_cast<int16_t>(at.x + 5 * (at.x - cell.x)),
                         static_cast<int16_t>(at.y + 5 * (at.y - cell.y)));
    }
    bird->FlyTo(target, true);
  }
}

void BirdManager::Update() {
  for (const IntrusivePtr<Bird>& bird : birds_) {
    if (bird->IsWanderDue()) bird->FlyTo(RandomBirdCell(), false);
    bird->Update();
  }
}

}  // namespace qlx
