#!/usr/bin/python3
"""Checks the Windows zip: exactly its eight files at its top, written reproducibly, the readme's
and the licence's form, each program's machine, subsystem (console or window), version
resource, icon (the tool's its own, the drop program's shared by its two faces) and manifest,
that both HTML manuals of wavslice.exe show the examples exactly as it printed them
under Wine, and that the drop program's HTML manual is there, Windows first, with its usage
text as the program prints it and the picture of its window.

usage: check_windows_zip.py ZIP VERSION EXAMPLES EPOCH
EXAMPLES holds report.txt, usage.txt and open.txt, as scripts/windows_test.sh writes them.
EPOCH is the time stamp every file must carry (SOURCE_DATE_EPOCH, or NEWS.md's date).
Debian's own Python runs it: pefile comes from python3-pefile.
"""
import base64
import difflib
import html
import re
import struct
import sys
import time
import xml.etree.ElementTree as ET
import zipfile
from pathlib import Path

import pefile

if len(sys.argv) != 5:
    sys.exit(__doc__.strip())
archive = zipfile.ZipFile(sys.argv[1])
version = sys.argv[2]
manual = sys.argv[3]
# A zip dates nothing before 1980, and keeps seconds in steps of two.
stamp = time.gmtime(max(int(sys.argv[4]), 315532800))
dated = stamp[:5] + (stamp[5] // 2 * 2,)
# The files at the top, with no folder around them: Explorer's "Extract all" makes a folder
# of the zip's name, and the eight files must be right inside it.
names = archive.namelist()
assert sorted(names) == ["LICENSE.txt", "manual-en.html", "manual-ja.html", "readme-ja.txt",
                         "wavslice-drop.com", "wavslice-drop.exe", "wavslice-drop.html",
                         "wavslice.exe"], names

# Nothing of the machine or the moment of the build: the entries in name order, each dated
# the one time stamp, without the extra fields that hold a file's owner and times.
entries = archive.infolist()
assert [e.filename for e in entries] == sorted(names), "entries not in name order"
for entry in entries:
    assert entry.date_time == dated, (entry.filename, entry.date_time, "wanted", dated)
    assert entry.extra == b"", (entry.filename, "extra fields", entry.extra)


def crlf_lines(name, data):
    assert data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""), \
        f"{name}: not every line ends in CR LF"
    return data.replace(b"\r\n", b"\n")


# What the Windows program printed for the manuals' examples: code page 932, CR LF.
printed = {}
for run in ("report", "usage", "open"):
    with open(f"{manual}/{run}.txt", "rb") as f:
        data = f.read()
    # The report's last line ends without a line feed; a page's block ends with one.
    if not data.endswith(b"\n"):
        data += b"\r\n"
    printed[run] = crlf_lines(run, data).decode("cp932")



def heading_text(inner):
    return " ".join(html.unescape(re.sub(r"<[^>]*>", "", inner)).split())


def function_text(name):
    """What the function `name` of text/messages.cpp prints with its one call of out()."""
    with open(Path(__file__).resolve().parent.parent / "text" / "messages.cpp",
              encoding="utf-8") as f:
        code = f.read()
    body = re.search(r"\nvoid " + name + r"\(\) \{\n(.*?)\n\}\n", code, re.S)[1]
    text = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', body))
    return text.encode().decode("unicode_escape").encode("latin-1").decode("utf-8")


# The drop program's usage text on Windows, which its page must show as it is printed.
drop_how_to = function_text("msgDropHowTo")


# The manuals open in a browser on any Windows: UTF-8 declared, the language tagged, and the
# messages there as the programs print them: the tool's in its two pages, the drop program's
# in its Japanese one, which is for those who drop files and never open a prompt.
pages = [("manual-en.html", "en", "DIAGNOSTICS", "EXAMPLES", "wavslice"),
         ("manual-ja.html", "ja", "診断", "例", "wavslice"),
         ("wavslice-drop.html", "ja", "診断", "例", "wavslice-drop")]
