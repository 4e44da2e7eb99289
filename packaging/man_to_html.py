"""Renders a manual page as an HTML page for the Windows zip, which opens in any browser.

    python3 man_to_html.py MANDOC PAGE LANG OUT.html

The tool's pages become manual-en.html and manual-ja.html, the drop program's Japanese page
wavslice-drop.html.

mandoc writes the page; this gives it what a reader of the zip needs and mandoc does not
give: the language tagged (so that a browser picks Japanese glyphs for the kanji), a
title and a table of contents where man's heading line and footer were, an anchor for
every heading (mandoc makes none for a Japanese one), upright type for the Japanese text
(mandoc sets man's italics as italics, which Japanese type does not have), and, in each
section, the subsections about Windows before the others: a reader of the zip is on
Windows, while `man` on Linux shows the page as written.

A picture goes where the page has a comment line

    .\" IMAGE window-ja.png The text a browser shows in its place

(`man` shows nothing of it): the PNG of that name beside this script, packaging/, embedded
as a data: URI, so that the page stays one file that opens anywhere. Where the file is not
there yet, the page is made without the picture, and a warning says so.
"""

import base64
import html
import re
import struct
import subprocess
import sys
from pathlib import Path

TITLE = {"en": "{} {} manual", "ja": "{} {} マニュアル"}
CONTENTS = {"en": "Contents", "ja": "目次"}
STYLE = """    :lang(ja) i { font-style: normal; }
    nav.toc ul { list-style: none; padding-left: 1.5em; }
    nav.toc > ul { padding-left: 0; }
    figure.picture { margin: 1em 0; }
    figure.picture img { max-width: 100%; height: auto; border: 1px solid #ccc; }
"""

HEADING = re.compile(r'<h([12]) class="(Sh|Ss)"( id="[^"]*")?>(.*?)</h\1>', re.S)
IMAGE = re.compile(r'^\.\\" IMAGE ([A-Za-z0-9._-]+\.png) (.+)$', re.M)
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def with_pictures(source):
    """The page's source with each picture's comment made a paragraph of its own that only
    a placeholder fills, for mandoc to pass through; and what each placeholder becomes."""
    figures = {}

    def placeholder(match):
        name, alt = match.groups()
        token = f"WAVSLICEPICTURE{len(figures)}"
        path = Path(__file__).resolve().parent / name
        if not path.is_file():
            sys.exit(f"man_to_html.py: packaging/{name}, the page's picture, is not there")
        data = path.read_bytes()
        if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
            sys.exit(f"man_to_html.py: packaging/{name} is not a PNG file")
        # The size the picture takes before it loads, from its header.
        width, height = struct.unpack(">II", data[16:24])
        uri = "data:image/png;base64," + base64.b64encode(data).decode("ascii")
        figures[token] = (f'<figure class="picture"><img src="{uri}" width="{width}" '
                          f'height="{height}" alt="{html.escape(alt, quote=True)}"/>'
                          "</figure>\n")
        return f".PP\n{token}\n.PP"

    return IMAGE.sub(placeholder, source), figures


def text_of(inner):
    """A heading's text as a reader sees it: no tags, entities read, one space apiece."""
    return " ".join(html.unescape(re.sub(r"<[^>]*>", "", inner)).split())


def windows_first(section):
    """A section with its subsections about Windows moved before the others, each group
    in the order written."""
    assert section.endswith("</section>\n"), section[-40:]
    head, *subsections = re.split(r'(?=<section class="Ss">)', section[:-len("</section>\n")])
    about_windows = [s for s in subsections if "Windows" in text_of(HEADING.search(s)[4])]
    others = [s for s in subsections if s not in about_windows]
    return head + "".join(about_windows + others) + "</section>\n"


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip())
    mandoc, page, lang, out = sys.argv[1:]
    with open(page, encoding="utf-8") as f:
        source, figures = with_pictures(f.read())
    page_html = subprocess.run([mandoc, "-Thtml", "-Kutf-8"], input=source, check=True,
                               capture_output=True, text=True, encoding="utf-8").stdout
    for token, figure in figures.items():
        paragraph = f'<p class="Pp">{token}</p>\n'
        assert page_html.count(paragraph) == 1, f"{page}: the picture {token} not as expected"
        page_html = page_html.replace(paragraph, figure, 1)

    # mandoc copies the page's comments, as roff escapes, into one of its own.
    page_html = re.sub(r"<!--.*?-->\n", "", page_html, count=1, flags=re.S)
    page_html = page_html.replace("<html>", f'<html lang="{lang}">', 1)
    version = re.search(r'<td class="foot-os">wavslice ([^<]*)</td>', page_html)[1]
    # The program the page is about, as its heading names it: WAVSLICE-DROP(1).
    program = re.search(r'<td class="head-ltitle">([^<(]*)\(', page_html)[1].lower()
    title = TITLE[lang].format(program, version)
    page_html = re.sub(r'<table class="(head|foot)">.*?</table>\n', "", page_html, flags=re.S)
    page_html = re.sub(r"<title>.*?</title>", f"<title>{html.escape(title)}</title>",
                       page_html, count=1)
    page_html = page_html.replace("  </style>", STYLE + "  </style>", 1)

    sections = re.findall(r'<section class="Sh">\n.*?</section>\n(?=<section class="Sh">|</div>)',
                          page_html, re.S)
    assert sections and "".join(sections) in page_html, "mandoc's sections not as expected"
    page_html = page_html.replace("".join(sections), "".join(map(windows_first, sections)), 1)

    # An anchor for each heading, named as mandoc names those it can (it stops at the first
    # character beyond ASCII), and the table of contents from them, in their new order.
    contents, used = [], set()

    def anchor(match):
        level, kind, _, inner = match.groups()
        inner = re.sub(r'^<a class="permalink" href="[^"]*">(.*)</a>$', r"\1", inner, flags=re.S)
        name = text_of(inner).replace(" ", "_")
        # A subsection may share its title with one of another section (the drop page's
        # 長さ): the later one gets a number.
        base, n = name, 1
        while name in used:
            n += 1
            name = f"{base}_{n}"
        used.add(name)
        contents.append((int(level), name, text_of(inner)))
        target = html.escape(name, quote=True)
        return (f'<h{level} class="{kind}" id="{target}"><a class="permalink" '
                f'href="#{target}">{inner}</a></h{level}>')

    page_html = HEADING.sub(anchor, page_html)
    toc = [f'<h1 class="title">{html.escape(title)}</h1>', '<nav class="toc">',
           f"<h2>{CONTENTS[lang]}</h2>", "<ul>"]
    for i, (level, name, text) in enumerate(contents):
        toc.append(f'<li><a href="#{html.escape(name, quote=True)}">{html.escape(text)}</a>')
        deeper = i + 1 < len(contents) and contents[i + 1][0] > level
        shallower = level == 2 and (i + 1 == len(contents) or contents[i + 1][0] < level)
        if deeper:
            toc.append("<ul>")
        else:
            toc.append("</li>")
        if shallower:
            toc.append("</ul></li>")
    toc += ["</ul>", "</nav>"]
    page_html = page_html.replace('<div class="manual-text">',
                                  "\n".join(toc) + '\n<div class="manual-text">', 1)

    # A browser drops the line feed right after <pre>, and mandoc writes an example's first
    # blank line as just that one: a line feed of our own goes first, for the browser to drop.
    page_html = page_html.replace("<pre>", "<pre>\n")
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(page_html)


if __name__ == "__main__":
    main()
