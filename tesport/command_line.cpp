/*
 * Runs one command from its argument list and turns the result into messages and an exit status.
 * RunTesport picks the command by the first argument; import and export share Parse, while sync
 * reads its own options. Import lays out each contact as a card while the sources are still being
 * read, then hands all held cards on in one call. Export streams cards into a sink, or reads them
 * whole for a folder. Wrong usage is thrown as UsageError up to RunTesport, while Import and
 * Export catch InputError themselves.
 */
#include "tesport/command_line.h"

#include <sys/stat.h>

#include <algorithm>

#include <new>

#include "common/console/text_stream.h"
#include "common/program_info.h"
#include "common/safe_writer.h"
#include "tesport/card_layout.h"
#include "tesport/exporter.h"
#include "tesport/importer.h"
#include "tesport/sources.h"
#include "tesport/sync_run.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {

const char* const kHelpText =
    "Usage:\n"
    "  tesport import [--from vcard|csv|vdir|abook] [--split | --drop-notes]\n"
    "                 [--force] [--report FILE] [--no-transliterate]\n"
    "                 SOURCE... CARDFILE\n"
    "  tesport export [--to vcard|csv|vdir] CARDFILE [DEST]\n"
    "  tesport sync [--prefer local|remote] [--dry-run] CARDFILE VDIR\n"
    "  tesport -h | --help | --version\n"
    "\n"
    "import appends the contacts of the SOURCEs (files, a vdir folder, - for standard\n"
    "input) to CARDFILE, named as tessel names card files (ADDRESS for ADDRESS.TSL),\n"
    "and their notes to its note file. Without --from the content decides: BEGIN:VCARD\n"
    "is vCard (2.1, 3.0, 4.0), a [format] section abook's file, a folder a vdir, and\n"
    "anything else CSV with a header row (comma, semicolon or tab).\n"
    "  --split       more card files (CARDFILE, then the name with 2, 3 ...) when one\n"
    "                would pass 1201 cards or 246 notes (at most 50 card files)\n"
    "  --drop-notes  import every card; only the first 246 notes are kept, the\n"
    "                others are named on standard error\n"
    "  --force       go on although the card backup (.$$L) says tessel has the file\n"
    "                open: for a backup left by a crash\n"
    "  --report FILE write every text that was cut or transliterated (contact, line,\n"
    "                original, text on the card) to FILE as UTF-8 CSV\n"
    "  --no-transliterate  letters of other scripts become \"?\" instead of Latin\n"
    "A CSV file needs a header row; contacts without any text are skipped, and a\n"
    "source without contacts is refused.\n"
    "\n"
    "export writes CARDFILE and its notes as vCard 4.0 (the default), CSV (--to csv,\n"
    "or a DEST ending .csv) or a vdir (--to vdir, or a DEST that is a folder: one\n"
    "UID.vcf per card). DEST is a file, a folder, or - or nothing for standard output.\n"
    "\n"
    "sync keeps CARDFILE and VDIR (the folder of .vcf files that vdirsyncer syncs\n"
    "with a CardDAV server) in step: a three-way merge of each card and its contact\n"
    "against the state of the last sync (CARDFILE's name with .$$S). A field changed\n"
    "on one side goes to the other; one changed differently on both is a conflict,\n"
    "listed and left as it is (exit 3) unless --prefer local or --prefer remote\n"
    "settles it. --dry-run prints what would change and writes nothing.\n"
    "\n"
    "How a contact becomes a card:\n"
    "  line 1  the formatted name         memo 1  the organisation\n"
    "  line 2  the street                 memo 2  the second phone\n"
    "  line 3  locality, region, code     memo 3  the second e-mail\n"
    "          (\"Maple Falls, WA 98266\")  memo 4  the birthday (yy-mm-dd)\n"
    "  line 4  the first phone\n"
    "  line 5  the first e-mail\n"
    "  the note (21 lines of 75): further phones, e-mails and addresses, URLs,\n"
    "          nickname, title, fax, custom fields, the full text of anything cut,\n"
    "          then the contact's own note. A contact that fits on the card gets\n"
    "          none; a birthday whose two-digit year would read as another century\n"
    "          keeps its whole date there too (\"Birthday: 1926-05-02\").\n"
    "Texts longer than their line are cut (the whole text goes into the note);\n"
    "names in other scripts are read into Latin with ICU (\u0418\u0432\u0430\u043d\u043e\u0432 -> Ivanov), keeping\n"
    "the letters code page 437 has (\u00e9, \u00fc, \u00f1). The summary counts both and names the\n"
    "first contacts changed; --report lists every text.\n"
    "On export a line becomes a typed property only where its look or the import\n"
    "says so: a phone number (extensions, vanity letters too) TEL, name@host.domain\n"
    "EMAIL, http... or www. URL, a yy-mm-dd memo 4 BDAY, a line 3 like \"Place, ST\n"
    "12345\" ADR with line 2; a card laid out as import lays contacts out also has\n"
    "ADR from lines 2-3 and ORG from memo 1. A line import cut is exported whole\n"
    "from the note. Every TEL has a TYPE: the note's kind (Mobile:, Work phone:,\n"
    "Fax: ...), else home, cell, work in turn. Other lines and the note are NOTE.\n"
    "Every card also carries its nine lines and its note in X-TESSEL- properties\n"
    "(columns in CSV), so that importing an export gives the same cards byte for\n"
    "byte, with the same notes.\n";

