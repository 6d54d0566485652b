#!/usr/bin/env python3
"""Writes the print jobs the tesprint tests read, byte by byte as tessel's
print jobs send them. Run it in this directory after changing it; the .bin
files are kept in the repository.

Every job goes through the printer channel in text mode:
  - a CR written as text is followed by an LF; an end of line is CR LF;
  - a number inside a PCL sequence is written blank (or "-"), digits, blank;
  - a tab to column n sends blanks up to column n - 1 counted from 0, after
    ending the line if the line is already past it.
The channel's column counter starts at 0 for each job here (a fresh run).
"""

ESC = b"\x1b"


class Channel:
    def __init__(self):
        self.out = bytearray()
        self.column = 0

    def text(self, data):
        if isinstance(data, str):
            data = data.encode("cp437")
        for b in data:
            if b == 13:
                self.out += b"\r\n"
                self.column = 0
                continue
            self.out.append(b)
            if b >= 32:
                self.column += 1
            elif b == 8 and self.column > 0:
                self.column -= 1

    def end_line(self):
        self.out += b"\r\n"
        self.column = 0

    def integer(self, n):
        self.text((" " if n >= 0 else "-") + str(abs(n)) + " ")

    def tab(self, n):
        n = max(n, 0)
        if n > 255:
            n %= 255
        target = max(n - 1, 0)
        if self.column > target:
            self.end_line()
        self.text(" " * (target - self.column))


def card(*lines):
    """A record: lines 1-5 of 35 characters, memo lines 6-9 of 20."""
    lines = list(lines) + [""] * (9 - len(lines))
    return [l.ljust(35)[:35] for l in lines[:5]] + [l.ljust(20)[:20] for l in lines[5:9]]


BLANK = card()
CARDS = [
    card("Ada Lovelace", "12 St James's Square", "London SW1Y 4JH", "England",
         "020 7946 0001", "Analyst", "Engine notes", "", "Since 1843"),
    card("Charles Babbage", "1 Dorset Street", "Marylebone", "London W1U 4EG",
         "020 7946 0002", "Engineer"),
    card("Jürg Müller", "Bahnhofstrasse 1", "8001 Zürich", "Schweiz", "044 668 18 00"),
]


def many(n):
    """n records: the three above, then numbered ones."""
    out = list(CARDS[:n])
    for i in range(len(out) + 1, n + 1):
        out.append(card(f"Person {i:04d}", f"{i} Long Road", f"Town {i}", "Country",
                        f"555-{i:04d}", f"memo {i}"))
    return out


def table(records, room=1201 + 2):
    """The record table: records 1.. then blank spare records up to its room."""
    return [None] + records + [BLANK] * (room - len(records))


def laser_setup(ch, orientation):
    """LaserSetup(2, orientation, 12) with no soft font downloaded."""
    ch.text(ESC + b"E")
    ch.text(ESC + b"(10U")
    ch.text(ESC + b"&l1E")
    ch.text(ESC + b"&l"); ch.integer(2); ch.text(b"a"); ch.integer(orientation); ch.text(b"O")
    ch.text(ESC + b"(s"); ch.integer(12); ch.text(b"H")


def address_block(ch, rec, column, all_five):
    for k in range(3):
        ch.tab(column); ch.text(rec[k]); ch.end_line()
    if all_five:
        for k in (3, 4):
            ch.tab(column); ch.text(rec[k]); ch.end_line()
    else:
        ch.end_line(); ch.end_line()


def memo_block(ch, rec):
    for k in range(5, 9):
        ch.tab(10); ch.text(rec[k]); ch.end_line()
    for _ in range(3):
        ch.end_line()


def laser_envelope(feed="C", all_five=True):
    """Entry 1: the shown record (Ada) on a landscape envelope."""
    ch = Channel(); rec = CARDS[0]
    laser_setup(ch, 1)
    ch.text(ESC + b"&a0c0R")
    ch.text(ESC + (b"&a25R" if feed == "C" else b"&a10R"))
    for k in range(3):
        ch.text(ESC + b"&a3400H"); ch.text(rec[k]); ch.end_line()
    if all_five:
        for k in (3, 4):
            ch.text(ESC + b"&a3400H"); ch.text(rec[k]); ch.end_line()
    else:
        ch.end_line(); ch.text(ESC + b"&a3400H"); ch.end_line()
    ch.text(ESC + b"E")
    return ch.out


