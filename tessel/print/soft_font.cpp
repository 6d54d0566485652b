#include "tessel/print/soft_font.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "kit/kit.h"
#include "tessel/editor/file_picker.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/print/pcl.h"
#include "tessel/print/printer_prompts.h"
#include "tessel/program.h"
#include "tessel/window_numbers.h"

namespace tessel::print {
namespace {

using editor::kLabelColour;
using editor::kMessageColumn;
using editor::kMessageRow;
using editor::kMessageWidth;
using editor::kPanelColour;

constexpr std::uint32_t kChunk = 4096;
constexpr int kCounterColumn = 14;

// A failure of the font file itself (not of the printer): what happened
// to the file, for the message slot.
struct FontFileError {
  dosfile::FileStatus status;
};

// The font's name without ".FNT" and the reason, in the 19 characters of
// the message slot: "COURIER: Not found"; a long name gives up the blank,
// then its own end.
std::string FontProblemText(const std::string& name, int error, std::string_view reason) {
  std::string base = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
  const std::string because = reason.empty() ? dosfile::ShortReason(error) : std::string(reason);
  std::string text = base + ": " + because;
  if (text.size() > std::size_t(kMessageWidth)) text = base + ":" + because;
  if (text.size() > std::size_t(kMessageWidth)) {
    base.resize(std::size_t(kMessageWidth) - 1 - std::min(because.size(), std::size_t(kMessageWidth) - 2));
    text = (base + ":" + because).substr(0, std::size_t(kMessageWidth));
  }
  return text;
}

[[noreturn]] void FontFails(const std::string& name, std::string_view step, int error, std::string_view reason = "") {
  FontFileError failure{dosfile::FileStatus::Failed("Font", name, step, error)};
  failure.status.summary = FontProblemText(name, error, reason);
  throw failure;
}

// The font file, open for reading; closed on every path.
class FontFile {
 public:
  explicit FontFile(dosfile::FileOps& ops) : ops_(ops) {}
  ~FontFile() { Close(); }
  // Opens a plain file (a directory, a device or a named pipe, also
  // through a link, is refused before anything is read from it) and gives
  // its size.
  std::uint32_t Open(const std::string& name) {
    name_ = name;
    struct stat info {};
    dosfile::FileStatus status = dosfile::OpenRegularFile(name, fd_, "Font", ops_, O_RDONLY, &info);
    if (!status) FontFails(name, "open", status.errorNumber);
    if (info.st_size > off_t(UINT32_MAX)) FontFails(name, "size", EFBIG);
    return std::uint32_t(info.st_size);
  }
  // Exactly `count` bytes; a file that shrank or vanished under us fails.
  void Read(char* buffer, std::uint32_t count) {
    const ssize_t got = dosfile::ReadFully(ops_, fd_, buffer, count);
    if (got < 0) FontFails(name_, "read", errno);
    if (std::uint32_t(got) < count) FontFails(name_, "read: ended before its size", EIO, "Cut short");
  }
  void Close() {
    if (fd_ >= 0) ops_.Close(fd_);
    fd_ = -1;
  }

 private:
  dosfile::FileOps& ops_;
  std::string name_;
  int fd_ = -1;
};

void ShowDownloadProblem(Program& program) {
  editor::Beep(program);
  int window = windows::kDownloadError;
  kit::MakeWindow(program.kit, 10, 17, 77, 19, 1, 31, "Error", window);
  kit::PrintInWindow(program.kit, windows::kDownloadError,
                     " PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART DOWNLOAD");
  program.print.job.promptKey = WaitForKeystroke(program);
  kit::RemoveWindow(program.kit, windows::kDownloadError);
  editor::PrintAt(program, kMessageRow, kMessageColumn, std::string(kMessageWidth, ' '));
}

}  // namespace

RawPrinterChannel::~RawPrinterChannel() {
  if (!open_) return;
  try {
    Close();
  } catch (const PrinterError&) {
  }
}

void RawPrinterChannel::Open() {
  device_.Open();
  open_ = true;
}

void RawPrinterChannel::Send(std::string_view bytes) { device_.Send(bytes); }

void RawPrinterChannel::Close() {
  open_ = false;
  device_.EndJob();
}

std::string FormatByteCount(std::uint32_t count) {
  std::string digits = std::to_string(count);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  if (text.size() < 7) text.insert(0, 7 - text.size(), ' ');
  return text;
}

void DownloadSoftFont(Program& program, const std::string& name, dosfile::FileOps& ops) {
  RawPrinterChannel channel(program.print.printer);
  FontFile file(ops);
  try {
    // The file first: one that cannot be read costs the printer nothing
    // (its fonts are deleted only when a font is on its way).
    const std::uint32_t size = file.Open(name);
    channel.Open();
    editor::ClearMessage(program);
    editor::PrintAt(program, kMessageRow, kMessageColumn, "Sending\xAF", kLabelColour);
    program.console.Refresh();
    channel.Send(pcl::DeleteSoftFonts());
    channel.Send(pcl::FontNumber26());
    if (size == 0) {
      editor::Beep(program);
      editor::PrintAt(program, kMessageRow, kMessageColumn, "File has 0 fonts...", kLabelColour);
      editor::SetColour(program, kPanelColour);
      file.Close();
      channel.Close();
      return;
    }
    std::string buffer(kChunk, '\0');
    std::uint32_t remaining = size, sent = 0;
    while (remaining > 0) {
      const std::uint32_t chunk = remaining > kChunk ? kChunk : remaining;
      sent += chunk;
      file.Read(buffer.data(), chunk);
      channel.Send(std::string_view(buffer.data(), chunk));
      editor::PrintAt(program, kMessageRow, kCounterColumn, FormatByteCount(sent), kLabelColour);
      program.console.Refresh();
      remaining -= chunk;
    }
    channel.Send(pcl::MakeFontPermanent());
    channel.Send(pcl::SoftFont26());
    file.Close();
    channel.Close();
  } catch (const PrinterError&) {
    file.Close();
    // The device's failure was the one reported; the spooler's own end
    // adds nothing to it.
    try {
      channel.Close();
    } catch (const PrinterError&) {
    }
    ShowDownloadProblem(program);
    editor::SetColour(program, kPanelColour);
    return;
  } catch (const FontFileError& failure) {
    // The file is at fault, not the printer: its name and what happened
    // to it, as for any other file.
    file.Close();
    try {
      channel.Close();
    } catch (const PrinterError&) {
    }
    editor::ReportFileStatus(program, failure.status);
    editor::SetColour(program, kPanelColour);
    return;
  }
  // A name longer than the 8.3 names the slot was made for is cut to it.
  const std::string shown = name.substr(0, name.size() >= 4 ? name.size() - 4 : 0) + " Downloaded";
  editor::PrintAt(program, kMessageRow, kMessageColumn, shown.substr(0, kMessageWidth), kLabelColour);
  editor::SetColour(program, kPanelColour);
}

void DownloadFontCommand(Program& program, dosfile::FileOps& ops) {
  const std::string picked = editor::FilePicker(program, "*.FNT", editor::PickerMode::Font, ops);
  if (!picked.empty()) DownloadSoftFont(program, picked, ops);
  program.print.softFontDownloaded = true;
}

}  // namespace tessel::print
