// A device plugged into one of the console's ports. It has a thread for as long as it is connected, and the
// S-CPU lets it catch up after every step. Most only answer the S-CPU, and sleep a second at a time.
// A save state holds each port's device in a block of one size, whatever is plugged in, so that a game's
// states keep one size. A block that another device wrote is passed over, and the device keeps its state.
#pragma once

#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct Peripheral : Thread {
  ~Peripheral() override;
  virtual void main();

  // Tells the S-CPU which devices are connected now.
  static void listThreads();

  // The block of a port to which the device of that id is connected, or none.
  static void serializeBlock(serializer&, uint deviceID, Peripheral* device);

  virtual void serialize(serializer& s) { Thread::serialize(s); }

protected:
  Peripheral();
  static void Enter();
};

}  // namespace SuperFamicom
