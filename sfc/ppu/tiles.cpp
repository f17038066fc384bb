// A background's tile pipeline: it fetches a row of a tile every eight pixels and shifts it out.
#include <algorithm>
#include <bit>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

namespace {

constexpr uint16 TileWidth = 8;

// Above its tile and palette numbers, a map entry has three flags.
constexpr uint16 HighPriority = 0x2000;
constexpr uint16 HFlip = 0x4000;
constexpr uint16 VFlip = 0x8000;

// A row of a tile as it is shown: turned end to end where its map entry flips it.
uint64 asShown(uint64 row, uint16 entry) { return entry & HFlip ? mirrored(row) : row; }

}  // namespace

// A layer's map: one, two or four screens of 32 by 32 entries.
struct PPU::Background::Map {
  explicit Map(const IO& io)
      : base(io.mapBase),
        wideTiles(ppu.hires() || io.tileSize),
        tallTiles(io.tileSize),
        rightScreen(bit(io.mapSize, 0) ? 0x400 : 0),
        lowerScreen(bit(io.mapSize, 1) ? 0x400 + rightScreen : 0) {}

  // The entries at eight pixel positions.
  Lanes entries(Lanes hpos, Lanes vpos) const {
    Lanes columns = hpos >> (3 + wideTiles);
    Lanes rows = vpos >> (3 + tallTiles);
    Lanes screens = (anySet(columns, 32) & rightScreen) + (anySet(rows, 32) & lowerScreen);
    return lookUp(ppu.vram.data, (base + screens + rows % 32 * 32 + columns % 32) & uint16(ppu.vram.mask));
  }

  // Where the row of entries at `vpos` begins in the left screen and in the right one.
  using Row = std::array<uint16, 2>;
  Row rowAt(uint16 vpos) const {
    uint16 row = vpos >> (3 + tallTiles);
    uint16 start = base + (row & 32 ? lowerScreen : 0) + row % 32 * 32;
    return {start, uint16(start + rightScreen)};
  }

  // The entries of a row at eight positions a tile apart, from `hpos` on. They lie side by side, one to a
  // fetch, or one to two fetches where the tiles are two wide; past the 32 entries of a screen's row they go
  // on from the start of the next screen's. BGnSC puts a map on a 1 KiW boundary; only a loaded state can
  // put it elsewhere, where a row may wrap around video memory, and its entries are found one by one.
  Lanes entriesAlong(uint16 hpos, uint16 vpos, const Row& row) const {
    if (base % 32 != 0) return entries(Steps * TileWidth + hpos, everyLane(vpos));
    uint16 column = hpos >> (3 + wideTiles);
    auto entriesAt = [&](uint16 address) { return loadLanes(ppu.vram.data + (address & ppu.vram.mask)); };
    uint16 start = row[bit(column, 5)];
    Lanes words;
    if (column % 32 <= 32 - LaneCount) {
      words = entriesAt(start + column % 32);
    } else {
      uint16 joined[2 * LaneCount];
      storeLanes(joined, entriesAt(start + 32 - LaneCount));
      storeLanes(joined + LaneCount, entriesAt(row[!bit(column, 5)]));
      words = loadLanes(joined + (column % 32 - (32 - LaneCount)));
    }
    if (!wideTiles) return words;
    return hpos / TileWidth % 2 ? __builtin_shufflevector(words, words, 0, 1, 1, 2, 2, 3, 3, 4)
                                : zipLow(words, words);
  }

  static constexpr Lanes Steps = {0, 1, 2, 3, 4, 5, 6, 7};

  uint16 base;
  bool wideTiles;
  bool tallTiles;
  uint16 rightScreen;
  uint16 lowerScreen;
};

// Eight successive fetches, as far as the map decides them.
struct PPU::Background::Tiles {
  Lanes entries;
  Lanes flips;       // all ones where an entry turns its tile end to end
  Lanes tiles;       // the entries, moved on to the part of a large tile that is wanted
  Lanes addresses;   // of the first two planes
  Lanes attributes;  // priority and palette index, as in a pixel
};

