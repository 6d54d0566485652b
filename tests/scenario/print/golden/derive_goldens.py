#!/usr/bin/env python3
"""Writes the golden printer outputs of the print jobs, derived by hand
from the job rules (not by running tessel), and the fixtures they print.

Run from this directory: python3 derive_goldens.py. Each output is the
exact byte stream the job must send; see README.md for the derivation.
"""

ESC = b"\x1b"


class Channel:
    """The text-mode printer channel: CR gets an LF, a column counter,
    integers as blank/minus, digits, blank; tab pads with blanks."""

    def __init__(self):
        self.out = bytearray()
        self.column = 0

    def text(self, data):
        for b in data:
            self.out.append(b)
            if b == 13:
                self.out.append(10)
                self.column = 0
            elif b >= 32:
                self.column += 1
            elif b == 8 and self.column > 0:
                self.column -= 1

    def esc(self, rest):
        self.text(ESC + rest)

    def end_line(self):
        self.out += b"\r\n"
        self.column = 0

    def integer(self, n):
        self.text((b"-" if n < 0 else b" ") + str(abs(n)).encode() + b" ")

    def tab(self, n):
        n = max(n, 0)
        if n > 255:
            n %= 255
        target = max(n - 1, 0)
        if self.column > target:
            self.end_line()
        self.text(b" " * (target - self.column))


def line(text, width=35):
    return text.encode("ascii").ljust(width)[:width]


# The shown record of the single-record jobs.
SHOWN = [line("Jane Q. Public"), line("1200 Harbor Road, Apartment 4B West"),
         line("Lakeside, WI 53000"), line("United States"), line("Phone (555) 010-2000"),
         line("Friend since 1990", 20), line("Birthday May 4", 20), line("", 20), line("", 20)]


def numbered(n):
    """Record n of the all-labels files."""
    return [line(f"Name {n:02d}"), line(f"{n:02d} Long Street Name That Runs Past"),
            line(f"Town {n:02d}"), line(f"Region {n:02d}"), line(f"Phone 555-01{n:02d}"),
            line("", 20), line("", 20), line("", 20), line("", 20)]


BLANK = [line("")] * 5 + [line("", 20)] * 4


def card_bytes(records):
    return b"".join(b"".join(r) + bytes([9]) for r in records)


def laser_setup(ch, page, orientation, pitch, font=None):
    ch.esc(b"E")
    ch.esc(b"(10U")
    if font == "soft":
        ch.esc(b"(26X")
    elif font == "resident":
        ch.esc(b"(3@")
    ch.esc(b"&l1E")
    ch.esc(b"&l"); ch.integer(page); ch.text(b"a"); ch.integer(orientation); ch.text(b"O")
    ch.esc(b"(s"); ch.integer(pitch); ch.text(b"H")


def envelope(ch, rec, feed, all_five):
    ch.esc(b"&a0c0R")
    ch.esc(b"&a25R" if feed == "C" else b"&a10R")
    for k in range(5 if all_five else 3):
        ch.esc(b"&a3400H"); ch.text(rec[k]); ch.end_line()
    if not all_five:
        ch.end_line(); ch.esc(b"&a3400H"); ch.end_line()
    ch.esc(b"E")


def deposit(ch, rec, feed, all_five):
    ch.esc(b"&l1E"); ch.esc(b"&a.5R"); ch.end_line()
    col = 30 if feed == "C" else 4
    for k in range(3):
        ch.tab(col); ch.text(rec[k]); ch.end_line()
    if all_five:
        for k in (3, 4):
            ch.tab(col); ch.text(rec[k]); ch.end_line()
    else:
        ch.end_line(); ch.end_line()
    ch.esc(b"E")


STOCKS = {"laser": (125, 10, 2), "copier": (468, 9, 1)}


