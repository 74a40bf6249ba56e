#!/usr/bin/python3
"""Puts compat.html together: the page template with the font, its notice and both scripts inside.
Usage: make_page.py TEMPLATE PAGE_SCRIPT PROGRAM_SCRIPT FONT_WOFF2 FONT_NOTICE OUTPUT"""
import base64
import re
import sys


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def main():
    template, page_script, program_script, font, notice, output = sys.argv[1:]
    with open(font, "rb") as file:
        font_base64 = base64.b64encode(file.read()).decode("ascii")
    parts = {
        "FONT_NOTICE": read(notice).strip(),
        "FONT_BASE64": font_base64,
        "PAGE_SCRIPT": read(page_script).strip(),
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
