"""Writes the archives that the importer is handed.

Usage: fixtures.py <folder>
"""

import pathlib
import sys
import zipfile

folder = pathlib.Path(sys.argv[1])
game = ("Inner Name.SFC", bytes(0x8000))

for name, method, entries in [
    ("game-first.zip", zipfile.ZIP_DEFLATED, [game, ("readme.txt", b"hello")]),
    ("game-second.zip", zipfile.ZIP_DEFLATED, [("readme.txt", b"hello"), game]),
    ("other-method.zip", zipfile.ZIP_BZIP2, [("game.bs", b"data")]),
    ("empty-entry.zip", zipfile.ZIP_STORED, [("game.bs", b"")]),
]:
    with zipfile.ZipFile(folder / name, "w", method) as archive:
        for entry in entries:
            archive.writestr(*entry)

# An end record, which points at no directory.
(folder / "no-entries.zip").write_bytes(bytes(32) + b"PK\x05\x06" + bytes(18))