def label_sheet(ch, rec, stock, width, all_five):
    top, rows, left = STOCKS[stock]
    ch.esc(b"&a"); ch.integer(left); ch.text(b"L")
    ch.esc(b"&a"); ch.integer(top); ch.text(b"V")

    def row_line(data, end):
        ch.text(data); ch.esc(b"&a2100H"); ch.text(data); ch.esc(b"&a4100H"); ch.text(data)
        if end:
            ch.end_line()

    for r in range(1, rows + 1):
        for k in range(3):
            row_line(rec[k][:width], True)
        if all_five:
            row_line(rec[3][:width], True)
            row_line(rec[4][:width], False)
        else:
            row_line(b" " * width, True)
            row_line(b" " * width, False)
        if r < 10:
            ch.text(b"\r\n")
    ch.esc(b"E")


def all_labels(ch, table, stock, width, all_five):
    top, rows, left = STOCKS[stock]
    ch.esc(b"&a"); ch.integer(left); ch.text(b"L")
    ch.esc(b"&a"); ch.integer(top); ch.text(b"V")
    count = len(table)
    at = lambda n: table[n - 1] if n <= count else BLANK
    sheet = 0
    i = 1
    while i <= count:
        a, b, c = at(i), at(i + 1), at(i + 2)
        sheet += 3
        for k in range(5 if all_five else 3):
            ch.text(a[k][:width]); ch.esc(b"&a2100H"); ch.text(b[k][:width]); ch.esc(b"&a4100H")
            ch.text(c[k]); ch.end_line()
        if not all_five:
            ch.end_line(); ch.end_line()
        ch.end_line()
        if sheet == 3 * rows:
            if sheet == 27:
                ch.text(b"\x0c")
            sheet = 0
            ch.esc(b"&a"); ch.integer(top); ch.text(b"v"); ch.integer(left); ch.text(b"C")
        i += 3
    ch.esc(b"E")


def font_bytes():
    data = bytearray((i * 37 + 11) % 256 for i in range(10000))
    data[0:4] = b"\r\n\x1a\x00"
    data[4094:4098] = b"\r\n\x1a\x00"  # across the first chunk boundary
    return bytes(data)


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


def job(build):
    ch = Channel()
    build(ch)
    return bytes(ch.out)


def main():
    write("one_card.TSL", card_bytes([SHOWN]))
    write("font_10000.FNT", font_bytes())
    write("laser_setup_envelope_no_font_question.bin", job(lambda ch: laser_setup(ch, 2, 1, 12)))
    write("laser_setup_envelope_soft_font.bin", job(lambda ch: laser_setup(ch, 2, 1, 12, "soft")))
    write("laser_setup_envelope_resident_font.bin", job(lambda ch: laser_setup(ch, 2, 1, 12, "resident")))
    write("laser_envelope_three_lines_feed_r.bin",
          job(lambda ch: (laser_setup(ch, 2, 1, 12), envelope(ch, SHOWN, "R", False))))
    write("laser_deposit_three_lines_feed_c.bin",
          job(lambda ch: (laser_setup(ch, 2, 0, 12), deposit(ch, SHOWN, "C", False))))
    write("laser_label_sheet_five_lines.bin",
          job(lambda ch: (laser_setup(ch, 2, 0, 12), label_sheet(ch, SHOWN, "laser", 29, True))))
    write("laser_label_sheet_three_lines_copier_stock.bin",
          job(lambda ch: (laser_setup(ch, 2, 0, 12), label_sheet(ch, SHOWN, "copier", 29, False))))
    write("laser_all_labels_4_three_lines.bin",
          job(lambda ch: (laser_setup(ch, 2, 0, 12), all_labels(ch, [numbered(i) for i in range(1, 5)], "laser", 29,
                                                                 False))))
    for n in (4, 31):
        table = [numbered(i) for i in range(1, n + 1)]
        for stock in ("laser", "copier"):
            write(f"laser_all_labels_{n}_{stock}_stock.bin",
                  job(lambda ch: (laser_setup(ch, 2, 0, 12), all_labels(ch, table, stock, 29, True))))
    font = font_bytes()
    write("font_download_10000.bin", ESC + b"*c0F" + ESC + b"*c26D" + font + ESC + b"*c5F" + ESC + b"(26X")


if __name__ == "__main__":
    main()