// In modes 2, 4 and 6, background 3's map holds a scroll value for every column of tiles but the first: one
// row of horizontal values above one of vertical values, or in mode 4 a single row whose entries say which
// they are.
void PPU::Background::applyOffsetPerTile(Lanes columns, uint16 row, Lanes& hpos, Lanes& vpos) const {
  const Map table(ppu.bg3.io);
  const Scroll& origin = ppu.bg3.activeScroll();
  auto entries = [&](uint below) {
    Lanes found =
        table.entries(uint16((origin.hoffset & ~7) - TileWidth) + columns, everyLane(origin.voffset + below));
    return found & ~equal(columns / TileWidth, 0);
  };

  Lanes horizontal = entries(0);
  Lanes vertical = ppu.io.bgMode == 4 ? horizontal & anySet(horizontal, 0x8000) : entries(8);
  if (ppu.io.bgMode == 4) horizontal ^= vertical;

  uint16 valid = id == 0 ? 0x2000 : 0x4000;
  hpos = choose(anySet(horizontal, valid), (horizontal & 0xfff8) + columns, hpos);
  vpos = choose(anySet(vertical, valid), vertical + row, vpos);
}

// The line of the picture that the layer is on, before scrolling.
uint16 PPU::Background::pictureRow() const {
  uint row = mosaic.enable ? mosaic.voffset : y;
  return hires() && ppu.io.interlace ? 2 * row + (ppu.field() && !mosaic.enable) : row;
}

// Most lines take one row of the map, and one row of each tile or the row opposite.
void PPU::Background::mark(Reach& reach) const {
  uint8 layer = 1 << id;
  auto markPages = [&](uint8* pages, uint base, uint words) {
    for (uint address = base; address < base + words; address += Reach::PageWords) {
      pages[(address & ppu.vram.mask) / Reach::PageWords] |= layer;
    }
  };
  if (io.format == Format::Mode7 || ppu.offsetPerTile()) reach.anywhere |= layer;

  uint vpos = activeScroll().voffset + pictureRow();
  markPages(reach.mapPages, io.mapBase, Reach::PageWords << std::popcount<uint>(io.mapSize));
  reach.mapRows[(vpos >> (3 + io.tileSize)) % 32] |= layer;
  if (io.format >= Format::Mode7) return;
  markPages(reach.tilePages, io.tileBase, 0x2000 << uint(io.format));
  reach.tileRows[vpos % 8] |= layer;
  reach.tileRows[7 - vpos % 8] |= layer;
}

// The fetches of a span. What they have in common is worked out once, as nothing that they look at changes
// until the span ends. A tile has 2 << depth planes.
struct PPU::Background::Fetches {
  Fetches(const Background& layer, uint depth)
      : layer(layer),
        map(layer.io),
        scale(layer.hires()),
        hoffset(layer.activeScroll().hoffset << scale),
        row(layer.pictureRow()),
        vpos(layer.activeScroll().voffset + row),
        offsetPerTile(ppu.offsetPerTile()),
        shift(3 + depth),
        mapRow(map.rowAt(vpos)),
        characterBase(everyLane(layer.io.tileBase >> shift << shift)),
        vramMask(everyLane(ppu.vram.mask)),
        priorities{everyLane(layer.io.priority[0] << PriorityShift),
                   everyLane(layer.io.priority[1] << PriorityShift)},
        paletteBase(everyLane(ppu.io.bgMode == 0 ? layer.id * 32 : 0)),
        paletteShift(2 << depth) {}

  // Unless offsets per tile move them, the fetches of a span go along one row of the map; and with small
  // tiles each looks only at its own entry.
  bool plain() const { return !offsetPerTile && !map.wideTiles && !map.tallTiles; }

