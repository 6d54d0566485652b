#!/usr/bin/env python3
"""Writes the print jobs' golden files from the printing rules themselves.

This is a second, independent statement of the byte layouts (nothing here
is taken from the C++ jobs): run it when a rule changes, and the unit tests
in tests/unit/print/ compare the jobs' output with what it writes. The
sample cards are the ones tests/unit/print/print_fixture.h builds.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ESC, FF, CRLF = b"\x1b", b"\x0c", b"\r\n"


def pad(text, width):
    return text.encode("cp437")[:width].ljust(width, b" ")


def card(n):
    """Lines 1-9 of sample card n (lines 1-5 of 35, memo lines of 20)."""
    lines = [f"Name {n:04d} Person", f"{n} Long Street", f"City {n}",
             f"Line four {n}", f"555-{n:04d}-phone"] + [f"memo{k} {n}" for k in range(6, 10)]
    return [pad(t, 35 if i < 5 else 20) for i, t in enumerate(lines)]


# The shown record (editRecord) of the envelope, label and note files.
SHOWN = card(1)


class Channel:
    """The text-mode channel: column counter, tab, end of line."""
    def __init__(self):
        self.out, self.col = bytearray(), 0

    def text(self, data):
        for b in data:
            self.out.append(b)
            if b == 13:
                self.out.append(10)
                self.col = 0
            elif b >= 32:
                self.col += 1
            elif b == 8 and self.col > 0:
                self.col -= 1

    def end(self, times=1):
        for _ in range(times):
            self.out += CRLF
            self.col = 0

    def integer(self, v):
        self.text((b" " if v >= 0 else b"-") + str(abs(v)).encode() + b" ")

    def tab(self, n):
        n = max(n, 0)
        if n > 255:
            n %= 255
        target = max(n - 1, 0)
        if self.col > target:
            self.end()
        self.text(b" " * (target - self.col))


def address_block(ch, lines, column, all_five):
    for k in range(1, 6 if all_five else 4):
        ch.tab(column)
        ch.text(lines[k - 1])
        ch.end()
    if not all_five:
        ch.end(2)


def dm_envelope(lines, all_five):
    ch = Channel()
    address_block(ch, lines, 40, all_five)
    ch.text(FF)
    return ch.out


def dm_labels(cards, copies, all_five=True):
    ch = Channel()
    for lines in cards:
        for _ in range(copies):
            address_block(ch, lines, 0, all_five)
            ch.end()
    return ch.out


TODAY = "12/22/26"   # the headless console's date, 22 December 2026


def listing(count, laser, name="ADDRESS.TSL"):
    ch = Channel()
    page = [0]

    def header():
        page[0] += 1
        ch.text(f"    Contents Listing of: {name}   Printed on: {TODAY}    Page_#: ".encode())
        ch.integer(page[0])
        ch.end(3)

    ch.text(ESC + (b"&a1l&a255M" if laser else b":"))
    header()
    on_page = 0
    for r in range(1, count + 1):
        c = card(r)
        on_page += 1
        ch.text(b"    " + c[0] + b"  " + b" " + c[3] + b"  "); ch.end()
        ch.text(b"    " + c[1] + b"  " + b" " + c[4] + b"  "); ch.end()
        ch.text(b"    " + c[2] + b"  " + b" " * 19 + (" " + str(r)).encode().ljust(5) + b"  "); ch.end()
        ch.end()
        if on_page == 14:
            ch.end(1 if laser else 7)
            on_page = 0
            header()
    ch.end(2 if laser else 1)
    ch.text(f"                **** End of Tessel Listing of {name} ****".encode()); ch.end()
    ch.text(ESC + b"E" if laser else FF)
    return ch.out


def two_by_four(count, laser, title, max_records=1201):
    """Records past `count` (spare slots) print as blank entries."""
    ch = Channel()
    blank = [b" " * 35] * 5 + [b" " * 20] * 4

    def rec(i):
        return card(i) if i <= count else blank

    if not laser:
        ch.text(ESC + b":")
    name_line = 0 if any(b > 64 for b in rec(1)[0][:5]) else 1
    s = 1
    for _ in range(55):
        ch.text(b" " * 20 + title); ch.end(2)
        for i in range(s, s + 55):
            row = rec(i)[name_line][:32] + rec(i)[4][:12] + b" | "
            if i < max_records:
                row += rec(i + 55)[name_line][:32] + rec(i + 55)[4][:12]
            ch.text(row); ch.end()
            if i >= count:
                break
        if count >= s + 110:
            ch.text(FF)
            s += 110
        else:
            break
    ch.text(ESC + b"E" if laser else FF)
    return ch.out


def address_book(count, dot_matrix_key):
    ch = Channel()
    blank = [b" " * 35] * 5 + [b" " * 20] * 4

    def rec(i):
        return card(i) if i <= count else blank

    if dot_matrix_key:
        ch.text(b"\x18" + ESC + b"F" + b"\x0f")
    pages = count // 16 + (1 if count % 16 else 0)
    s = 1
    for _ in range(pages):
        ch.text((b"  " + bytes([201]) + bytes([205]) * 59 + bytes([187])) * 2); ch.end()
        empty = (b"  " + bytes([186]) + b" " * 59 + bytes([186])) * 2
        ch.text(empty); ch.end()
        for j in range(8):
            left, right = rec(s + j), rec(s + j + 8)
            line = b""
            for r in (left, right):
                line += b"  " + bytes([186, 175]) + b"   " + r[0] + b" " * 20 + bytes([186])
            ch.text(line); ch.end()
            for k in range(2, 6):
                line = b""
                for r in (left, right):
                    line += b"  " + bytes([186]) + b"    " + r[k - 1] + r[k + 3] + bytes([186])
                ch.text(line); ch.end()
        ch.text(empty); ch.end()
        ch.text((b"  " + bytes([200]) + bytes([205]) * 59 + bytes([188])) * 2); ch.end()
        ch.text(FF)
        s += 16
    return ch.out


def note_lines():
    return [pad(f"Note line {i} of the shown card", 75) for i in range(1, 22)]


def note(laser):
    ch = Channel()
    ch.text(ESC + (b"&a1l&a255M" if laser else b":"))
    ch.end(4)
    address_block(ch, SHOWN, 10, True)
    ch.end(2)
    for k in range(6, 10):
        ch.tab(10)
        ch.text(SHOWN[k - 1])
        ch.end()
    ch.end(3)
    for line in note_lines():
        ch.tab(10 if laser else 5)
        ch.text(line)
        ch.end()
    ch.text(FF)
    return ch.out


DEFAULT_TITLE = b"Tessel 2 x 4 List: ADDRESS.TSL (Field 1 or 2 & Field 5)"
FILE_TITLE = b"Phone numbers"   # tessel.dfl: "ADDRESS " + these 13 bytes + CR LF

GOLDEN = {
    "dm_envelope_three_lines.bin": dm_envelope(SHOWN, False),
    "dm_labels_two_copies.bin": dm_labels([SHOWN], 2),
    "dm_labels_each_three_records.bin": dm_labels([card(1), card(2), card(3)], 1),
    "listing_laser_1.bin": listing(1, True),
    "listing_dm_1.bin": listing(1, False),
    "listing_laser_14.bin": listing(14, True),
    "listing_dm_14.bin": listing(14, False),
    "two_by_four_laser_60_default_title.bin": two_by_four(60, True, DEFAULT_TITLE),
    "two_by_four_dm_60_file_title.bin": two_by_four(60, False, FILE_TITLE),
    "two_by_four_laser_111_file_title.bin": two_by_four(111, True, FILE_TITLE),
    "two_by_four_dm_111_default_title.bin": two_by_four(111, False, DEFAULT_TITLE),
    "address_book_17.bin": address_book(17, False),
    "address_book_17_dm.bin": address_book(17, True),
    "note_laser.bin": note(True),
    "note_dm.bin": note(False),
}

if __name__ == "__main__":
    for name, data in GOLDEN.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(bytes(data))
        print(f"{name}: {len(data)} bytes")
