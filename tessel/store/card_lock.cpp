#include "tessel/store/card_lock.h"

#include <cerrno>

#include "common/card.h"
#include "common/dosfile.h"

namespace tessel::store {

std::string LockFileName(const std::string& cardFileName) { return CompanionName(cardFileName, kLockExtension); }

namespace {

// The lock file of `cardFileName` in the current directory, by its full
// path: the lock of a card file in another directory is another lock, and
// it is released where it was taken, wherever the program is by then.
std::string LockPath(const std::string& cardFileName) {
  return dosfile::CurrentDirectory() + "/" + dosfile::DiskName(LockFileName(cardFileName));
}

bool HoldsLockOf(const StoreState& state, const std::string& cardFileName) {
  return state.cardLock.held() && dosfile::SameNameNoCase(state.cardLock.name(), LockPath(cardFileName));
}

}  // namespace

bool CardFileInUse(const StoreState& state, const std::string& cardFileName) {
  return !HoldsLockOf(state, cardFileName) && dosfile::LockHeldByOther(LockFileName(cardFileName));
}

bool LockCardFile(StoreState& state, const std::string& cardFileName) {
  if (HoldsLockOf(state, cardFileName)) return true;
  if (state.cardLock.Take(LockPath(cardFileName))) return true;
  if (errno == EWOULDBLOCK) return false;
  // No lock can be had here (a read-only directory): the file is loaded
  // without one.
  state.cardLock.Release();
  return true;
}

void ReleaseCardLock(StoreState& state) { state.cardLock.Release(); }

}  // namespace tessel::store
