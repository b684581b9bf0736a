#!/usr/bin/env python3
"""Writes the seed corpus of the picture fuzzer: small JPEGs of the kinds cameras and
programs write, and the hostile kinds the loader must refuse or survive. Needs
ImageMagick (convert) and libjpeg-turbo-progs (cjpeg, jpegtran); the seeds are kept in
the repo, so only whoever changes them needs these. Run from anywhere; it writes into
picture-corpus/ beside it and leaves regression-* files alone. The fuzz run also reads
the sample pictures in data/pics."""
import os
import subprocess

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "picture-corpus")
os.makedirs(here, exist_ok=True)


def run(*command, data=None):
    return subprocess.run(command, input=data, stdout=subprocess.PIPE, check=True).stdout


def convert(*options, kind="jpg"):
    return run("convert", *options, kind + ":-")


def segments(jpeg):
    """(marker, start, end) of each marker segment; a scan runs to the next marker."""
    i, found = 2, []
    while i < len(jpeg):
        marker = jpeg[i + 1]
        if marker == 0xD9:
            found.append((marker, i, i + 2))
            break
        end = i + 2 + (jpeg[i + 2] << 8 | jpeg[i + 3])
        if marker == 0xDA:
            while not (jpeg[end] == 0xFF and jpeg[end + 1] not in (0x00, *range(0xD0, 0xD8))):
                end += 1
        found.append((marker, i, end))
        i = end
    return found


def with_scans(jpeg, scans):
    """The JPEG with its last scan repeated until it has this many."""
    have = [s for s in segments(jpeg) if s[0] == 0xDA]
    _, start, end = have[-1]
    return jpeg[:end] + jpeg[start:end] * (scans - len(have)) + jpeg[end:]


def empty_first_scan(jpeg):
    """The first scan's coded data dropped: the decoder fills it in and goes on."""
    _, start, end = [s for s in segments(jpeg) if s[0] == 0xDA][0]
    header = 2 + (jpeg[start + 2] << 8 | jpeg[start + 3])
    return jpeg[:start + header] + jpeg[end:]


def declared_size(jpeg, width, height):
    frame = next(s for s in segments(jpeg) if 0xC0 <= s[0] <= 0xC2)[1]
    return jpeg[:frame + 5] + height.to_bytes(2, "big") + width.to_bytes(2, "big") + jpeg[frame + 9:]


colour = convert("-size", "64x48", "gradient:red-blue", "-quality", "85")
grey = convert("-size", "40x30", "gradient:", "-colorspace", "Gray", "-quality", "75")
progressive = run("jpegtran", "-progressive", data=colour)
seeds = {
    "baseline-420": colour,
    "baseline-444": convert("-size", "64x48", "plasma:", "-sampling-factor", "1x1", "-quality", "95"),
    "grey": grey,
    "progressive": progressive,
    "progressive-grey": run("jpegtran", "-progressive", data=grey),
    "restarts": run("jpegtran", "-restart", "1B", data=colour),
    "arithmetic": run("jpegtran", "-arithmetic", data=colour),
    "optimized": run("jpegtran", "-optimize", data=colour),
    "cmyk": convert("-size", "32x24", "gradient:cyan-yellow", "-colorspace", "CMYK"),
    # An APP1 segment holding a whole JPEG, as a camera's thumbnail: its scan is no scan of the picture.
    "thumbnail": colour[:2] + b"\xff\xe1" + (len(grey) + 8).to_bytes(2, "big") + b"Exif\0\0" + grey + colour[2:],
    "png": convert("-size", "16x12", "xc:green", kind="png"),
    "text": b"This is not a picture.\n",
    "empty": b"",
    "truncated": colour[:200],
    "cut-short": colour[:len(colour) * 2 // 3],
    "no-end-then-zeros": colour[:-2] + bytes(4096),
    "end-then-junk": colour + bytes(range(256)) * 16,
    "declares-65000x65000": declared_size(grey, 65000, 65000),
    # Thousands of tiny scans over a large grey picture: each is a pass over all of it.
    "many-scans": with_scans(empty_first_scan(run(
        "jpegtran", "-progressive", data=convert("-size", "5000x5000", "xc:#808080", "-colorspace", "Gray"))), 1000),
    "scans-at-limit": with_scans(run("jpegtran", "-progressive", data=grey), 32),
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as out:
        out.write(data)
