// A card's note, held only when the card has one.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "common/note_slot.h"

namespace tessel::tesport {

// A card's note held on the heap, only when there is one, and packed: an
// import and an export keep all the cards at once, and a note's 21 lines
// as strings take some 1.7 KB even when they are blank. The lines are
// kept in one string without their trailing blanks, which their lengths
// bring back, so the note comes out byte for byte as it went in. Copies
// are deep.
class HeldNote {
 public:
  HeldNote() = default;
  // Not explicit: a note given is a note held.
  HeldNote(const NoteText& note) : packed_(std::make_unique<Packed>()) {
    for (std::size_t i = 0; i < note.size(); ++i) {
      const std::string& line = note[i];
      std::size_t kept = line.find_last_not_of(' ') + 1;  // 0 for a blank line
      packed_->text.append(line, 0, kept);
      packed_->kept[i] = uint32_t(kept);
      packed_->full[i] = uint32_t(line.size());
    }
    packed_->text.shrink_to_fit();
  }
  HeldNote(const HeldNote& other) : packed_(other.packed_ ? std::make_unique<Packed>(*other.packed_) : nullptr) {}
  HeldNote(HeldNote&&) noexcept = default;
  HeldNote& operator=(const HeldNote& other) { return *this = HeldNote(other); }
  HeldNote& operator=(HeldNote&&) noexcept = default;
  bool has_value() const { return packed_ != nullptr; }
  explicit operator bool() const { return has_value(); }

  // The note's lines into `note`, whose strings' room is reused.
  void UnpackInto(NoteText& note) const {
    std::size_t at = 0;
    for (std::size_t i = 0; i < note.size(); ++i) {
      note[i].assign(packed_->text, at, packed_->kept[i]);
      note[i].append(packed_->full[i] - packed_->kept[i], ' ');
      at += packed_->kept[i];
    }
  }
  NoteText Unpacked() const {
    NoteText note;
    UnpackInto(note);
    return note;
  }
  // The lines unpacked once, on first use, and held from then on.
  const NoteText& operator*() const {
    if (!open_) open_ = std::make_unique<NoteText>(Unpacked());
    return *open_;
  }
  const NoteText* operator->() const { return &**this; }

 private:
  struct Packed {
    std::string text;
    std::array<uint32_t, kNoteLineCount> kept{}, full{};  // each line without and with its trailing blanks
  };
  std::unique_ptr<Packed> packed_;
  mutable std::unique_ptr<NoteText> open_;
};

}  // namespace tessel::tesport
