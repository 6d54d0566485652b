/*
 * Forwards lock calls to the cardLock in the store state; LockCardFile refuses only on InUse, so
 * other results let loading proceed.
 */
#include "tessel/store/card_lock.h"

namespace tessel::store {

bool CardFileInUse(const StoreState& state, const std::string& cardFileName) {
  return state.cardLock.InUseElsewhere(cardFileName);
}

bool LockCardFile(StoreState& state, const std::string& cardFileName) {
  return state.cardLock.Take(cardFileName) != CardLockResult::InUse;
}

void ReleaseCardLock(StoreState& state) { state.cardLock.Release(); }

}  // namespace tessel::store
