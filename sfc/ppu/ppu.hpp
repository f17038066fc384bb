// S-PPU: the picture processor, two chips (S-PPU1 and S-PPU2) modelled as one.
// It walks the beam on its own thread and never runs ahead of the S-CPU, which lets it catch up before every
// register access, so a write takes effect at the very half dot at which it is made.
//
// At each dot the four backgrounds and the objects offer a pixel to the main screen ("above") and to the
// sub screen ("below"), the windows strike some out, and the screen picks the frontmost of each and blends
// the two. The result is a word with the brightness above a 15-bit colour, which the video stage looks up.
//
// The drawing trails the beam. It is brought up to it at the end of the line, and before any access that
// could tell the difference; each stage then does the whole span at once, with registers that stand still.
#pragma once

#include <algorithm>
#include <array>
#include <memory>

#include "kesl/markup.hpp"
#include "kesl/serializer.hpp"
#include "sfc/ppu/counter.hpp"
#include "sfc/ppu/line.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct PPU final : Thread, PPUcounter {
  static void Enter();
  bool load(const Markup::Node& node);
  void power(bool reset);
  void serialize(serializer& s);

  // The output has two words for each dot and two rows for each line, to hold hires and interlace.
  static constexpr uint OutputWidth = 512;
  static constexpr uint OutputHeight = 480;

  // Hands the finished frame to the video stage.
  void refresh();
  // The rows of the picture that a later one could show without drawing them again: all of them while a
  // finished frame waits to be handed over, else this frame's lines so far and the other field's rows.
  void serializePicture(serializer& s, bool framePending);
  // As a power-on leaves it, for a state that holds no picture.
  void clearPicture() { std::fill_n(output, OutputWidth * OutputHeight, 0); }

  uint8 readIO(uint24 address, uint8 data);
  void writeIO(uint24 address, uint8 data);
  void latchCounters();

  // The interlace setting that the current frame began with.
  bool interlace() const { return display.interlace; }

  // The first line of the vertical blank.
  uint displayedLines() const { return io.overscan ? 240 : 225; }

  // For a DMA that only writes VMDATAL and VMDATAH. While the picture is drawn those writes are lost and
  // only step the address. In the vertical blank they land, and unless a fetch could see one, this chip
  // need not catch up first. The S-CPU's beam may be a line off from this chip's, so the neighbours count
  // too.
  bool dropsVramWritesAround(uint line) const {
    return !io.forceBlank && line > 0 && line + 1 < displayedLines();
  }
  bool takesVramWritesAround(uint line) const { return line >= displayedLines() && line + 2 < NtscLines; }
  void dropVramWrites(uint low, uint high) {
    io.vramAddress += io.vramStep * (io.vramIncrementHigh ? high : low);
  }
  // Lands a byte at once where no fetch could see the difference, and otherwise asks to be caught up first.
  bool writeVramInBlank(bool high, uint8 data) {
    if (!vramWriteUnseen(high, data)) return false;
    writeVram(high, data);
    return true;
  }
  void writeVramCaughtUp(bool high, uint8 data) {
    catchUp();
    writeVram(high, data);
  }

  // For a DMA that only writes CGDATA. Its bytes change nothing but the palette, which only the screen looks
  // at, so the layers can be drawn at once as far as the beam will have gone by the last of them, at a
  // position `until` on this line. Returns where the stretch should end: there, or at the start of the
  // drawing if that is yet to come, so that the rest of the line can be drawn ahead as well.
  uint drawLayersAhead(uint until);
  // The first byte of a colour only waits in a latch, which the drawing does not look at.
  bool completesColor() const { return io.cgramHigh; }
  void writeCgramData(uint8 data) {
    if (completesColor()) catchUp();
    writeCgram(data);
  }

  // Registers 2100-2133 only take writes. A read of one changes nothing, so it needs no catching up: it gets
  // an open-bus byte, this chip's or the S-CPU's own, `data`.
  static bool writeOnly(uint8 port) { return port < 0x34; }
  uint8 readWriteOnly(uint8 port, uint8 data) const;

