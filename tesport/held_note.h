// A card's note, held only when the card has one.
#pragma once
#include <memory>
#include <utility>

#include "common/note_slot.h"

namespace tessel::tesport {

// A card's note held on the heap, only when there is one: an import and
// an export keep all the cards at once, and most cards have no note (a
// note's 21 lines take some 700 bytes even when empty). Copies are deep.
class HeldNote {
 public:
  HeldNote() = default;
  // Not explicit: a note given is a note held.
  HeldNote(NoteText note) : note_(std::make_unique<NoteText>(std::move(note))) {}
  HeldNote(const HeldNote& other) : note_(other.note_ ? std::make_unique<NoteText>(*other.note_) : nullptr) {}
  HeldNote(HeldNote&&) noexcept = default;
  HeldNote& operator=(const HeldNote& other) { return *this = HeldNote(other); }
  HeldNote& operator=(HeldNote&&) noexcept = default;
  bool has_value() const { return note_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  const NoteText& operator*() const { return *note_; }
  const NoteText* operator->() const { return note_.get(); }

 private:
  std::unique_ptr<NoteText> note_;
};

}  // namespace tessel::tesport
