// The kit's window numbers as tessel uses them, in one table. Windows that
// are never open at the same time share a number; opening a number that is
// open first removes the window that holds it, so two windows that may be
// open together must have numbers of their own.
#pragma once

namespace tessel::windows {

inline constexpr int kFilePicker = 1;       // the file list of Load, Delete, Import, Font
inline constexpr int kSearchPrompt = 1;     // "Search for:"
inline constexpr int kSortMenu = 1;
inline constexpr int kCopiesPrompt = 1;     // the dot-matrix jobs' copies
inline constexpr int kUnsavedNotes = 1;     // "You have created a note & must SAVE your work"
inline constexpr int kKeyHelp = 2;          // the record editor's key help beside the card
inline constexpr int kDownloadError = 2;    // the font download's printer problem
inline constexpr int kConfirmDelete = 3;    // the file picker's delete question
inline constexpr int kPrintStatus = 3;      // the printer prompts and progress, the Note Menu's printing too
inline constexpr int kNamePrompt = 4;       // Save As and New file names
inline constexpr int kDirectoryPrompt = 4;  // "Change Drive \ Directory"
inline constexpr int kCaptureRename = 4;    // the capture file's new name
inline constexpr int kSetupError = 4;       // the laser setup's error
inline constexpr int kNote = 6;             // the note window (the calendar draws in it too)
inline constexpr int kFontPrompt = 7;       // the laser jobs' soft font question
inline constexpr int kEnvelopeFeed = 8;     // "Center or Right Envelope Feed"
inline constexpr int kMemoSwapWarning = 9;
inline constexpr int kHelp = 10;            // the help viewer

}  // namespace tessel::windows
