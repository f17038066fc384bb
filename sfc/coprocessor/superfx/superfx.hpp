// SuperFX: a GSU with its instruction cache and pixel plotter, between the cartridge's ROM and RAM and the
// S-CPU. Each memory serves one processor at a time: while the GSU runs, those that SCMR grants it are closed
// to the S-CPU, and the GSU waits for any that it has not been granted.
// Its thread counts master clocks, of which a GSU cycle takes two or, with CLSR set, one.
#pragma once

#include "processor/gsu/gsu.hpp"
#include "sfc/memory/memory.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct SuperFX final : Processor::GSU, Thread {
  // The memories as the S-CPU sees them.
  struct CPUROM final : Memory {
    uint size() const override;
    uint8 read(uint24 address, uint8 data) override;
    void write(uint24 address, uint8 data) override;
    uint8* page(uint24 address);
  };

  struct CPURAM final : Memory {
    uint size() const override;
    uint8 read(uint24 address, uint8 data) override;
    void write(uint24 address, uint8 data) override;
  };

  void power();
  void unload();
  void serialize(serializer&);

  uint8 readIO(uint24 address, uint8 data);
  void writeIO(uint24 address, uint8 data);

  MappedRAM rom;
  MappedRAM ram;
  CPUROM cpuROM;
  CPURAM cpuRAM;

private:
  static constexpr uint IdleClocks = 6;
  static constexpr uint FastAccessClocks = 5;
  static constexpr uint SlowAccessClocks = 6;
  static constexpr uint FirstRAMBank = 0x60;
  static constexpr uint RAMBase = 0x700000;  // where loads, stores and pixels go

  // A cycle as a shift of clocks: two clocks or, with CLSR set, one.
  uint cycleShift() const { return !clsr; }
  // The GSU runs with the ROM, which the S-CPU then cannot read.
  bool romTaken() const { return sfr.g && scmr.ron; }
  // The clocks of one byte to or from ROM or RAM.
  uint accessClocks() const { return clsr ? FastAccessClocks : SlowAccessClocks; }

  // superfx.cpp
  static void Enter();
  void main();
  bool beginStretch();
  void settleStretch();
  void shortenStretch();
  bool aimStretch();
  bool followJump(uint8& opcode);
  void takePrefixes();
  void finishROMRead(uint clocks);
  void endStretch();
  bool inStretch() const { return nextCached != stretchEnd; }
  // The byte in the pipeline, during a stretch.
  uint8 cachedPipeline() const { return nextCached[-1].opcode; }
  void retire();
  void retireR14();
  void step(uint clocks) override;
  void stepNow(uint clocks);
  void settle();
  void plan();
  void runBuffers(uint clocks);
  void endTurn();
  void rest();
  void settleTurn();
  void giveUpTurn();
  bool buffersBusy() const { return romBufferClocks | ramBufferClocks; }
  void stop() override;

  // memory.cpp
  uint8 read(uint24 address, uint8 data = 0) override;
  void write(uint24 address, uint8 data) override;
  void waitFor(const bool& granted);

  uint8 pipe() override;
  void prefetch();
  uint8 readOpcode(uint16 address);
  uint8 readUncached(uint16 address);
  void fillCacheLine(uint line);
  void flushCache() override;
  uint8 readCache(uint offset) const;
  void writeCache(uint offset, uint8 data);

  void updateROMBuffer();
  void fillROMBuffer();
  void syncROMBuffer() override;
  uint8 readROMBuffer() override;

  void drainRAMBuffer();
  void syncRAMBuffer() override;
  uint8 readRAMBuffer(uint16 address) override;
  void writeRAMBuffer(uint16 address, uint8 data) override;

  // plot.cpp
  uint8 color(uint8 source) override;
  void plot(uint8 x, uint8 y) override;
  uint8 rpix(uint8 x, uint8 y) override;
  uint planes() const;
  uint characterNumber(uint column, uint row) const;
  uint rowAddress(uint column, uint y) const;
  void retirePixelCache();
  void flushPixelCache(PixelCache&);

  // io.cpp
  void writeRegister(uint n, bool high, uint8 data);
  void takeROM();

  // None of these holds anything at a safe point, so they are not part of a state.
  bool fillingROMBuffer = false;
  int turnClocks = 0;  // from the thread's clock to the S-CPU's
  int clocksLeft = 0;  // of that turn
  bool turnEnded = false;
  // Clocks taken from `slack` since `horizon`, the clocks that were left before a count would run out, are
  // not yet in `clocksLeft` nor in the buffers' counts. They are settled whenever main() returns.
  uint slack = 0;
  uint horizon = 0;
  // The clocks past `slack` that cached fetches may take while it is a read of the ROM that ends there, and
  // the address in the ROM buffer's bank that the read began at.
  uint romReadLeeway = 0;
  uint16 romReadAddress = 0;
  // A stretch of cached fetches, which never outlasts main(): `nextCached` is the byte of the cache at R15,
  // in `cache.fetches`, and the fetches run up to `stretchEnd`. A stretch ends when R15 is written or CBR
  // moves, so until then each fetch only takes the next byte. The cycles of the fetches from `settledTo` on
  // are not yet taken from `slack`. Outside a stretch the three are equal.
  const InstructionCache::Fetch* nextCached = nullptr;
  const InstructionCache::Fetch* stretchEnd = nullptr;
  const InstructionCache::Fetch* settledTo = nullptr;
  uint owedCycles = 0;  // of the stretch that are not fetches
  // From a stretch's first fetch until it ends, the pipeline is the byte before `nextCached`, and is put into
  // `pipeline` only then.
  bool lazyPipeline = false;
};

extern SuperFX superfx;

}  // namespace SuperFamicom
