/*
 * Turns a companion kind into its extension through a constant table, then puts that extension
 * over the tail of the card file name.
 */
#include "common/companion_names.h"

#include <array>

namespace tessel {
namespace {

struct CompanionEntry {
  Companion companion;
  std::string_view extension;
};

// In the order of the enumeration.
constexpr std::array<CompanionEntry, 7> kCompanions = {{
    {Companion::Notes, "tsn"},  // lower case, as the manager writes it
    {Companion::CardBackup, "$$L"},
    {Companion::NoteBackup, "$$N"},
    {Companion::Lock, "$$K"},
    {Companion::NoteRemovalJournal, "$$D"},
    {Companion::PutBackJournal, "$$P"},
    {Companion::SyncState, "$$S"},
}};

// Lookup indexes by enum value, so a misplaced row would silently name the wrong file; here it
// stops the build.
static_assert([] {
  for (std::size_t i = 0; i < kCompanions.size(); ++i)
    if (std::size_t(kCompanions[i].companion) != i || kCompanions[i].extension.size() != 3) return false;
  return true;
}());

}  // namespace

std::string_view CompanionExtension(Companion companion) { return kCompanions[std::size_t(companion)].extension; }

std::string CompanionName(std::string_view cardFileName, std::string_view extension) {
  // "BOX.CRD" keeps 7 - 3 = 4 characters, giving "BOX.$$K" for the lock. Under three characters
  // nothing is kept, as the unsigned subtraction would wrap.
  std::size_t keep = cardFileName.size() >= 3 ? cardFileName.size() - 3 : 0;
  return std::string(cardFileName.substr(0, keep)) + std::string(extension);
}

std::string CompanionName(std::string_view cardFileName, Companion companion) {
  return CompanionName(cardFileName, CompanionExtension(companion));
}

}  // namespace tessel
