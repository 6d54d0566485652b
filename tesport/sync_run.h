// `tesport sync`: keeps a card file and a vdir (a folder of .vcf files, as
// vdirsyncer keeps one for a CardDAV account) in step, by a three-way
// merge of each synced pair against the state of the last sync (see
// sync_state.h for the state, sync_match.h for which card is which
// contact). Per field (a card line and the vCard properties it maps to;
// the note): changed on one side, the other follows; changed on both the
// same way, nothing to do; changed differently, a conflict, which leaves
// the pair as it is unless a side is preferred. A pair deleted on one
// side goes on the other when that side is unchanged, else the changed
// side wins and comes back. New cards become new vCards, new contacts new
// cards; a new card and a new contact that give the same card are one.
//
// The card file's lock is held for the whole run; the card file and the
// note file change together (sync_state.h), each vCard through a temp
// file and a rename, the state last, so that a run cut off at any moment
// is finished by the next.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/file_names.h"
#include "common/file_ops.h"
#include "common/safe_writer.h"

namespace tessel::tesport {

enum class Prefer { None, Local, Remote };

struct SyncOptions {
  Prefer prefer = Prefer::None;
  bool dryRun = false;
};

struct SyncOutcome {
  int status = 0;                     // 0 done, 1 refused or failed, 3 conflicts left
  std::vector<std::string> changes;   // one line per change, and the conflicts (standard output)
  std::vector<std::string> messages;  // for standard error, the summary last
};

SyncOutcome RunSync(const std::string& cardFileArgument, const std::string& vdir, const SyncOptions& options,
                    dosfile::FileOps& ops);

}  // namespace tessel::tesport