private:
  // Where in video RAM a line's fetches could fall, with a bit for each background.
  struct Reach {
    static constexpr uint PageWords = 0x400;

    uint layersAt(uint address) const {
      uint page = address / PageWords;
      return (mapPages[page] & mapRows[address / 32 % 32]) | (tilePages[page] & tileRows[address % 8]) |
             anywhere;
    }

    bool known = false;
    uint8 anywhere = 0;
    uint8 mapPages[64] = {};
    uint8 mapRows[32] = {};
    uint8 tilePages[64] = {};
    uint8 tileRows[8] = {};
  };

  // A tile layer, or the mode-7 plane.
  struct Background {
    enum class Format : uint8 { Bpp2, Bpp4, Bpp8, Mode7, Inactive };

    // Priority 0 stands for no pixel. The map entry comes along for the sake of direct colour.
    struct Pixel {
      uint16 packed() const { return palette ? priority << PriorityShift | palette : 0; }
      void serialize(serializer& s);

      uint8 priority = 0;
      uint8 palette = 0;
      uint16 tile = 0;
    };

    struct Line {
      Pixel at(uint index) const;
      template <bool Wraps>
      void put(std::size_t index, uint64 colors, uint16 attribute, uint16 tile);
      // Eight tiles of two planes, a word of video RAM and a fetch's values in each lane.
      inline void putTwoPlanes(std::size_t index, Lanes planes, Lanes flips, Lanes attributes, Lanes tiles);
      void fill(Span span, Pixel pixel);

      Strip pixels;
      Strip tiles;
      Strip attributes;  // for the priority, which the mosaic remembers even of a transparent pixel
    };

    struct Scroll {
      uint16 hoffset = 0;
      uint16 voffset = 0;
    };

    explicit Background(uint id) : id(id) {}
    void begin();
    // Makes the reads of video RAM that are due before a half dot.
    void fetch(uint halfDot);
    void mark(Reach& reach) const;
    // Draws up to a half dot. A dormant layer has no part in the picture, and can be left behind.
    void run(uint halfDot);
    bool dormant() const;
    void power();
    void serialize(serializer& s);

    struct IO : Scroll {
      uint16 tileBase = 0;
      uint16 mapBase = 0;
      uint2 mapSize;
      uint1 tileSize;
      Format format = Format::Bpp2;
      std::array<uint8, 2> priority = {};
      uint1 aboveEnable;
      uint1 belowEnable;
    } io;

    // The latest span's pixels, by column, for each screen that the layer is on.
    struct Shown {
      const Line* above = nullptr;
      const Line* below = nullptr;
    } shown;

    // The latest dot's.
    struct Output {
      Pixel above;
      Pixel below;
    } output;

    struct Mosaic {
      static inline uint4 size;  // one less than a block's side; shared by all layers
      uint1 enable;
      uint16 vcounter = 0;  // lines and dots left in the current block
      uint16 hcounter = 0;
      uint16 voffset = 0;  // line and dot at which it began
      uint16 hoffset = 0;
      Pixel pixel;
    } mosaic;

  private:
    struct Map;
    struct Tiles;
    struct Fetches;

    // As masks over a row of pixels. Two planes are shown from a register that shifts four.
    static constexpr uint64 shownPlanes(Format format) {
      return format > Format::Bpp8 ? 0 : lowBits(2 << uint(format)) * EveryPixel;
    }
    static constexpr uint64 movingPlanes(Format format) {
      return shownPlanes(std::max(format, Format::Bpp4));
    }
    static inline uint64 shifted(uint64 row, Format format, uint pixels);

    const Scroll& activeScroll() const { return mosaic.enable ? scroll : io; }
    bool hires() const;
    bool hidden() const;
    Span pixelsOf(Span halves) const;

    void runPipeline(uint halfDot);
    void shiftTiles(Span pixels);
    template <auto format>
    void shiftTiles(Span pixels);
    template <auto format, bool Plain>
    void fetchTiles(const Fetches& fetches, Span pixels, uint index);
    inline uint64 carriedPlanes(const Fetches& fetches, uint first, uint last, uint64 previous, uint64 older,
                                uint16 previousEntry, uint16 entry) const;
    uint unseenTiles(uint pixels) const;
    uint16 pictureRow() const;
    void applyOffsetPerTile(Lanes columns, uint16 row, Lanes& hpos, Lanes& vpos) const;
    void beginMode7();
    void runMode7(Span columns);
    void sampleMode7(Strip& samples, Span span) const;

    void applyMosaic(Span pixels, bool draw);
    void countBlocks(Span pixels, bool draw);
    void show(const Line& source, Span columns, uint halfDot);
    void showHires(const Line& source, Span halves);
    void keepFirstHalf(Pixel pixel, Span halves);

    uint id;
    Scroll scroll;  // held for a row of mosaic blocks, or for a line of mode 7
    int32 x = 0;
    uint32 y = 0;

    uint fetched = 0;  // the half dot that the pipeline has reached
    uint drawn = 0;    // and the one that its pixels have been shown up to

    // The tile being shifted out.
    uint3 tileCounter;  // pixels before the next fetch
    uint16 tile = 0;
    uint8 priority = 0;
    uint3 paletteNumber;
    uint8 paletteIndex = 0;
    uint64 data = 0;  // a row of pixels

    Line line;    // as the pipeline leaves it
    Line blocks;  // after the mosaic
    Line firstHalves;
    Line secondHalves;
  };

  // Object memory: four bytes for each object, then a 32-byte table with two more bits for each.
  struct OAM {
    static constexpr uint HighTable = 0x200;

    struct Object {
      uint width() const;
      uint height() const;
      void serialize(serializer& s);

      uint9 x;
      uint8 y = 0;
      uint8 character = 0;
      uint1 nameSelect;
      uint1 vflip;
      uint1 hflip;
      uint2 priority;
      uint3 palette;
      uint1 size;
    };

    uint8 read(uint10 address) const;
    void write(uint10 address, uint8 data);
    // A bit for each object that would cover a line at a height of `lines`.
    std::array<uint64, 2> reaching(uint8 line, uint8 lines) const;
    void findTops();

    Object object[128];

  private:
    // Each object's y again, side by side, so that a line's search can take them in groups.
    uint8 tops[128] = {};
  };

  // The object unit works a line ahead: it finds a line's objects, fetches their tiles in the horizontal
  // blank and shows them on the next line, so it fills one pair of lists while it shows the other.
  struct Object {
    static constexpr uint ItemLimit = 32;
    static constexpr uint TileLimit = 34;

    struct Pixel {
      uint32 priority = 0;
      uint8 palette = 0;
    };

    void frame();
    void scanline();
    void run(Span columns);
    void tilefetch();
    void setPriorities(const std::array<uint32, 4>& priorities);
    void power();
    void serialize(serializer& s);

    OAM oam;

    struct IO {
      bool aboveEnable = false;
      bool belowEnable = false;
      bool interlace = false;
      uint3 baseSize;
      uint2 nameSelect;
      uint16 tileBase = 0;
      uint7 firstObject;
      std::array<uint32, 4> priority = {};
      bool timeOver = false;
      bool rangeOver = false;
    } io;

    // The line's pixels, by column, for each screen that has any; and the latest dot's.
    struct Shown {
      const Strip* above = nullptr;
      const Strip* below = nullptr;
    } shown;

    struct Output {
      Pixel above;
      Pixel below;
    } output;

  private:
    struct Item {
      bool valid = false;
      uint7 index;
    };

    struct Tile {
      bool valid = false;
      uint9 x;
      uint2 priority;
      uint8 palette = 0;
      uint1 hflip;
      uint32 data = 0;
    };

    uint8 lines(bool large) const;
    void evaluate(const std::array<uint64, 2>& reaching, uint first, uint end);
    void paint();
    uint rowOf(const OAM::Object& object) const;
    void fetchTiles(const OAM::Object& object);
    template <bool Stepping>
    void fetchTiles(const OAM::Object& object, uint columns);

    struct State {
      uint32 x = 0;
      uint32 y = 0;
      uint32 itemCount = 0;
      uint32 tileCount = 0;
      bool active = false;  // the lists being filled
      Item item[2][ItemLimit];
      Tile tile[2][TileLimit];
    } state;

    Strip line;
    bool painted = false;
  };

  // Two horizontal spans, which each layer and the colour window combine in their own way.
  struct Window {
    struct Selection {
      void select(uint4 settings);
      // The places where the selection is in force, as a bit for each of the four, at `one | two << 1`.
      uint4 places() const;
      void power();
      void serialize(serializer& s);

      bool window1Enable = false;
      bool window1Invert = false;
      bool window2Enable = false;
      bool window2Invert = false;
      uint2 logic;
    };

    struct Layer : Selection {
      void power();
      void serialize(serializer& s);

      bool aboveEnable = false;
      bool belowEnable = false;
    };

    struct Color : Selection {
      uint2 aboveRegion;
      uint2 belowRegion;
    };

    // Takes as many of the columns as the windows treat alike, and returns them.
    Span run(Span columns);
    // The registers may have changed since the windows last decided, or only the windows' edges. What they
    // decided stands until then.
    void reconsider() { decided = false; }
    void remeasure() { measured = false; }
    void power();
    void serialize(serializer& s);

    struct IO {
      Layer bg1, bg2, bg3, bg4, obj;
      Color col;
      uint8 window1Left = 0;
      uint8 window1Right = 0;
      uint8 window2Left = 0;
      uint8 window2Right = 0;
    } io;

    struct Output {
      bool above = false;  // the main screen's colour is shown
      bool below = false;  // colour math is allowed
    } output;

    // A bit for each layer that is struck out, from background 1 up to the objects.
    struct Masked {
      uint above = 0;
      uint below = 0;
    } masked;

  private:
    // What the registers decide inside or outside each window.
    struct Place {
      Masked masked;
      Output output;
    };

    // A stretch of the line in one place, up to the column at which it ends.
    struct Segment {
      uint16 end = 0;
      uint8 place = 0;
    };

    void decide();
    void measure();

    bool decided = false;
    bool measured = false;
    bool used[2] = {};
    std::array<Place, 4> places;
    std::array<Segment, 5> segments;
    uint segmentCount = 0;
  };

  // Palette memory, the choice of the frontmost pixels, and colour math.
  struct Screen {
    void scanline();
    // Gets ready for a stretch of the line in which the layers' latest spans and the registers stand still,
    // so that each span of it only has the windows to look at.
    void prepare();
    void run(Span columns);
    void latchPaletteAddress(Span columns);
    void finishLine();
    void power();
    void serialize(serializer& s);

    bool blanked() const;

    uint16 cgram[256] = {};

    struct IO {
      bool addBelow = false;
      bool directColor = false;
      bool subtract = false;
      bool halve = false;
      bool mathBg1 = false;
      bool mathBg2 = false;
      bool mathBg3 = false;
      bool mathBg4 = false;
      bool mathObj = false;
      bool mathBack = false;
      uint5 fixedBlue;
      uint5 fixedGreen;
      uint5 fixedRed;
    } io;

    // What the last dot came to. In hires the next sub-screen pixel is blended by these decisions.
    struct Math {
      uint15 aboveColor;
      bool aboveShown = false;
      uint15 belowColor;
      bool enabled = false;
      bool belowTransparent = false;
      bool useBelow = false;
      bool halve = false;
    } math;

  private:
    struct Mixer;

    // What is in front on one screen, by column.
    struct Front {
      Strip pixels;
      Strip colors;
    };

    bool directColorMode() const;
    // The layers that take part, each with the marks that the screen puts on its pixels.
    struct Offer {
      const Strip* pixels;
      Lanes marks;
    };

    // Those that show on one screen, by source from background 1 up to the objects, with a bit for each.
    struct Offers {
      Offer bySource[5];
      uint shown = 0;
      const Background::Line* direct = nullptr;  // background 1, for direct colour
    };

    // What stands still through a stretch.
    struct Stretch {
      bool blanked = false;
      bool hires = false;
      bool math = false;  // some source takes part in colour math
      bool direct = false;
      uint brightness = 0;
      Offers above;
      Offers below;
      Lanes addBelow;
      Lanes halve;
      Lanes fixedColor;
    };

    void offer(Offers& offers, auto screenOf) const;
    void pick(Front& front, Span columns, const Offers& offers, uint masked);
    template <uint Count>
    void pick(Front& front, Span columns, const Offer* offers);
    void showDirectColor(Front& front, Span columns, const Background::Line& bg1);
    void mix(Span columns, bool blending);
    void mixHires(Span columns, bool blending, const Mixer& mixer);
    void put(uint column, Lanes left, Lanes right, uint brightness);
    uint16 fixedColor() const { return io.fixedBlue << 10 | io.fixedGreen << 5 | io.fixedRed; }

    Stretch stretch;
    Front above;
    Front below;
    Strip blended;  // where colour math applied
    uint32 words[2 * (VisibleDots + LaneCount)] = {};
  };

  static constexpr uint DrawnLines = OutputHeight / 2;
  static constexpr uint NtscLines = 262;  // the fewest in a frame
  static constexpr uint BorderRows = 16;

  void main();
  void step(uint clocks);
  void settle();
  void catchUp();
  bool restsUntilNextLine() const;
  bool vramWriteUnseen(bool high, uint8 data);
  bool unseenByObjects(uint16 port) const;
  uint clocksToCpu() const;
  void scanline();
  void frame();
  uint halfDot() const { return halfDotAt(hcounter()); }
  static uint halfDotAt(uint position);
  void fetch(uint layers = 0b1111);
  uint readersOf(uint address);
  void findReach();
  void draw();
  void drawLayers(uint halfDot);
  void drawScreen(uint halfDot);
  void drawEveryLayer();
  void prepareWrite(uint16 port);
  std::array<Background*, 4> backgrounds() { return {&bg1, &bg2, &bg3, &bg4}; }
  bool offsetPerTile() const { return io.bgMode != 0 && io.bgMode % 2 == 0; }
  bool hires() const { return io.bgMode == 5 || io.bgMode == 6; }

  bool redraws(uint row) const;
  void serializeRow(serializer& s, uint32* row, bool kept);

  void powerRegisters();
  void updateVideoMode();
  void writeHorizontalScroll(Background& background, uint8 data);
  void writeVerticalScroll(Background& background, uint8 data);
  void writeMode7(uint16& target, uint8 data);
  uint8 readCounter(uint16 counter, uint1& high);
  uint8 readStatus1();
  uint8 readStatus2();

  bool activeDisplay() const { return !io.forceBlank && vcounter() < displayedLines(); }
  uint mappedVramAddress() const;
  void fetchVram();
  uint8 readVram(bool high);
  void writeVram(bool high, uint8 data);
  void resetOamAddress();
  void updateFirstObject();
  uint10 oamBus(uint10 address) const;
  uint8 readOam();
  void writeOam(uint8 data);
  uint16& addressedCgram();
  uint8 readCgram();
  void writeCgram(uint8 data);

  struct VRAM {
    uint16& operator[](uint address) { return data[address & mask]; }

    uint16 data[0x10000] = {};
    uint32 mask = 0x7fff;  // the chips can address twice what the console is fitted with
  } vram;

  std::unique_ptr<uint32[]> buffer =
      std::make_unique<uint32[]>(OutputWidth * (OutputHeight + 2 * BorderRows));
  uint32* output = &buffer[OutputWidth * BorderRows];

  uint pending = 0;             // clocks stepped, but not yet on the thread's clock and the beam counter
  uint slack = 0;               // clocks that may pass before the S-CPU could be due
  uint drawn = HalfDots;        // how much of the line has been drawn
  uint layersDrawn = HalfDots;  // and how much of it the layers have, which is as much or more
  Span windowsSettled;  // the columns for which the windows have decided alike, until a register changes
  Reach reach;

  // Settings frozen for the frame.
  struct Display {
    bool interlace = false;
    bool overscan = false;
  } display;

  struct Chip {
    uint32 version;
    uint8 openBus;  // the last byte that this chip drove
  } ppu1{1, 0}, ppu2{3, 0};

  struct Latch {
    void serialize(serializer& s);

    uint16 vramData = 0;
    uint8 oamLow = 0;
    uint8 cgramLow = 0;
    uint8 scrollByte = 0;
    uint3 scrollFine;
    uint8 mode7Byte = 0;
    uint1 countersLatched;
    uint1 hcounterHigh;
    uint1 vcounterHigh;
    uint10 oamBusAddress;  // where the drawing last reached into each memory
    uint8 cgramBusAddress = 0;
  } latch;

  struct IO {
    void serialize(serializer& s);

    bool forceBlank = false;
    uint4 brightness;

    uint10 oamBaseAddress;
    uint10 oamAddress;
    bool oamRotation = false;

    bool bg3Priority = false;
    uint3 bgMode;

    uint16 mode7HOffset = 0;
    uint16 mode7VOffset = 0;

    bool vramIncrementHigh = false;
    uint2 vramRemap;
    uint8 vramStep = 0;
    uint16 vramAddress = 0;

    uint2 mode7Repeat;
    bool mode7VFlip = false;
    bool mode7HFlip = false;
    uint16 mode7A = 0;
    uint16 mode7B = 0;
    uint16 mode7C = 0;
    uint16 mode7D = 0;
    uint16 mode7X = 0;
    uint16 mode7Y = 0;

    uint8 cgramAddress = 0;
    uint1 cgramHigh;

    bool extBackground = false;
    bool pseudoHires = false;
    bool overscan = false;
    bool interlace = false;

    uint16 latchedH = 0;
    uint16 latchedV = 0;
  } io;

  Background bg1{0}, bg2{1}, bg3{2}, bg4{3};
  Object obj;
  Window window;
  Screen screen;
};

extern PPU ppu;

inline bool PPU::Background::hires() const { return ppu.hires() && io.format != Format::Mode7; }

}  // namespace SuperFamicom
