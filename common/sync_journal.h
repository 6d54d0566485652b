// The card file and its note file changed together by `tesport sync`: a
// journal in the sync's state folder beside the card file (the card file's
// name with ".$$S") holds both files' new bytes and what each was before.
// It is written before either file and removed once both are replaced
// (the note file first). Whoever finds one (the next sync, or tessel's
// load) finishes it: each file still as it was before is replaced; when
// either file has changed otherwise since, the journal is out of date and
// dropped, the files left as they are. Terminating signals wait meanwhile.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/companion_names.h"
#include "common/file_names.h"
#include "common/file_ops.h"
#include "common/safe_writer.h"

namespace tessel {

// The fields of sync's files: "KEY LENGTH\nBYTES\n", or "KEY none\n".
void PutSyncField(std::string& out, std::string_view key, const std::optional<std::string>& value);
// Reads the field `key` at `at` and moves past it; false when there is none.
bool GetSyncField(std::string_view text, std::size_t& at, std::string_view key, std::optional<std::string>& value);

// Both files' bytes before and after the step (nullopt: no such file).
struct TwoFileStep {
  std::string cardFile, noteFile;
  std::optional<std::string> cardBefore, cardAfter, notesBefore, notesAfter;
};

// Replaces the note file, then the card file, under the journal in
// `stateFolder`; on a failure both are put back (the journal stays when
// even that fails, for the next run).
dosfile::FileStatus RunTwoFileStep(const std::string& stateFolder, const TwoFileStep& step,
                                   dosfile::FileOps& ops = dosfile::RealFileOps());
// Finishes a step that was cut short; `finished` says whether it was.
dosfile::FileStatus FinishTwoFileStep(const std::string& stateFolder, const std::string& cardFile,
                                      const std::string& noteFile, bool& finished,
                                      dosfile::FileOps& ops = dosfile::RealFileOps());
bool TwoFileStepPending(const std::string& stateFolder);

// For the card file `cardFile` (a name, or a path), as a load or an import
// finds it: finishes its sync's step, if one was cut short.
dosfile::FileStatus FinishSyncStep(const std::string& cardFile, dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel
