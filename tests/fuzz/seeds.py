"""Writes a first corpus for parsers.cpp. usage: seeds.py FIXTURE_FOLDER CORPUS_FOLDER"""
import sys
from pathlib import Path

fixtures, corpus = map(Path, sys.argv[1:])
corpus.mkdir(parents=True, exist_ok=True)

PARSERS = {".zip": b"a", ".deflate": b"s", ".png": b"p", ".bmp": b"p"}
for path in fixtures.iterdir():
    if path.suffix in PARSERS:
        (corpus / path.name).write_bytes(PARSERS[path.suffix] + path.read_bytes()[:8000])

(corpus / "manifest").write_bytes(b"""mboard/*/map(mask>=0x8000,address=0?-*,!base)[0-1]
board region=ntsc // a comment
  rom name="my game.rom" size=0x8000
    map address=00-7d,80-ff:8000-ffff mask=0b1000'0000
note:one line
  :and another
""")

HEADERS = [b"NES\x1a\x01\x01" + bytes(10), b"BANDAI SFC-ADX\0\0SFC-ADX BACKUP" + bytes(34),
           bytes(4) + b"\xce\xed\x66\x66\xcc\x0d\x00\x0b" + bytes(68),
           bytes(16) + b"A GAME".ljust(21) + b"\x20\x02\x08\x03\x01\x33\x00\x34\x12\xcb\xed" + b"\x00\x80" * 16]
for system in range(14):
    for index, header in enumerate(HEADERS):
        for size in (0, 3):
            (corpus / f"image-{system}-{index}-{size}").write_bytes(b"i" + bytes([system, size, 0, 0x87]) + header)
