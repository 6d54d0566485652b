/*
 * Turns a path argument into a CardTarget: the folder is split off, the last part becomes a base
 * name, and a match's spelling on disk is kept over the built name.
 */
#include "tesport/card_target.h"

#include "common/card.h"
#include "common/file_names.h"

namespace tessel::tesport {

std::string CardTarget::FindCompanion(Companion companion) const {
  return dosfile::FindFileNoCase(dir, CompanionName(cardName, companion));
}

CardTarget CardTargetNamed(const CardTarget& beside, const std::string& baseName) {
  CardTarget t;
  t.dir = beside.dir;
  t.baseName = baseName;
  std::string wanted = CardFileNameFor(baseName);
  std::string found = dosfile::FindFileNoCase(t.dir, wanted);
  t.exists = !found.empty();
  t.cardName = t.exists ? found : wanted;
  return t;
}

CardTarget FindCardTarget(const std::string& argument) {
  CardTarget t;
  std::string name = argument;
  if (auto slash = argument.rfind('/'); slash != std::string::npos) {
    // A slash at index 0 means the root; substr(0, 0) would give "", the current folder.
    t.dir = slash == 0 ? "/" : argument.substr(0, slash);
    name = argument.substr(slash + 1);
  }
  return CardTargetNamed(t, MakeBaseName(name));
}

}  // namespace tessel::tesport
