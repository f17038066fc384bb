// A device plugged into one of the console's ports. It has a thread for as long as it is connected, and the
// S-CPU lets it catch up after every step. Most only answer the S-CPU, and sleep a second at a time.
// Peripherals are not part of save states.
#pragma once

#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct Peripheral : Thread {
  ~Peripheral() override;
  virtual void main();

  // Tells the S-CPU which devices are connected now.
  static void listThreads();

protected:
  Peripheral();
  static void Enter();
};

}  // namespace SuperFamicom