  // The fetch that is due at a pixel, and the seven after it. It goes into the loop of each format, which
  // keeps what the span shares at hand.
  template <bool Plain>
  [[gnu::always_inline]] Tiles at(uint pixel) const {
    // A fetch goes by the dot, even in the second half of one.
    uint16 column = ((pixel >> scale) - LeadInDots) << scale;
    Lanes hpos = Map::Steps * TileWidth + uint16(column + hoffset);
    Lanes vpos = everyLane(this->vpos);
    Lanes entries;
    if (!Plain && offsetPerTile) {
      layer.applyOffsetPerTile(Map::Steps * TileWidth + uint16(column + hoffset % 8), row, hpos, vpos);
      entries = map.entries(hpos, vpos);
    } else {
      entries = map.entriesAlong(column + hoffset, this->vpos, mapRow);
    }
    Lanes flips = flagSet(entries, HFlip);
    vpos ^= flagSet(entries, VFlip);

    // A large tile is made of neighbours on a sheet sixteen tiles wide.
    Lanes tiles = entries;
    if (!Plain && map.wideTiles) tiles += (hpos ^ flips) / 8 % 2;
    if (!Plain && map.tallTiles) tiles += vpos / 8 % 2 * 16;

    // The character base has no bits below a character, so the row goes in below them.
    Lanes addresses = ((tiles % 1024 << shift) + characterBase + vpos % 8) & vramMask;

    Lanes priority = choose(flagSet(entries, HighPriority), priorities[1], priorities[0]);
    Lanes palettes = paletteBase + ((entries >> 10) % 8 << paletteShift);
    return {entries, flips, tiles, addresses, priority | (palettes & 0xff)};
  }

  const Background& layer;
  const Map map;
  uint scale;
  uint16 hoffset;
  uint16 row;
  uint16 vpos;
  bool offsetPerTile;
  uint shift;
  Map::Row mapRow;
  Lanes characterBase;  // in words
  Lanes vramMask;
  Lanes priorities[2];  // in place in a pixel
  Lanes paletteBase;
  uint paletteShift;
};

// Four planes make one 32-bit register, so what leaves a plane on the left enters the next on the right.
// That comes to light only if the format changes in the middle of a tile. Each caller knows the format.
[[gnu::always_inline]] inline uint64 PPU::Background::shifted(uint64 row, Format format, uint pixels) {
  if (pixels == 0) return row;
  uint64 moving = row & movingPlanes(format);
  uint64 staying = moving >> 8 >> 8 * (pixels - 1);
  uint64 wrapped = (moving << 1 & 0xee * EveryPixel) << 8 * (TileWidth - pixels);
  return (row ^ moving) | staying | wrapped;
}

// The palette index wraps, and is transparent if it comes to zero. That takes a colour wider than the palette
// leaves room for, which only the rest of a tile fetched in another format can have: a fetched tile's eight
// planes go with palette index 0, its four with at most 112, and its two with at most 124.
template <bool Wraps>
void PPU::Background::Line::put(std::size_t index, uint64 colors, uint16 attribute, uint16 tile) {
  Lanes attributeLanes = everyLane(attribute);
  Lanes opaque = widen(colors) + attributeLanes;
  Lanes transparent = equal(widen(colors), 0);
  if constexpr (Wraps) {
    opaque &= 0xf0ff;
    transparent |= equal(opaque << 8, 0);
  }
  pixels.store(index, opaque & ~transparent);
  attributes.store(index, attributeLanes);
  tiles.store(index, everyLane(tile));
}