namespace {

// A message as it may reach a terminal: names and lines from the sources
// are the contacts' own, so no control character (ESC above all) passes;
// each becomes "?".
std::string Printable(std::string_view text) {
  std::string utf8 = NormalizeUtf8(text), out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t start = pos;
    char32_t cp = NextCodePoint(utf8, pos);
    // The second range is DEL (0x7F) and the C1 controls up to 0x9F, which some terminals obey as
    // they do ESC sequences. Line feeds fall under the first range, so a name holding one cannot
    // break a message into two lines.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) out += '?';
    else out.append(utf8, start, pos - start);
  }
  return out;
}

// One write for the whole line, so that lines of two programs writing to
// the same terminal do not mix.
void Tell(console::TextOut& err, std::string_view message, bool withName = true) {
  // The closing "\n" is added after Printable has run, as it would come out as "?" otherwise.
  err.Write((withName ? "tesport: " : "") + Printable(message) + "\n");
}

// What Parse hands to Import and Export. `format` is still the name as typed, which each command
// checks with FormatFromName; when it is not set, the content or the DEST decides.
struct Arguments {
  std::vector<std::string> positional;
  std::optional<std::string> format;
  ImportOptions options;
  std::string report;        // --report FILE
  bool transliterate = true; // --no-transliterate turns it off
};

// Carries a wrong command line up to RunTesport, which prints the message and returns 2. It has no
// base class, so a handler for std::exception would let it pass.
struct UsageError {
  std::string message;
};

// Starts at index 1 because args[0] is the command. Options may stand before, between or after the
// names. For export the import-only branches are skipped, so "--split" ends as an unknown option
// there. How many names are needed is left to the command.
Arguments Parse(const std::vector<std::string>& args, bool import) {
  Arguments a;
  const std::string formatOption = import ? "--from" : "--to";
  bool optionsEnd = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" counts as a name, since it stands for standard input or output. After "--"
    // everything does, so a file called "--force" can still be given.
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      a.positional.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == formatOption || arg.starts_with(formatOption + "=")) {
      // Both "--from csv" and "--from=csv" are taken. The check for a last argument has to come
      // before args[++i], which would read past the end. The value is taken even if it begins with
      // "-", and a repeated option overwrites the earlier one.
      if (arg == formatOption && i + 1 == args.size()) throw UsageError{formatOption + " needs a format"};
      a.format = arg == formatOption ? args[++i] : arg.substr(formatOption.size() + 1);
    } else if (import && arg == "--split") {
      a.options.split = true;
    } else if (import && arg == "--drop-notes") {
      a.options.dropNotes = true;
    } else if (import && arg == "--force") {
      a.options.force = true;
    } else if (import && arg == "--no-transliterate") {
      a.transliterate = false;
    } else if (import && (arg == "--report" || arg.starts_with("--report="))) {
      if (arg == "--report" && i + 1 == args.size()) throw UsageError{"--report needs a FILE"};
      a.report = arg == "--report" ? args[++i] : arg.substr(9);
      // An empty `report` means later on that no report was asked for, so "--report=" is refused
      // here instead of being dropped without a word.
      if (a.report.empty()) throw UsageError{"--report needs a FILE"};
    } else {
      throw UsageError{"unknown option " + arg};
    }
  }
  return a;
}

