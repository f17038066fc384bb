#include "sfc/expansion/74qx/74qx.hpp"

#include <algorithm>
#include <utility>

#include "emulator/platform.hpp"
#include "kesl/file.hpp"
#include "kesl/path.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/expansion/74qx/plug-in.h"
#include "sfc/memory/bus.hpp"

namespace SuperFamicom {

namespace {

constexpr char Window[] = "00-3f,80-bf:2184-21ff";
constexpr char VectorWindow[] = "00:fffc-fffd";

constexpr uint8 JumpThroughResetVector[] = {0x6c, 0xfc, 0xff};
constexpr uint8 Stop = 0xdb;

}  // namespace

S74QX::S74QX() {
  create(Enter, Frequency);
  resetVector[0] = bus.read(0xfffc, 0);
  resetVector[1] = bus.read(0xfffd, 0);
  for (auto window : {Window, VectorWindow}) bus.map({&S74QX::read, this}, {&S74QX::write, this}, window);

  bootRam.fill(Stop);
  std::ranges::copy(JumpThroughResetVector, bootRam.begin());
  loadFiles();
}

// The bus cannot give an address back to its earlier owner, so a copy of the vector stays behind.
S74QX::~S74QX() {
  bus.unmap(Window);
  bus.unmap(VectorWindow);
  bus.map([bytes = resetVector](uint24 offset, uint8) { return bytes[offset]; }, [](uint24, uint8) {},
          VectorWindow, resetVector.size());
}

// The plug-in is native code. It is never taken from a game's folder, which may have come with a download,
// nor left for the dynamic loader to search for.
void S74QX::loadFiles() {
  string folder = Emulator::platform->path(ID::System);
  if (!folder) return;
  if (!folder.beginsWith("/")) folder = string{Path::active(), folder};

  auto program = file::read(string{folder, "74qx.rom"});
  std::copy_n(program.begin(), std::min<uint>(program.size(), bootRam.size()), bootRam.begin());
  library.open(string{folder, "74qx.so"});
}

void S74QX::main() {
  if (auto initEntry = reinterpret_cast<decltype(&qx_init)>(library.sym("qx_init"))) {
    auto quit = [] { return after(1), false; };
    auto usleep = [](uint32 microseconds) { after(uint64(microseconds) * (Frequency / 1'000'000)); };
    auto readable = [] { return after(1).snesQueue.readable(); };
    auto writable = [] { return after(1).linkQueue.writable(); };
    auto read = [] { return after(1).snesQueue.read(0); };
    auto write = [](uint8 data) { after(1).linkQueue.write(data); };
    initEntry(quit, usleep, readable, writable, read, write);
  }
  if (auto mainEntry = reinterpret_cast<decltype(&qx_main)>(library.sym("qx_main"))) {
    char* arguments[] = {nullptr};
    mainEntry(0, arguments);
  }
  while (true) after(Frequency);
}

// A clock holds only two seconds, so a longer wait goes by one at a time. The thread never comes back to the
// top of its loop; as nothing of the device is saved, every wait is a safe point instead.
S74QX& S74QX::after(uint64 cycles) {
  auto& self = static_cast<S74QX&>(*expansionPort.device);
  do {
    uint slice = std::min<uint64>(cycles, Frequency);
    cycles -= slice;
    self.step(slice);
    self.synchronize(cpu);
    scheduler.synchronize();
  } while (cycles);
  return self;
}

uint8 S74QX::read(uint24 address, uint8 data) {
  address &= 0x40ffff;
  switch (address) {
  case 0x21fe: return status();
  case 0x21ff: return linkQueue.read(data);
  case 0xfffc: return booted ? resetVector[0] : byte(BootAddress, 0);
  case 0xfffd: return std::exchange(booted, true) ? resetVector[1] : byte(BootAddress, 1);
  }
  uint offset = address - BootAddress;
  return offset < bootRam.size() ? bootRam[offset] : data;
}

void S74QX::write(uint24 address, uint8 data) {
  if ((address & 0x40ffff) == 0x21ff) snesQueue.write(data);
}

uint8 S74QX::status() const {
  if (!library) return 0;
  return linkQueue.readable() << 7 | snesQueue.writable() << 6 | 1 << 5;
}

uint8 S74QX::Queue::read(uint8 whenEmpty) {
  if (!readable()) return whenEmpty;
  uint8 data = bytes.front();
  bytes.pop_front();
  return data;
}

void S74QX::Queue::write(uint8 data) {
  if (writable()) bytes.push_back(data);
}

}  // namespace SuperFamicom
