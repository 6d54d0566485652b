// The lock a tessel holds on the card file it has loaded, so that a second
// tessel (or an import, or a conversion) never loads and saves the same
// file behind its back: the card file's lock (common/card_lock.h), held
// from the load until another file is loaded or the program ends. Where no
// lock file can be made (a read-only directory) the file is loaded without
// a lock.
#pragma once
#include <string>

#include "tessel/store/record_table.h"

namespace tessel::store {

// The message of a card file that another tessel has loaded.
inline constexpr const char* kInUseMessage = "File In Use";

// True when another program holds the lock of `cardFileName`.
bool CardFileInUse(const StoreState& state, const std::string& cardFileName);

// Takes the lock of `cardFileName` (in the current directory) and gives up
// the one held before, wherever that was. False (and the old lock kept)
// when another program holds it.
bool LockCardFile(StoreState& state, const std::string& cardFileName);

// Gives up the lock and removes its file.
void ReleaseCardLock(StoreState& state);

}  // namespace tessel::store