int Sync(const std::vector<std::string>& args, console::TextOut& out, console::TextOut& err, dosfile::FileOps& ops) {
  SyncOptions options;
  std::vector<std::string> positional;
  bool optionsEnd = false, preferGiven = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Unlike in Parse, a lone "-" is no name here: it falls through to the unknown options unless
    // "--" came before it.
    if (optionsEnd || arg.empty() || arg[0] != '-') {
      positional.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--dry-run") {
      options.dryRun = true;
    } else if (arg == "--prefer" || arg.starts_with("--prefer=")) {
      if (arg == "--prefer" && i + 1 == args.size()) throw UsageError{"--prefer needs local or remote"};
      std::string side = arg == "--prefer" ? args[++i] : arg.substr(9);
      if (side != "local" && side != "remote") throw UsageError{"--prefer takes local or remote, not " + side};
      // A second --prefer is refused even when both name the same side, whereas Parse lets the
      // last value of a repeated option count.
      if (preferGiven) throw UsageError{"give --prefer once"};
      preferGiven = true;
      options.prefer = side == "local" ? Prefer::Local : Prefer::Remote;
    } else {
      throw UsageError{"unknown option " + arg};
    }
  }
  if (positional.size() != 2) throw UsageError{"sync takes the CARDFILE and the VDIR"};
  SyncOutcome outcome = RunSync(positional[0], positional[1], options, ops);
  // The changes go to `out` and the messages to `err`, so the list of changes can be piped on by
  // itself.
  for (const std::string& line : outcome.changes) out.Write(Printable(line) + "\n");
  // The last message goes without the program's name unless the status is 1. With three messages
  // and status 3, the first two get "tesport: " and the third does not; with status 1 all three
  // get it.
  for (std::size_t i = 0; i < outcome.messages.size(); ++i)
    Tell(err, outcome.messages[i], !(outcome.status != 1 && i + 1 == outcome.messages.size()));
  return outcome.status;
}

