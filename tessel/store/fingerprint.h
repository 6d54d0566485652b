// What the journals of the store know of a file's content: a hash of its
// bytes, or that the file does not exist. A journal only has to tell a few
// known contents apart, so FNV-1a serves.
#pragma once
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::store {

struct Fingerprint {
  bool exists = false;
  uint64_t hash = 0;
  bool operator==(const Fingerprint&) const = default;
};

// The fingerprint of an existing file with no bytes yet; Add then takes
// its bytes piece by piece, so a file need not be held whole.
inline Fingerprint EmptyFingerprint() { return {true, 14695981039346656037ull}; }
inline void Add(Fingerprint& f, std::string_view bytes) {
  for (unsigned char c : bytes) f.hash = (f.hash ^ c) * 1099511628211ull;
}

inline Fingerprint FingerprintOf(const std::optional<std::string>& bytes) {
  if (!bytes) return {};
  Fingerprint f = EmptyFingerprint();
  Add(f, *bytes);
  return f;
}

// "none", or 16 hex digits.
inline std::string FingerprintText(const Fingerprint& f) {
  if (!f.exists) return "none";
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, f.hash);
  return text;
}

inline bool ParseFingerprint(const char* text, Fingerprint& f) {
  if (std::string_view(text) == "none") {
    f = {};
    return true;
  }
  f.exists = true;
  return std::sscanf(text, "%16" SCNx64, &f.hash) == 1;
}

}  // namespace tessel::store