# The drop program's page shows its window, from packaging/ byte for byte, in the page
# itself: each page is one file, which leads nowhere but to its own headings.
picture = (Path(__file__).resolve().parent.parent / "packaging" / "window-ja.png").read_bytes()
for name, lang, text, examples, program in pages:
    page = archive.read(name).decode("utf-8")
    assert '<meta charset="utf-8"/>' in page and f'<html lang="{lang}">' in page, name
    images = re.findall(r'<img src="data:image/png;base64,([A-Za-z0-9+/=]+)" width="(\d+)" '
                        r'height="(\d+)" alt="([^"]+)"/>', page)
    assert len(re.findall(r"\bsrc=", page)) == len(images), f"{name}: a picture from elsewhere"
    assert all(h.startswith("#") for h in re.findall(r'href="([^"]*)"', page)), \
        f"{name}: a link out of the page"
    if program == "wavslice-drop":
        assert len(images) == 1, f"{name}: {len(images)} pictures, not the window's one"
        data, width, height, _ = images[0]
        assert base64.b64decode(data) == picture, f"{name}: not packaging/window-ja.png"
        assert (int(width), int(height)) == struct.unpack(">II", picture[16:24]), name
        # The subsection by its anchor: mandoc writes the heading's text as entities.
        window = re.search(r'<h2 class="Ss" id="Windows_のウィンドウ">.*?(?=<h2 )', page, re.S)
        assert window and "<img " in window[0], f"{name}: the picture is not with the window"
    else:
        assert not images, f"{name}: a picture"
    title = {"en": f"{program} {version} manual", "ja": f"{program} {version} マニュアル"}[lang]
    assert f"<title>{title}</title>" in page, f"{name}: its title is not {title}"
    shown = html.unescape(page)
    wanted_texts = [text]
    if program == "wavslice":
        wanted_texts += ["wavDataWriteでエラー発生.", "'RIFF' フォーマットでない."]
    for wanted in wanted_texts:
        assert wanted in shown, (name, wanted)
    # A page for a reader, not man's: no heading line or footer naming WAVSLICE(1), and a
    # table of contents that leads to every section and subsection, in the page's order.
    assert program.upper() + "(1)" not in page and 'class="head"' not in page, \
        f"{name}: man's heading"
    assert 'class="foot"' not in page, f"{name}: man's footer"
    headings = re.findall(r'<h([12]) class="(?:Sh|Ss)" id="([^"]+)">(.*?)</h\1>', page, re.S)
    toc = re.search(r'<nav class="toc">(.*?)</nav>', page, re.S)
    assert toc, f"{name}: no table of contents"
    assert re.findall(r'href="#([^"]+)"', toc[1]) == [h[1] for h in headings], \
        f"{name}: the table of contents does not lead to each heading in order"
    # Japanese type has no italics: man's italics stand upright in the Japanese page.
    if lang == "ja":
        assert ":lang(ja) i { font-style: normal; }" in page, f"{name}: italic Japanese"
    # The reader is on Windows: in each section, the subsections about Windows come first,
    # the examples' among them.
    for section in re.findall(r'<section class="Sh">(.*?)(?=<section class="Sh">|</div>)',
                              page, re.S):
        titles = [heading_text(t) for t in re.findall(r'<h2 class="Ss"[^>]*>(.*?)</h2>',
                                                       section, re.S)]
        about_windows = ["Windows" in t for t in titles]
        assert about_windows == sorted(about_windows, reverse=True), (name, titles)
        if heading_text(re.search(r"<h1[^>]*>(.*?)</h1>", section, re.S)[1]) == examples:
            assert about_windows[:1] == [True], (name, "the examples start with", titles)
    # Each example block as a browser shows it: the line feed right after <pre> dropped,
    # a <br/> a line break of its own, the tags gone. The report, the usage text and the
    # input's open failure must be there exactly as the program printed them, blank lines
    # and leading spaces kept.
    raw = re.findall(r"<pre>(.*?)</pre>", page, re.S)
    # mandoc's break before an indented line: a blank line in a browser, in any example.
    assert not any("<br" in b for b in raw), f"{name}: a <br/> inside a <pre>"
    blocks = [html.unescape(re.sub(r"<[^>]*>", "", re.sub(r"<br/?>", "\n", b)))
              for b in raw]
    blocks = [b[1:] if b.startswith("\n") else b for b in blocks]
    if program == "wavslice-drop":
        assert drop_how_to in blocks, f"{name} does not show the usage text as the program " \
            "prints it:\n" + drop_how_to
        continue
    for run, text in printed.items():
        if text in blocks:
            continue
        near = difflib.get_close_matches(text, blocks, n=1, cutoff=0) or [""]
        diff = difflib.unified_diff(text.splitlines(), near[0].splitlines(), "printed",
                                    name, lineterm="")
        sys.exit(f"{name} does not show the {run} as the program prints it:\n"
                 + "\n".join(diff))

# The readme opens in Notepad on any Windows: UTF-8 with a BOM, CR LF, every section, and
# the history up to this version.
readme = archive.read("readme-ja.txt")
assert readme.startswith(b"\xef\xbb\xbf"), "readme-ja.txt does not start with a BOM"
readme = crlf_lines("readme-ja.txt", readme[3:]).decode("utf-8")
headings = ["概要", "動作環境", "ファイル構成", "入手と展開", "使い方", "エラーの調べ方",
            "変換のしかた", "変更履歴", "ライセンス", "免責"]