def label_sheet():
    """Entry 7: the shown record (Ada) on every label of laser stock:
    labelTop 125, labelRows 10, labelLeftColumn 2, labelWidth 29."""
    ch = Channel(); rec = CARDS[0]; width = 29
    laser_setup(ch, 0)
    ch.text(ESC + b"&a"); ch.integer(2); ch.text(b"L")
    ch.text(ESC + b"&a"); ch.integer(125); ch.text(b"V")
    for r in range(1, 11):
        for k in range(4):
            part = rec[k][:width]
            ch.text(part); ch.text(ESC + b"&a2100H"); ch.text(part)
            ch.text(ESC + b"&a4100H"); ch.text(part); ch.end_line()
        part = rec[4][:width]
        ch.text(part); ch.text(ESC + b"&a2100H"); ch.text(part)
        ch.text(ESC + b"&a4100H"); ch.text(part)
        if r < 10:
            ch.text(b"\r\n")  # the text CR LF: CR, LF, LF
    ch.text(ESC + b"E")
    return ch.out


def all_labels():
    """Entry 11: 28 records on copier stock (labelTop 468, 9 rows, column 1):
    nine rows fill the first sheet, which a form feed ejects."""
    ch = Channel(); width = 29; top = 468; rows = 9; left = 1
    recs = table(many(28))
    laser_setup(ch, 0)
    ch.text(ESC + b"&a"); ch.integer(left); ch.text(b"L")
    ch.text(ESC + b"&a"); ch.integer(top); ch.text(b"V")
    sheet = 0
    i = 1
    while i <= 28:
        sheet += 3
        for k in range(5):
            ch.text(recs[i][k][:width]); ch.text(ESC + b"&a2100H")
            ch.text(recs[i + 1][k][:width]); ch.text(ESC + b"&a4100H")
            ch.text(recs[i + 2][k]); ch.end_line()
        ch.end_line()
        if sheet == 3 * rows:
            if sheet == 27:
                ch.text(b"\x0c")
            sheet = 0
            ch.text(ESC + b"&a"); ch.integer(top); ch.text(b"v"); ch.integer(left); ch.text(b"C")
        i += 3
    ch.text(ESC + b"E")
    return ch.out


def field(text, w):
    return text.ljust(w)[:w]


def listing(laser, count=15, date="12/23/26"):
    """Entries 2 and 15: 15 records, so a page break follows record 14."""
    ch = Channel(); recs = table(many(count)); page = 0
    if laser:
        laser_setup(ch, 0)
        ch.text(ESC + b"&a1l&a255M")
    else:
        ch.text(ESC + b":")

    def header():
        nonlocal page
        page += 1
        ch.text("    Contents Listing of: " + "ADDRESS.TSL" + "   " + "Printed on: " + date +
                "   " + " Page_#: "); ch.integer(page); ch.end_line()
        ch.end_line(); ch.end_line()

    header()
    on_page = 0
    for r in range(1, count + 1):
        on_page += 1
        rec = recs[r]
        ch.text("    " + field(rec[0], 37) + " " + field(rec[3], 37)); ch.end_line()
        ch.text("    " + field(rec[1], 37) + " " + field(rec[4], 37)); ch.end_line()
        ch.text("    " + field(rec[2], 37) + " " * 19 + field(" " + str(r), 5) + "  "); ch.end_line()
        ch.end_line()
        if on_page == 14:
            for _ in range(1 if laser else 7):
                ch.end_line()
            on_page = 0
            header()
    for _ in range(2 if laser else 1):
        ch.end_line()
    ch.text("                **** End of Tessel Listing of " + "ADDRESS.TSL" + " ****"); ch.end_line()
    ch.text(ESC + b"E" if laser else b"\x0c")
    return ch.out


def two_by_four(laser, count=111):
    """Entries 4 and 16: 111 records, so a second page lists record 111
    alone; no tessel.dfl title, so the default title."""
    ch = Channel(); recs = table(many(count)); max_records = 1201
    if laser:
        laser_setup(ch, 0)
    else:
        ch.text(ESC + b":")
    title = "Tessel 2 x 4 List: " + "ADDRESS.TSL" + " (Field 1 or 2 & Field 5)"
    name = 0 if any(ord(c) > 64 for c in recs[1][0][:5]) else 1
    s = 1
    for _ in range(55):
        ch.text(" " * 20 + title); ch.end_line(); ch.end_line()
        for i in range(s, s + 55):
            ch.text(recs[i][name][:32] + recs[i][4][:12] + " | ")
            if i < max_records:
                ch.text(recs[i + 55][name][:32] + recs[i + 55][4][:12])
            ch.end_line()
            if i >= count:
                break
        if count >= s + 110:
            ch.text(b"\x0c")
            s += 110
        else:
            break
    ch.text(ESC + b"E" if laser else b"\x0c")
    return ch.out