// The two planes of each word are first interleaved, so that a pixel's two bits lie side by side, the
// leftmost pixel's on top; a flipped tile's are turned end to end. Each tile then moves pixel p's bits to the
// top of lane p.
[[gnu::always_inline]] inline void PPU::Background::Line::putTwoPlanes(std::size_t index, Lanes planes,
                                                                       Lanes flips, Lanes attributes,
                                                                       Lanes tiles) {
  auto exchange = [&](uint distance, uint16 mask) {
    Lanes moved = (planes ^ planes >> distance) & mask;
    planes ^= moved ^ moved << distance;
  };
  exchange(4, 0x00f0);
  exchange(2, 0x0c0c);
  exchange(1, 0x2222);
  Lanes reversed = planes << 8 | planes >> 8;
  reversed = (reversed >> 4 & 0x0f0f) | (reversed & 0x0f0f) << 4;
  reversed = (reversed >> 2 & 0x3333) | (reversed & 0x3333) << 2;
  planes = choose(flips, reversed, planes);

  static constexpr Lanes Raise = {1 << 0, 1 << 2, 1 << 4, 1 << 6, 1 << 8, 1 << 10, 1 << 12, 1 << 14};
#pragma GCC unroll 8
  for (uint lane = 0; lane < LaneCount; lane++, index += TileWidth) {
    Lanes colors = everyLane(planes[lane]) * Raise >> 14;
    Lanes attribute = everyLane(attributes[lane]);
    this->pixels.store(index, (colors + attribute) & ~equal(colors, 0));
    this->attributes.store(index, attribute);
    this->tiles.store(index, everyLane(tiles[lane]));
  }
}

// Each tile is put out whole as soon as it is fetched; what lies past the span is put out again by the next.
template <auto format>
void PPU::Background::shiftTiles(Span pixels) {
  constexpr uint Depth = std::min(uint(format), uint(Format::Bpp8));
  constexpr uint64 Shown = shownPlanes(format);

  uint index = pixels.begin + tileCounter;
  tileCounter -= pixels.size();
  line.put<true>(pixels.begin, data & Shown, priority << PriorityShift | paletteIndex, tile);
  data = shifted(data, format, std::min(index, pixels.end) - pixels.begin);
  if (index >= pixels.end) return;
  if (hidden() || io.format == Format::Mode7) index += unseenTiles(pixels.end - index) * TileWidth;

  const Fetches fetches(*this, Depth);
  if (fetches.plain()) return fetchTiles<format, true>(fetches, pixels, index);
  fetchTiles<format, false>(fetches, pixels, index);
}

// Where more planes move than show, the row keeps only the shown ones, and what the others hold is worked out
// at the end from the tiles before.
template <auto format, bool Plain>
void PPU::Background::fetchTiles(const Fetches& fetches, Span pixels, uint index) {
  // A layer that shows no tiles still reads its map, but no planes.
  constexpr uint Depth = std::min(uint(format), uint(Format::Bpp8));
  constexpr uint PlanePairs = format == Format::Inactive ? 0 : 1 << Depth;
  constexpr uint64 Shown = shownPlanes(format);
  constexpr bool Carries = movingPlanes(format) != Shown;

  const uint first = index;
  uint64 row = data, previous = 0, older = 0;
  uint16 previousEntry = 0;
  for (;;) {
    const Tiles next = fetches.at<Plain>(index);
    if constexpr (format == Format::Bpp2) {
      // Eight tiles that the span goes on past are put out side by side. Of them the register needs only the
      // last two, as shown, and only once too few tiles are left for another eight.
      if (index + LaneCount * TileWidth < pixels.end) {
        Lanes planes = lookUp(ppu.vram.data, next.addresses);
        line.putTwoPlanes(index, planes, next.flips, next.attributes, next.tiles);
        index += LaneCount * TileWidth;
        if (index + LaneCount * TileWidth < pixels.end) continue;
        auto shown = [&](uint lane) { return asShown(rowOfPlanes(planes[lane]), next.entries[lane]); };
        previous = shown(LaneCount - 2);
        row = shown(LaneCount - 1);
        previousEntry = next.entries[LaneCount - 1];
        continue;
      }
    }
    // Unrolled, each tile takes its values straight from the lanes of the group.
#pragma GCC unroll 8
    for (std::size_t lane = 0; lane < LaneCount; lane++, index += TileWidth) {
      // A word holds one row of two planes, and a tile's pairs of planes lie eight words apart.
      const uint16* words = ppu.vram.data + next.addresses[lane];
      if constexpr (Carries) {
        older = std::exchange(previous, row);
        row = 0;
      } else {
        row &= ~Shown;
      }
      for (uint pair = 0; pair < PlanePairs; pair++) row |= rowOfPlanes(words[8 * pair]) << 2 * pair;
      row = asShown(row, next.entries[lane]);
      line.put<false>(index, Carries ? row : row & Shown, next.attributes[lane], next.tiles[lane]);

      if (index + TileWidth >= pixels.end) {
        tile = next.tiles[lane];
        priority = next.attributes[lane] >> PriorityShift;
        paletteNumber = bits(next.entries[lane], 10, 12);
        paletteIndex = next.attributes[lane];
        if constexpr (Carries) {
          row |= carriedPlanes(fetches, first, index, previous, older, previousEntry, next.entries[lane]);
        }
        data = shifted(row, format, pixels.end - index);
        return;
      }
      previousEntry = next.entries[lane];
    }
  }
}