assert re.findall(r"^【(.*)】$", readme, re.M) == headings, "readme-ja.txt's sections"
assert "@WAVSLICE_" not in readme, "readme-ja.txt keeps a placeholder"
for name in names:
    assert name in readme.split("【ファイル構成】")[1].split("【入手と展開】")[0], name

# The history is what a user of the programs notices: NEWS.md's users' Japanese items of
# each version, newest first, and nothing of its developers' part.
source = Path(__file__).resolve().parent.parent
history = readme.split("【変更履歴】\n\n")[1].split("\n\n【ライセンス】")[0]
wanted, part = [], None
with open(source / "NEWS.md", encoding="utf-8") as f:
    for line in f.read().splitlines():
        heading = re.match(r"## (\S+) \((\d+)-(\d+)-(\d+)\)$", line)
        if heading:
            v, y, m, d = heading.groups()
            wanted += ["", f"■ {v} ({y}年{int(m)}月{int(d)}日)", ""]
            part = None
        elif line.startswith("### "):
            part = line
        elif part == "### 日本語" and line:
            wanted.append(re.sub(r"^- ", "・", line).replace("`", ""))
assert history.split("\n") == wanted[1:], "the 変更履歴 is not NEWS.md's users' Japanese items"
assert wanted[1].startswith(f"■ {version} ("), f"the 変更履歴 has no entry for {version}"


# What the readme quotes of the programs' messages, in 「」 on one line, must be what they
# print. A quote is taken for a message when it ends a sentence or names a value after ": ".
def program_lines():
    """Each line that text/messages.cpp prints, as a pattern that takes any value where
    the line prints one."""
    with open(source / "text" / "messages.cpp", encoding="utf-8") as f:
        code = f.read()
    values = {"s": r"\S(?:.*\S)?", "d": " *-?[0-9]+", "u": "[0-9]+", "X": "[0-9A-F]+"}
    for literals in re.findall(r'(?:"(?:[^"\\]|\\.)*"\s*)+', code):
        text = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', literals))
        text = text.encode().decode("unicode_escape").encode("latin-1").decode("utf-8")
        for line in text.split("\n"):
            # Without the indentation of the drop program's reasons; the one space that
            # starts the input's open failure is part of the message.
            parts = re.split(r"%[-0-9.]*(?:ll|l)?([sduX])", re.sub(r"^ {2,}", "", line.rstrip()))
            # A line that is nothing but a value (a listed file's "%s") would take any quote.
            if "".join(parts[::2]).strip():
                yield "".join(re.escape(p) if i % 2 == 0 else values[p]
                              for i, p in enumerate(parts))


def quotes(line):
    """The outermost 「」 quotes of a line."""
    depth, found = 0, []
    for c in line:
        if c == "」":
            depth -= 1
            if depth == 0:
                found.append(quote)
                continue
        if depth > 0:
            quote += c
        if c == "「":
            if depth == 0:
                quote = ""
            depth += 1
    return found


printed_lines = [re.compile(p) for p in set(program_lines())]
quoted = [q for line in readme.split("【変更履歴】")[0].splitlines() for q in quotes(line)
          if q.endswith(("。", "．", ".")) or ": " in q]
for q in quoted:
    assert any(p.fullmatch(q) for p in printed_lines), f"readme-ja.txt quotes 「{q}」, " \
        "which no message prints"

# LICENSE.txt is the licence, lines ending in CR LF.
with open(Path(__file__).resolve().parent.parent / "LICENSE", "rb") as f:
    assert crlf_lines("LICENSE.txt", archive.read("LICENSE.txt")) == f.read()

# Every program is a 64-bit Windows program: the tool and the drop program's console face
# for a console, which cmd waits for; its other face a window, which opens none.
subsystems = {"wavslice.exe": "IMAGE_SUBSYSTEM_WINDOWS_CUI",
              "wavslice-drop.com": "IMAGE_SUBSYSTEM_WINDOWS_CUI",
              "wavslice-drop.exe": "IMAGE_SUBSYSTEM_WINDOWS_GUI"}
for exe_name, subsystem in subsystems.items():
    header = pefile.PE(data=archive.read(exe_name), fast_load=True)
    assert header.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"], exe_name
    assert header.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE[subsystem], \
        (exe_name, "not", subsystem)

# Each program carries its version resource, its manifest and its icon.
descriptions = {"wavslice.exe": "ステレオのWAVファイルを指定した秒数ごとに切り分ける",
                "wavslice-drop.com":
                    "ドロップしたWAVファイルを指定した秒数ごとに切り分ける (コンソール)",
                "wavslice-drop.exe": "ドロップしたWAVファイルを指定した長さごとに切り分ける"}
