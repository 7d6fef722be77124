/*
 * Chooses the loader's next state and step from the passed values alone, so the caller must store
 * the returned state and carry out the step. The normal path is preload, login check, start; a
 * complete but unanswered login goes through a wait that ends with an answer or with giving up.
 */
#include "client/lobby/LoaderRules.h"

#include "client/lobby/LoaderScreen.h"
#include "client/net/LoginData.h"

namespace qlx {

namespace {

// At 2000 ms the state is kept; at 2001 ms it becomes kStarted.
LoaderDecision StartWhenDue(int32_t state, int64_t elapsedMs) {
  if (elapsedMs <= LoaderScreen::kStartAfterMs) return {state, LoaderStep::kNothing};
  return {LoaderScreen::kStarted, LoaderStep::kStart};
}

}  // namespace

LoaderDecision NextLoaderStep(int32_t state, int64_t framesLeft, int64_t elapsedMs, bool loginComplete,
                              uint8_t loginStatus) {
  // Both gates must be open: no frames left and at least 300 ms gone.
  if (framesLeft > 0 || elapsedMs < LoaderScreen::kMinDelayMs) return {state, LoaderStep::kNothing};
  const bool unanswered = loginStatus == LoginData::kNoStatus;
  switch (state) {
    case LoaderScreen::kPreload:
      return {LoaderScreen::kCheckLogin, LoaderStep::kPreload};
    case LoaderScreen::kCheckLogin:
      if (loginComplete && unanswered) return {LoaderScreen::kWaitLogin, LoaderStep::kShowAuthorization};
      return StartWhenDue(state, elapsedMs);
    case LoaderScreen::kWaitLogin:
      // The answer only changes the state; the start comes with a later update, the next one if
      // 2000 ms have already passed.
      if (!unanswered) return {LoaderScreen::kStart, LoaderStep::kNothing};
      if (elapsedMs > LoaderScreen::kLoginWaitMs) return {LoaderScreen::kGaveUp, LoaderStep::kGiveUp};
      return {state, LoaderStep::kNothing};
    case LoaderScreen::kStart:
      return StartWhenDue(state, elapsedMs);
    // kStarted and kGaveUp are final, which keeps the intro or the menu from being opened twice.
    default:
      return {state, LoaderStep::kNothing};
  }
}

}  // namespace qlx
