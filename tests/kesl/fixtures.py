"""Writes the digests, streams, archives and pictures that the decoders are held against.

Usage: fixtures.py <folder>
"""

import hashlib
import pathlib
import random
import struct
import sys
import zipfile
import zlib

folder = pathlib.Path(sys.argv[1])
chance = random.Random(1)


def write(name, data):
    (folder / name).write_bytes(data)


def make_sample():
    """Noise, then matches of every length over distances up to the whole window."""
    data = bytearray(chance.randbytes(33000))
    for length in range(3, 600):
        distance = int(2 ** chance.uniform(0, 14.98))
        for _ in range(length):
            data.append(data[-distance])
        # Skewed literals call for codes of very different lengths.
        data += bytes(int(chance.expovariate(0.2)) % 256 for _ in range(40))
    return bytes(data)


def write_digests(sample):
    lengths = [*range(130), len(sample)]
    lines = (f"{length} {hashlib.sha256(sample[:length]).hexdigest()}\n" for length in lengths)
    write("digests.txt", "".join(lines).encode())


def write_streams(sample):
    for name, level, strategy in [
        ("stored", 0, zlib.Z_DEFAULT_STRATEGY),
        ("fixed", 9, zlib.Z_FIXED),
        ("dynamic", 9, zlib.Z_DEFAULT_STRATEGY),
        ("literal", 9, zlib.Z_HUFFMAN_ONLY),
    ]:
        packer = zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy)
        # The flush puts an empty stored block between two coded ones.
        head = packer.compress(sample[:40000]) + packer.flush(zlib.Z_SYNC_FLUSH)
        write(f"{name}.deflate", head + packer.compress(sample[40000:]) + packer.flush())


def write_archive():
    text = b"the quick brown fox " * 20
    with zipfile.ZipFile(folder / "archive.zip", "w") as archive:
        for name, method in [
            ("packed.txt", zipfile.ZIP_DEFLATED),
            ("folder/plain.txt", zipfile.ZIP_STORED),
            ("other.txt", zipfile.ZIP_BZIP2),
        ]:
            entry = zipfile.ZipInfo(name)
            entry.extra = struct.pack("<HH3s", 0xCAFE, 3, b"abc")
            entry.comment = b"an entry"
            archive.writestr(entry, text, method)
        archive.comment = b"PK\x05\x06 in a comment is not the end of the archive"


def write_picture(name, data, pixels):
    """A picture, and beside it the rows of (alpha, red, green, blue) that it shows."""
    write(name, data)
    write(name + ".bgra", b"".join(bytes(reversed(pixel)) for row in pixels for pixel in row))


def paeth(left, above, corner):
    guess = left + above - corner
    a, b, c = abs(guess - left), abs(guess - above), abs(guess - corner)
    return left if a <= b and a <= c else above if b <= c else corner


def scanlines(rows, depth, first_filter):
    """Packs the rows of one pass, using the five filters in turn."""
    result, previous = b"", None
    for number, row in enumerate(row for row in rows if row):
        bits = "".join(f"{sample:0{depth}b}" for pixel in row for sample in pixel)
        line = [int(bits[at : at + 8].ljust(8, "0"), 2) for at in range(0, len(bits), 8)]
        previous = previous or [0] * len(line)
        margin = [0] * max(1, len(row[0]) * depth // 8)
        kind = (first_filter + number) % 5
        result += bytes([kind]) + bytes(
            (x - [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]) % 256
            for x, a, b, c in zip(line, margin + line, previous, margin + previous)
        )
        previous = line
    return result


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_png(name, width, height, colour, depth, interlaced):
    top = 2**depth - 1
    samples = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    # Half of the values are small, so that the Paeth predictor meets ties.
    value = lambda: chance.randint(0, chance.choice([top, min(top, 3)]))
    rows = [[[value() for _ in range(samples)] for _ in range(width)] for _ in range(height)]
    palette = chance.randbytes(3 << min(depth, 8))

    def shown(pixel):
        if colour == 3:
            return [255, *palette[3 * pixel[0] :][:3]]
        levels = [sample >> 8 if depth == 16 else sample * 255 // top for sample in pixel]
        alpha = levels.pop() if colour >= 4 else 255
        return [alpha, *(levels * 3)[:3]]

    adam7 = [(0, 8, 0, 8), (4, 8, 0, 8), (0, 4, 4, 8), (2, 4, 0, 4), (0, 2, 2, 4), (1, 2, 0, 2), (0, 1, 1, 2)]
    stream = zlib.compress(
        b"".join(
            scanlines([row[x::dx] for row in rows[y::dy]], depth, x + dy)
            for x, dx, y, dy in (adam7 if interlaced else [(0, 1, 0, 1)])
        )
    )
    chunks = [chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlaced))]
    if colour == 3:
        chunks += [chunk(b"PLTE", palette), chunk(b"tRNS", b"\0")]
    chunks += [chunk(b"IDAT", stream[:7]), chunk(b"IDAT", stream[7:]), chunk(b"IEND", b"")]
    write_picture(name, b"\x89PNG\r\n\x1a\n" + b"".join(chunks), [map(shown, row) for row in rows])


def write_bmp(name, depth, top_down):
    width, height = 5, 3
    rows = [[chance.randbytes(depth // 8) for _ in range(width)] for _ in range(height)]
    data = b"".join(b"".join(row) + bytes(-width * depth // 8 % 4) for row in rows[:: 1 if top_down else -1])
    header = struct.pack("<2sI4xI", b"BM", 56 + len(data), 56)
    header += struct.pack("<IiiHH24x", 40, width, -height if top_down else height, 1, depth)
    write_picture(name, header + bytes(2) + data, [[(p + b"\xff")[3::-1] for p in row] for row in rows])


sample = make_sample()
write("sample.bin", sample)
write_digests(sample)
write_streams(sample)
write_archive()

for colour, depths in {0: (1, 2, 4, 8, 16), 2: (8, 16), 3: (1, 2, 4, 8), 4: (8, 16), 6: (8, 16)}.items():
    for depth in depths:
        write_png(f"type{colour}-depth{depth}.png", 19, 21, colour, depth, False)
        write_png(f"type{colour}-depth{depth}-interlaced.png", 19, 21, colour, depth, True)
write_png("empty-passes.png", 3, 2, 3, 2, True)
write_bmp("bottom-up.bmp", 24, False)
write_bmp("top-down.bmp", 32, True)