icons = {}
for program, description in descriptions.items():
    exe = pefile.PE(data=archive.read(program))
    fixed = exe.VS_FIXEDFILEINFO[0]
    numbers = [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16]
    assert ".".join(map(str, numbers)) == version, (program, numbers)
    strings = {}
    for info in exe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    wanted = {"ProductName": "wavslice", "ProductVersion": version, "FileVersion": version,
              "OriginalFilename": program, "FileDescription": description}
    assert {k: strings.get(k) for k in wanted} == wanted, strings
    manifests = [entry for entry in exe.DIRECTORY_ENTRY_RESOURCE.entries
                 if entry.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]]
    assert len(manifests) == 1, (program, "one manifest")
    leaf = manifests[0].directory.entries[0].directory.entries[0].data.struct
    root = ET.fromstring(exe.get_data(leaf.OffsetToData, leaf.Size))
    asm1, asm3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
    settings = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
    identity = root.find(asm1 + "assemblyIdentity")
    assert identity.get("version") == version + ".0" and identity.get("name") == program[:-4]
    assert root.find(f".//{settings}longPathAware").text == "true", (program, "longPathAware")
    assert root.find(f".//{asm3}requestedExecutionLevel").get("level") == "asInvoker"
    windows10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
    supported = [e.get("Id") for e in
                 root.iter("{urn:schemas-microsoft-com:compatibility.v1}supportedOS")]
    assert windows10 in supported, (program, supported)
    # The window alone draws with today's common controls, at each monitor's scale.
    controls = [a for a in root.iter(asm1 + "assemblyIdentity")
                if a.get("name") == "Microsoft.Windows.Common-Controls"]
    awareness = root.find(f".//{settings}dpiAwareness")
    if program == "wavslice-drop.exe":
        assert [a.get("version") for a in controls] == ["6.0.0.0"], (program, "comctl32 6")
        assert awareness is not None and awareness.text.startswith("PerMonitorV2"), \
            (program, "dpiAwareness")
    else:
        assert not controls and awareness is None, (program, "a window's manifest")
    # Explorer shows the first icon group; each of its images must be there whole.
    groups = [entry for entry in exe.DIRECTORY_ENTRY_RESOURCE.entries
              if entry.id == pefile.RESOURCE_TYPE["RT_GROUP_ICON"]]
    assert groups, (program, "no icon")
    images = {entry.id: entry.directory.entries[0].data.struct
              for resource in exe.DIRECTORY_ENTRY_RESOURCE.entries
              if resource.id == pefile.RESOURCE_TYPE["RT_ICON"]
              for entry in resource.directory.entries}
    leaf = groups[0].directory.entries[0].directory.entries[0].data.struct
    group = exe.get_data(leaf.OffsetToData, leaf.Size)
    sizes = []
    icons[program] = {}
    for i in range(struct.unpack_from("<H", group, 4)[0]):
        width, _, _, _, _, _, size, image = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        assert image in images and images[image].Size == size, \
            (program, "icon image", image, "missing or cut")
        sizes.append(width or 256)
        icons[program][width or 256] = exe.get_data(images[image].OffsetToData, size)
    assert sorted(sizes) == [16, 32, 48, 256], (program, "icon sizes", sizes)
    window = ", common controls 6, per-monitor DPI" if controls else ""
    print(f"{program}: version {version}, {description}; icon of {sizes} pixels; manifest: "
          f"long paths, asInvoker, {len(supported)} Windows versions{window}")
# The tool has an icon of its own (packaging/icon.py --icon), different at every size from
# the drop program's, so that Explorer tells the tool for a command prompt from the drop
# program at a glance; the drop program's two faces are one program to a user, and may
# share theirs.
for drop in ("wavslice-drop.com", "wavslice-drop.exe"):
    for size, image in icons["wavslice.exe"].items():
        assert image != icons[drop][size], ("wavslice.exe shares its icon with", drop, size)
print("wavslice.exe: an icon of its own, different at every size from that of "
      "wavslice-drop.com and wavslice-drop.exe")
print(sys.argv[1] + ":", ", ".join(names), "at its top, in name order, each dated",
      time.strftime("%Y-%m-%d %H:%M:%S UTC", stamp))
print("manual-ja.html and manual-en.html: a table of contents, the Windows subsections first, "
      "the report, the usage text and the open failure as wavslice.exe prints them; "
      "wavslice-drop.html: a table of contents, the Windows subsections first, the usage text "
      "as wavslice-drop.com prints it, the window's picture of packaging/window-ja.png; "
      f"readme-ja.txt: UTF-8 with a BOM, CR LF, every section, history up to {version} from "
      f"NEWS.md's users' items, {len(quoted)} quotes of the programs' messages as they print them")
