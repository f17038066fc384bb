// The Super Famicom as a front end sees it: its medium, ports and devices, its colours and options, and the
// operations that it passes on to the system.
#pragma once

#include "emulator/interface.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct Interface : Emulator::Interface {
  Interface();
  ~Interface() override;

  string manifest() override;
  string title() override;
  VideoInformation videoInformation() override;
  uint32 videoColors() override;
  uint64 videoColor(uint32 color) override;

  bool loaded() override;
  string sha256() override;
  bool load(uint id) override;
  void save() override;
  void unload() override;

  void connect(uint port, uint device) override;
  void power() override;
  void reset() override;
  void run() override;

  bool rtc() override;
  void rtcSynchronize() override;

  uint stateSize() override;
  bool unserialize(serializer&) override;

  void cheatSet(const string_vector&) override;

  bool cap(const string& name) override;
  any get(const string& name) override;
  bool set(const string& name, const any& value) override;

protected:
  void serializeState(serializer& s) override;
};

}  // namespace SuperFamicom
