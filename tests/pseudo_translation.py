#!/usr/bin/env python3
"""Fills a .ts file from lupdate with a pseudo-translation: every source text wrapped in
"[!! " and " !!]" and made 40% longer by doubling letters, its placeholders (%1, %L2),
line breaks and mnemonics kept. A text that escaped translation shows unwrapped; one
joined from translated pieces shows as several wrapped pieces side by side."""
import math
import re
import sys
import xml.etree.ElementTree as ET

TOKEN = re.compile(r"%L?\d+|%n|%%|&.|\r|\n")


def lengthened(text):
    letters = [m.start() for m in re.finditer(r"[^\W\d_]", text)]
    tokens = set()
    for m in TOKEN.finditer(text):
        tokens.update(range(m.start(), m.end()))
    letters = [i for i in letters if i not in tokens]
    extra = math.ceil(len(text) * 0.4)
    doubled = {}
    if letters:
        for k in range(extra):
            at = letters[(k * len(letters)) // extra] if extra <= len(letters) else letters[k % len(letters)]
            doubled[at] = doubled.get(at, 0) + 1
        body = "".join(c * (1 + doubled.get(i, 0)) for i, c in enumerate(text))
    else:
        body = text + "~" * extra
    return "[!! " + body + " !!]"


def text_of(element):
    """The text with lupdate's <byte value="xd"/> for each carriage return."""
    text = element.text or ""
    for child in element:
        if child.tag == "byte":
            text += chr(int(child.get("value").lstrip("x"), 16))
        text += child.tail or ""
    return text


def set_text(element, text):
    for child in list(element):
        element.remove(child)
    pieces = text.split("\r")
    element.text = pieces[0]
    for piece in pieces[1:]:
        byte = ET.SubElement(element, "byte", value="xd")
        byte.tail = piece


def main(source, target):
    tree = ET.parse(source)
    root = tree.getroot()
    root.set("language", "en_ZZ")
    for message in root.iter("message"):
        translation = message.find("translation")
        translation.attrib.pop("type", None)
        set_text(translation, lengthened(text_of(message.find("source"))))
    tree.write(target, encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
