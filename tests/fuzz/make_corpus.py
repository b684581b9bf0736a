#!/usr/bin/env python3
"""Writes the seed corpus of the catalogue fuzzer: real catalogue lines and edge cases.
Run from anywhere; it writes into corpus/ beside it. Files found by fuzzing runs are kept
there too (named regression-*), so do not wipe the folder."""
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(here, exist_ok=True)


def line(pic, make, model, manufacturer, year):
    def pad(text, width):
        text = text.encode() if isinstance(text, str) else text
        return text[:width].ljust(width, b" ")
    return pad(pic, 3) + b" " + pad(make, 20) + pad(model, 30) + pad(manufacturer, 40) + \
        (year.encode() if isinstance(year, str) else year)


real = [
    line("c01", "Citroën", "2CV", "Citroën", "1948"),
    line("c02", "Volkswagen", "Golf GTI", "Volkswagen", "1976"),
    line("c03", "Volkswagen", "Golf", "Volkswagen", "1974"),
    line("c04", "Bentley", "Arnage", "Volkswagen Group (Bentley)", "1998"),
    line("c05", "BMW", "Isetta", "BMW", "1955"),
    line("c06", "smart", "fortwo", "Mercedes-Benz Group (smart)", "1998"),
    line("c07", "Porsche", "911", "Porsche", "1964"),
    line("c08", "Fiat", "500", "Fiat", "1957"),
    line("c09", "Ford", "Model T", "Ford", "1908"),
    line("c10", "Toyota", "Prius", "Toyota", "1997"),
    line("c11", "Tesla", "Model S", "Tesla", "2012"),
    line("c12", "Mini", "Mini", "British Motor Corporation (Austin", "1959"),
]

cases = {
    "real-lf": b"\n".join(real) + b"\n",
    "real-crlf": b"\r\n".join(real) + b"\r\n",
    "real-cr": b"\r".join(real),
    "real-no-last-break": b"\n".join(real),
    "empty": b"",
    "only-line-breaks": b"\n\r\n\r\r\n\n",
    "ctrl-z-only": b"\x1a",
    "ctrl-z-mid-line": real[0][:50] + b"\x1a" + real[1],
    "ctrl-z-after-line": real[0] + b"\n\x1a" + b"garbage that is never read",
    "blank-line": b" " * 5 + b"\r\n",
    "short-line": b"abc Make only\n",
    "line-of-97": real[0][:94] + b"196",
    "year-prefixes": b"\n".join([line("h01", "A", "B", "C", y) for y in
                                 ["$7cf", "x7D0", "X10", "0x7D", "%111", "&777", "-001", " 999", "+199", "\t42"]]),
    "year-bad": line("b01", "A", "B", "C", "19x5"),
    "year-blank-after": line("b02", "A", "B", "C", "195 "),
    "year-nul": line("b03", "A", "B", "C", b"19\x00\x00"),
    "year-overflow-hex": line("b04", "A", "B", "C", "$FFF"),
    "parentheses": b"\n".join([line("p01", "A", "M1", m, "1960") for m in
                               ["Group (Brand)", "Group (Brand", "Brand", "Group ( Brand )", ")(", "()"]]),
    "equal-models": b"\n".join([line("e%02d" % i, "Make%d" % i, ["Golf", "Beetle", "Golf", "Up"][i % 4],
                                     "M", "1970") for i in range(12)]),
    "prefix-models": b"\n".join([line("f01", "A", m, "C", "1960") for m in
                                 ["Golf GTI", "Golf", "golf", "G", "Golf GT"]]),
    "control-bytes": bytes(range(1, 10)) + bytes(range(11, 13)) + bytes(range(14, 26)) + bytes(range(27, 33)) + b"\n",
    "control-then-year": bytes([1, 2, 3, 4, 5, 6, 7, 8, 9, 11] * 10)[:94] + b"1960",
    "invalid-utf8": line(b"\xff\xfe\x80", b"\xc3(\xa0\xa1", b"\xe2\x82\xff\xf0\x9f",
                         b"\xed\xa0\x80 (\xf8\x88\x80\x80\x80)", b"1960"),
    "utf8-cut-at-column": line("u01", "Citroën Citroën Citroën", "Škoda Škoda Škoda Škoda Škoda", "Ä" * 25, "1990"),
    "long-line": real[0] + b"x" * 3000 + b"\n" + real[1],
    "cr-lf-split": real[0] + b"\r" + b"\n" + b"\r" + real[1] + b"\n\r",
    "nul-bytes": b"\x00" * 98 + b"\n",
    "upper-lower": b"\n".join([line("s%02d" % i, "A", m, "C", "1960") for i, m in
                               enumerate(["beetle", "Beetle", "BEETLE", "zed", "Z", "a"])]),
}

for name, data in cases.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
print("wrote %d seed files to %s" % (len(cases), here))