// The order of steps matters: usage is checked before a source is touched, all sources are read
// before ImportCards is called, and the report comes last because it tells of cards already added.
int Import(const Arguments& a, console::TextIn& in, console::TextOut& err, dosfile::FileOps& ops) {
  if (a.positional.size() < 2) throw UsageError{"import needs at least one SOURCE and the CARDFILE"};
  if (a.options.split && a.options.dropNotes) throw UsageError{"give one of --split and --drop-notes"};
  std::optional<Format> format;
  if (a.format) {
    format = FormatFromName(*a.format);
    if (!format) throw UsageError{"--from takes vcard, csv, vdir or abook, not " + *a.format};
  }
  // The last name is the card file and those before it are sources: "a.vcf b.csv ADDRESS" gives
  // two sources and the target ADDRESS.
  std::vector<std::string> sources(a.positional.begin(), a.positional.end() - 1);
  // Each contact is laid out as a card as soon as it is read, and reading
  // stops once the cards cannot fit: memory stays a small multiple of what
  // the import can write, whatever the sources hold.
  const std::size_t maxContacts = std::size_t(kMaxCards) * (a.options.split ? kMaxSplitFiles : 2);
  // One tally goes through the whole import: LayOutContact gets it for each contact, then
  // ImportCards, ChangesLine and ChangesReport. `transliterate` therefore has to be set before the
  // first contact is laid out.
  ImportTally tally;
  tally.transliterate = a.transliterate;
  HeldCards cards;
  // Room for the cards at once, so that they are never moved: no contact
  // takes fewer than about 32 bytes of its file, and reading stops past
  // maxContacts. Room not filled costs no memory.
  std::size_t expected = 0;
  for (const std::string& source : sources) {
    struct stat st;
    // A regular file of 64,000 bytes counts as 2,000 contacts. Folders and sources that Stat fails
    // on add nothing to the estimate, which is no error at this point.
    if (ops.Stat(source, &st) == 0 && S_ISREG(st.st_mode)) expected += std::size_t(st.st_size) / 32;
  }
  // The cap keeps a very large file, for instance one full of photos, from asking for far more
  // room than the cards read can take.
  cards.records.reserve(std::min(expected, maxContacts + 1));
  SourcesRead read;
  try {
    // The sink fills `cards` and `tally` by reference while the sources are being read. If a later
    // source throws InputError, the return below drops the cards of the earlier ones too, so an
    // import takes all its sources or none.
    read = ReadSources(
        sources, format, in, ops,
        [&](Contact&& contact) {
          ImportedCard card = LayOutContact(contact, tally);
          // A contact with nothing for a card (a blank row, a vCard of a
          // photo only) makes no blank card; a card of an export stays as
          // it was.
          if (!contact.raw && HasNoText(card)) ++tally.contactsSkipped;
          else cards.Add(std::move(card));
        },
        maxContacts);
  } catch (const InputError& e) {
    Tell(err, e.Message() + "; nothing written");
    return 1;
  }
  // Shown before the test for no cards, so that the notices come out even when the import ends
  // there.
  for (const std::string& notice : read.notices) Tell(err, notice);
  if (cards.empty()) {
    std::string why = sources.size() == 1 ? "the source holds no contacts" : "the sources hold no contacts";
    // Tells a source without contacts from one whose contacts were all skipped: "the source holds
    // no contacts with text (3 without)".
    if (tally.contactsSkipped > 0) why += " with text (" + std::to_string(tally.contactsSkipped) + " without)";
    Tell(err, "0 cards: " + why + "; nothing written");
    return 1;
  }
  // `a` is const and `more` is known only after reading, so the options are copied before
  // moreContacts is set.
  ImportOptions options = a.options;
  options.moreContacts = read.more;
  ImportOutcome outcome = ImportCards(cards, tally, a.positional.back(), options, ops);
  for (std::size_t i = 0; i < outcome.messages.size(); ++i) {
    // On success the last message is the summary and goes without the program's name; on failure
    // each message carries it.
    bool summary = outcome.ok && i + 1 == outcome.messages.size();
    Tell(err, outcome.messages[i], !summary);
  }
  if (!outcome.ok) return 1;
  if (std::string changes = ChangesLine(tally, a.report); !changes.empty()) Tell(err, changes, false);
  if (!a.report.empty()) {
    // The cards are in their files by now, so a failure here returns 1 but takes nothing back, and
    // the message has to say so.
    dosfile::FileStatus status = dosfile::ReplaceFile(a.report, ChangesReport(tally), "Report", ops);
    if (!status) {
      Tell(err, "the cards were added, but the report was not written: " + status.detail);
      return 1;
    }
  }
  return 0;
}

// Folds A to Z in `text` only, so `tail` must be given in lower case: "LIST.CSV" ends with ".csv",
// but a tail of ".CSV" would match nothing.
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = text[text.size() - tail.size() + i];
    if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != tail[i]) return false;
  }
  return true;
}

