// The card file an import or export names, found as the manager finds
// card files: the last part of the name goes through the manager's
// base-name rule (upper case, at most 8 characters, ".TSL"), and is matched
// without regard to letter case in its folder (the current one when the
// name has none).
#pragma once
#include <string>

#include "common/companion_names.h"

namespace tessel::tesport {

struct CardTarget {
  std::string dir;       // "" for the current directory, else ending without "/"
  std::string baseName;  // the manager's base name ("ADDRESS")
  std::string cardName;  // as spelled on disk, else baseName + ".TSL"
  bool exists = false;

  // dir + "/" + name (or name alone).
  std::string Path(const std::string& name) const { return dir.empty() ? name : dir + "/" + name; }
  std::string CardPath() const { return Path(cardName); }
  // The companion file of this extension as spelled on disk; empty when missing.
  std::string FindCompanion(Companion companion) const;
};

CardTarget FindCardTarget(const std::string& argument);
// The card file of `baseName` in the same folder as `beside`.
CardTarget CardTargetNamed(const CardTarget& beside, const std::string& baseName);

}  // namespace tessel::tesport
