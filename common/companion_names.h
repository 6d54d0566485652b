// The companion files of a card file: files beside it that share its base
// name and differ in the last three characters of the name. Every program
// names them through this one table, so that they all mean the same files.
#pragma once
#include <string>
#include <string_view>

namespace tessel {

enum class Companion {
  Notes,               // the note file
  CardBackup,          // the card file as it was loaded
  NoteBackup,          // the note file as it was loaded
  Lock,                // held by the program that has the card file open
  NoteRemovalJournal,  // a note removal under way
  PutBackJournal,      // a put-back after saving under a new name
  SyncState,           // the folder of tesport sync's state and journal
};

// The extension of a companion as a new file of that kind is spelled
// ("tsn", "$$L", "$$N", "$$K", "$$D", "$$P", "$$S"); existing files are matched
// without regard to case.
std::string_view CompanionExtension(Companion companion);

// A companion file name: the card file name (a path may go before it)
// with its last three characters replaced by `extension`.
std::string CompanionName(std::string_view cardFileName, std::string_view extension);
std::string CompanionName(std::string_view cardFileName, Companion companion);

// The temp file a card file is written through, beside it.
inline constexpr const char* kCardTempName = "tempfile.$$$";

}  // namespace tessel