// Settles the format first, then writes by one of three ways: a folder, standard output or a
// single file. Failed writes are kept in `status`, while bad input arrives as InputError. The
// closing count goes to `err`, so it cannot end up inside an export on standard output.
int Export(const Arguments& a, console::TextOut& out, console::TextOut& err, dosfile::FileOps& ops) {
  if (a.positional.empty() || a.positional.size() > 2) throw UsageError{"export takes the CARDFILE and at most one DEST"};
  std::string dest = a.positional.size() == 2 ? a.positional[1] : "-";
  std::optional<Format> format;
  if (a.format) {
    format = FormatFromName(*a.format);
    // FormatFromName knows abook because import reads it, so the name has to be refused separately
    // here.
    if (!format || format == Format::Abook) throw UsageError{"--to takes vcard, csv or vdir, not " + *a.format};
  } else {
    struct stat st;
    // A trailing "/" asks for a folder even if there is none yet; without it the folder must
    // exist. Otherwise the ending decides: "out/" gives a vdir, "list.CSV" a CSV file, "list.txt"
    // and "-" vCards.
    bool folder = dest != "-" && (dest.ends_with("/") || (ops.Stat(dest, &st) == 0 && S_ISDIR(st.st_mode)));
    format = folder ? Format::Vdir : EndsWithNoCase(dest, ".csv") ? Format::Csv : Format::Vcard;
  }
  // Only an explicit --to vdir can get here with "-", since the choice above does not pick a
  // folder for it.
  if (format == Format::Vdir && dest == "-") throw UsageError{"a vdir export needs a DEST folder"};
  dosfile::FileStatus status;
  std::size_t n = 0;
  try {
    if (format == Format::Vdir) {
      // Read whole first: a card file that cannot be read leaves the
      // folder as it was.
      CardsWithNotes file = ReadCardsWithNotes(a.positional[0], ops);
      status = ExportVdir(file, dest, ops);
      n = file.cards.size();
    } else {
      CardStream cards(a.positional[0], ops);
      // Both sinks below return whether their write worked and leave the reason in `status`, which
      // is looked at after the try block.
      auto exportTo = [&](const TextSink& sink) {
        return format == Format::Csv ? ExportCsv(cards, sink) : ExportVcards(cards, sink);
      };
      if (dest == "-") {
        exportTo([&](std::string_view piece) {
          if (!out.Write(piece)) status = dosfile::FileStatus::Failed("Export", "standard output", "write", errno);
          return bool(status);
        });
      } else {
        // Written in pieces into the temp file, which replaces DEST only
        // once all of it is there; a failed read removes the temp file.
        dosfile::SafeWriter writer(ops, "Export");
        status = writer.Begin(dest);
        if (status) exportTo([&](std::string_view piece) { return bool(status = writer.Write(piece)); });
        // Commit is reached only if Begin and the last write succeeded. An InputError thrown while
        // cards are read jumps past it, and `writer` is then destroyed uncommitted.
        if (status) status = writer.Commit();
      }
      n = cards.count();
    }
  } catch (const InputError& e) {
    Tell(err, e.Message());
    return 1;
  }
  if (!status) {
    Tell(err, "export failed: " + status.detail);
    return 1;
  }
  Tell(err, std::to_string(n) + (n == 1 ? " card" : " cards") + " exported to " + (dest == "-" ? "standard output" : dest),
       false);
  return 0;
}

}  // namespace

// Help and version are matched as the first argument only, so "import --help" goes to Parse and is
// refused as an unknown option.
int RunTesport(const std::vector<std::string>& args, console::TextIn& in, console::TextOut& out, console::TextOut& err,
               dosfile::FileOps& ops) {
  try {
    if (args.empty()) throw UsageError{"tell it what to do: import, export, sync or --help"};
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
      out.Write(kHelpText);
      return 0;
    }
    if (args[0] == "--version") {
      out.Write(std::string("tesport ").append(Version()) + "\n");
      return 0;
    }
    if (args[0] == "import") return Import(Parse(args, true), in, err, ops);
    if (args[0] == "export") return Export(Parse(args, false), out, err, ops);
    if (args[0] == "sync") return Sync(args, out, err, ops);
    throw UsageError{"unknown command " + args[0]};
  } catch (const UsageError& e) {
    Tell(err, e.message);
    err.Write("Try 'tesport --help'.\n");
    return 2;
  } catch (const std::bad_alloc&) {
    // Every file is written only once everything is made, so nothing is
    // written when memory runs out.
    err.Write("tesport: out of memory; nothing written\n");
    return 1;
  }
}

}  // namespace tessel::tesport
