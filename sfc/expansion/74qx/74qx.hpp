// 74qx: a link between the console and a plug-in on the host (see plug-in.hpp), which runs on the device's
// thread. The S-CPU sees a status register at 21FE, both queues at 21FF and a boot program at 2184-21FD. The
// device answers the first fetch of the reset vector with that program's address, so that it runs before the
// game.
#pragma once

#include <array>
#include <deque>

#include "kesl/library.hpp"
#include "sfc/expansion/74qx/plug-in.hpp"
#include "sfc/expansion/expansion.hpp"

namespace SuperFamicom {

struct S74QX final : Expansion {
  S74QX();
  ~S74QX() override;
  void main() override;
  // What the link holds lies with the plug-in on the host, out of a state's reach; a restored state leaves
  // the device as connecting it left it.
  void serialize(serializer&) override {}

  uint8 read(uint24 address, uint8 data);
  void write(uint24 address, uint8 data);

private:
  static constexpr uint Frequency = 10'000'000;
  static constexpr uint16 BootAddress = 0x2184;

  struct Queue {
    bool readable() const { return !bytes.empty(); }
    bool writable() const { return bytes.size() < 1024; }
    uint8 read(uint8 whenEmpty);
    void write(uint8 data);

    std::deque<uint8> bytes;
  };

  void loadFiles();
  void wait(uint64 cycles);
  uint8 status() const;

  // The plug-in's callbacks.
  bool quit();
  void usleep(uint32 microseconds);
  bool readable();
  bool writable();
  uint8 receive();
  void send(uint8 data);

  bool booted = false;
  std::array<uint8, 2> resetVector{};  // the cartridge's own
  std::array<uint8, 122> bootRam{};
  kesl::library library;
  function<decltype(qx_init)> initEntry;
  function<decltype(qx_main)> mainEntry;
  Queue snesQueue;  // from the S-CPU
  Queue linkQueue;  // from the plug-in
};

}  // namespace SuperFamicom
