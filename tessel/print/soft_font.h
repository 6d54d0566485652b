// Soft fonts: a picked .FNT file sent unchanged to the laser printer as
// permanent soft font 26, through the raw channel.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/file_ops.h"

namespace tessel {
struct Program;
}

namespace tessel::print {

class PrinterDevice;

// The printer device without the text mode: every byte passes unchanged
// (no LF after CR, no line breaking, byte 26 included). Open at the start
// of a download, closed at its end on every path (for a spooler, the
// download is one job).
class RawPrinterChannel {
 public:
  explicit RawPrinterChannel(PrinterDevice& device) : device_(device) {}
  ~RawPrinterChannel();
  RawPrinterChannel(const RawPrinterChannel&) = delete;
  RawPrinterChannel& operator=(const RawPrinterChannel&) = delete;

  // Opens the device (starts the spooler); throws PrinterError.
  void Open();
  void Send(std::string_view bytes);
  // Closes it; throws PrinterError when the spooler failed.
  void Close();

 private:
  PrinterDevice& device_;
  bool open_ = false;
};

// A byte count as "###,###": right-aligned in 7 characters, a comma
// before each group of three digits (a count of a million or more takes
// more room).
std::string FormatByteCount(std::uint32_t count);

// Sends font file `name` (ending ".FNT") as soft font 26 with the counter
// in the message slot. A failure of the printer shows the "Error" window;
// a font file that cannot be read (gone, a named pipe, a device, cut
// short while it is sent) is named in the message slot with the reason
// and the error tone, and before it is opened nothing goes to the printer.
void DownloadSoftFont(Program& program, const std::string& name, dosfile::FileOps& ops = dosfile::RealFileOps());
// The File menu's "  Download Font To LaserJet": the picker, the download
// of the picked font, then softFontDownloaded (even when nothing was
// picked).
void DownloadFontCommand(Program& program, dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::print