// With two planes shown, the register's planes 2 and 3 take in the second plane of each of the last two
// tiles, and planes 4 to 7 stand still; every flip turns them all over. What they hold after the tile at
// `last` follows from the two tiles before it, as they were shown, and from what the register held before
// the first tile, at `first`, where that is nearer.
[[gnu::always_inline]] inline uint64 PPU::Background::carriedPlanes(const Fetches& fetches, uint first,
                                                                    uint last, uint64 previous, uint64 older,
                                                                    uint16 previousEntry,
                                                                    uint16 entry) const {
  constexpr auto format = Format::Bpp2;
  constexpr uint64 Shown = shownPlanes(format);

  uint tiles = (last - first) / TileWidth + 1;
  uint64 held = data;  // by the register, as it reached the first tile
  if (tiles > 2) {
    // Planes 4 to 7 were turned over by each tile before the last two. Their entries are read from the map
    // again, as nothing that the fetches look at changes in the middle of a span.
    uint64 standing = data & ~movingPlanes(format);
    if (standing) {
      uint flips = 0;
      for (uint at = first; at + 2 * TileWidth <= last; at += TileWidth * LaneCount) {
        Lanes entries = fetches.at<false>(at).entries;
        for (uint lane = 0; lane < LaneCount && at + lane * TileWidth + 2 * TileWidth <= last; lane++) {
          flips += bool(entries[lane] & HFlip);
        }
      }
      if (flips % 2) standing = mirrored(standing);
    }
    held = shifted(older | standing, format, TileWidth);
  }
  if (tiles > 1) held = shifted(previous | asShown(held & ~Shown, previousEntry), format, TileWidth);
  return asShown(held & ~Shown, entry);
}

// How many tiles at the start of a run of hidden pixels leave no trace by the end of it. The last mosaic
// block is remembered; two planes linger for two more tiles; and planes that stand still are mirrored by
// every flip.
uint PPU::Background::unseenTiles(uint pixels) const {
  if (data & ~movingPlanes(io.format)) return 0;
  uint remembered = (Mosaic::size + 1) << hires();
  if (io.format == Format::Bpp2) remembered += 2 * TileWidth;
  return pixels > remembered ? (pixels - remembered) / TileWidth : 0;
}

void PPU::Background::shiftTiles(Span pixels) {
  switch (io.format) {
  case Format::Bpp2: return shiftTiles<Format::Bpp2>(pixels);
  case Format::Bpp4: return shiftTiles<Format::Bpp4>(pixels);
  case Format::Bpp8: return shiftTiles<Format::Bpp8>(pixels);
  default: return shiftTiles<Format::Inactive>(pixels);
  }
}

}  // namespace SuperFamicom
