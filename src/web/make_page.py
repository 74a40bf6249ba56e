#!/usr/bin/python3
"""Puts compat.html together: the page template with the font, its notice and both scripts inside,
the page's script made of its parts in the order given, inside one function.
Usage: make_page.py TEMPLATE PROGRAM_SCRIPT FONT_WOFF2 FONT_NOTICE OUTPUT PAGE_SCRIPT_PART..."""
import base64
import re
import sys

# The page's script is one strict function whatever its parts: they share its names, and what it
# returns is Module.
PAGE_SCRIPT_START = """// The page around the program: the 80x25 grid of cells, the blink, the keyboard, input methods,
// touch keys and pastes, what a screen reader is told, the user's settings, and the end. The
// program's device (web_device.cpp) calls the functions of Module below. Nothing here is stored
// or sent anywhere.
'use strict';
var Module = (() => {
"""
PAGE_SCRIPT_END = "})();"

def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def main():
    template, program_script, font, notice, output, *page_parts = sys.argv[1:]
    with open(font, "rb") as file:
        font_base64 = base64.b64encode(file.read()).decode("ascii")
    parts = {
        "FONT_NOTICE": read(notice).strip(),
        "FONT_BASE64": font_base64,
        "PAGE_SCRIPT": PAGE_SCRIPT_START + "\n".join(read(part) for part in page_parts) + PAGE_SCRIPT_END,
        "PROGRAM_SCRIPT": read(program_script).strip(),
    }
    for name in ("PAGE_SCRIPT", "PROGRAM_SCRIPT"):
        if "</script" in parts[name].lower():
            sys.exit(f"make_page.py: {name} holds </script and would end its element early")
    if "--" in parts["FONT_NOTICE"]:
        sys.exit("make_page.py: the font notice holds -- and would end its comment early")
    page = re.sub(r"@([A-Z0-9_]+)@", lambda match: parts[match.group(1)], read(template))
    with open(output, "w", encoding="utf-8") as file:
        file.write(page)


main()
