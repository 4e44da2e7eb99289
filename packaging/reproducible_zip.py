"""Writes a zip again so that its bytes depend on its files' names and contents only.

    python3 reproducible_zip.py ARCHIVE.zip SOURCE_DATE_EPOCH

cpack's archiver writes the entries in the order in which the file system lists the
staging folder, with extra fields that hold the owner and the access and change times of
the builder's files. Here the entries go in name order, each dated SOURCE_DATE_EPOCH (in
UTC: a zip's date has no time zone), with Unix permissions 755 for programs and 644 for
the rest, and without extra fields.
"""

import os
import stat
import sys
import time
import zipfile

# A zip cannot date anything before 1980.
ZIP_EPOCH = 315532800


def main() -> int:
    path, epoch = sys.argv[1], int(sys.argv[2])
    date_time = time.gmtime(max(epoch, ZIP_EPOCH))[:6]
    with zipfile.ZipFile(path) as old:
        entries = sorted(((info, old.read(info)) for info in old.infolist()),
                         key=lambda entry: entry[0].filename)
    fresh = path + ".tmp"
    with zipfile.ZipFile(fresh, "w") as new:
        for info, data in entries:
            entry = zipfile.ZipInfo(info.filename, date_time)
            entry.create_system = 3  # Unix, so that unzip sets the permissions
            if info.is_dir():
                entry.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10
            else:
                executable = (info.external_attr >> 16) & 0o111
                mode = 0o755 if executable else 0o644
                entry.external_attr = (stat.S_IFREG | mode) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            new.writestr(entry, data, compresslevel=9)
    os.replace(fresh, path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
