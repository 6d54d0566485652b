// What sync remembers between runs, in a folder beside the card file (the
// card file's name with ".$$S", ADDRESS.$$S): one file per synced pair
// with the contact's UID, its vdir file name, the vCard as it was at the
// last sync (the base) and the card with its note as it was then. A pair
// file is replaced in one step; one that cannot be read counts as absent
// (its card and contact then meet again as new ones, and match).
// The card file and its note file change together under a journal in the
// same folder (common/sync_journal.h).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/file_names.h"
#include "common/file_ops.h"
#include "common/safe_writer.h"
#include "common/sync_journal.h"
#include "tesport/sync_card.h"

namespace tessel::tesport {

struct SyncPair {
  std::string uid;
  std::string file;   // the vCard's file name in the vdir
  std::string vcard;  // the base vCard's bytes
  SyncCard card;      // the base card
};

// The pair file's name for a UID.
// `name` in `folder`, with one slash between them.
std::string JoinPath(const std::string& folder, const std::string& name);
std::string PairFileName(const std::string& uid);
std::string PairText(const SyncPair& pair);
std::optional<SyncPair> ParsePair(const std::string& text);

// The pairs of the state folder (none when it is missing), in file-name
// order; `unreadable` gets the names of pair files that are not. False
// (errno set) when the folder is there but cannot be read.
bool ReadSyncState(const std::string& folder, std::vector<SyncPair>& pairs, std::vector<std::string>& unreadable,
                   dosfile::FileOps& ops);

// Many files replaced (or created) crash-safely in one go: each through a
// temp file (`temp` beside it), all written before any is flushed (so the
// flushes overlap), each flushed to disk, then each
// renamed over its target, the folders flushed last. A target keeps its
// permissions. On a failure before the renames nothing is replaced.
struct FileWrite {
  std::string path, temp, bytes;
};
dosfile::FileStatus ReplaceFiles(const std::vector<FileWrite>& writes, dosfile::FileOps& ops);

}  // namespace tessel::tesport