def address_book(prompt_key="", count=17):
    """Entry 5: 17 records, two pages of boxes; "D" at the prompt adds the
    dot-matrix codes CAN, ESC F, SI after the laser preamble."""
    ch = Channel(); recs = table(many(count))
    laser_setup(ch, 1)
    if prompt_key == "D":
        ch.text(b"\x18" + ESC + b"F" + b"\x0f")
    pages = count // 16 + (1 if count % 16 else 0)
    for p in range(pages):
        s = 1 + 16 * p
        ch.text((b"  " + b"\xc9" + b"\xcd" * 59 + b"\xbb") * 2); ch.end_line()
        ch.text((b"  " + b"\xba" + b" " * 59 + b"\xba") * 2); ch.end_line()
        for j in range(8):
            pair = [recs[s + j] if s + j <= count else BLANK,
                    recs[s + j + 8] if s + j + 8 <= count else BLANK]
            for rec in pair:
                ch.text(b"  " + b"\xba" + b"\xaf" + b"   "); ch.text(rec[0]); ch.text(b" " * 20 + b"\xba")
            ch.end_line()
            for k in range(1, 5):
                for rec in pair:
                    ch.text(b"  " + b"\xba" + b"    "); ch.text(rec[k]); ch.text(rec[k + 4]); ch.text(b"\xba")
                ch.end_line()
        ch.text((b"  " + b"\xba" + b" " * 59 + b"\xba") * 2); ch.end_line()
        ch.text((b"  " + b"\xc8" + b"\xcd" * 59 + b"\xbc") * 2); ch.end_line()
        ch.text(b"\x0c")
    return ch.out


def dm_envelope():
    """Entry 12 with "Print Only 1st 3": the address block at column 40,
    then a form feed."""
    ch = Channel()
    address_block(ch, CARDS[2], 40, False)
    ch.text(b"\x0c")
    return ch.out


def dm_labels(copies=2):
    """Entry 13 with 2 copies and all five lines: the block at column 0 and
    an empty line, twice."""
    ch = Channel()
    for _ in range(copies):
        address_block(ch, CARDS[1], 0, True)
        ch.end_line()
    return ch.out


NOTE = ["Met at the Analytical Society dinner.",
        "Box characters: \u250c\u2500\u2510 \u2502 \u2514\u2500\u2518 and \u00bd \u00e9 \u00df"] + \
       ["" for _ in range(18)] + ["Last line of the note."]


def note(laser):
    """Note printing of the shown record (Ada) from the note menu."""
    ch = Channel(); rec = CARDS[0]
    if laser:
        laser_setup(ch, 0)  # LaserSetup(2, 0, 12, false)
        ch.text(ESC + b"&a1l&a255M")
        column = 10
    else:
        ch.text(ESC + b":")
        column = 5
    for _ in range(4):
        ch.end_line()
    address_block(ch, rec, 10, True)
    for _ in range(2):
        ch.end_line()
    memo_block(ch, rec)
    for line in NOTE:
        ch.tab(column); ch.text(field(line, 75)); ch.end_line()
    ch.text(b"\x0c")
    return ch.out


def setup_only():
    ch = Channel()
    laser_setup(ch, 0)
    return ch.out


JOBS = {
    "laser_setup.bin": setup_only(),
    "laser_envelope.bin": laser_envelope(),
    "label_sheet.bin": label_sheet(),
    "all_labels.bin": all_labels(),
    "listing.bin": listing(True),
    "dm_listing.bin": listing(False),
    "two_by_four.bin": two_by_four(True),
    "address_book.bin": address_book(),
    "address_book_d.bin": address_book("D"),
    "dm_envelope.bin": dm_envelope(),
    "dm_labels.bin": dm_labels(),
    "note_laser.bin": note(True),
    "note_dm.bin": note(False),
}

if __name__ == "__main__":
    for name, data in JOBS.items():
        with open(name, "wb") as f:
            f.write(bytes(data))
