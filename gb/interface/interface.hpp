// The Game Boy and the Game Boy Color as a front end sees them.
#pragma once

#include "emulator/interface.hpp"
#include "gb/gb.hpp"

namespace GameBoy {

// What both models share. It leaves load(), videoColors() and videoColor() to them, so only the
// two final structs below can be created.
struct Interface : Emulator::Interface {
  string manifest() override;
  string title() override;
  VideoInformation videoInformation() override;

  bool loaded() override;
  string sha256() override;
  void save() override;
  void unload() override;

  void power() override;
  void run() override;

  uint stateSize() override;
  bool unserialize(serializer& s) override;

  void cheatSet(const string_vector& codes) override;

  bool cap(const string& name) override;
  any get(const string& name) override;
  bool set(const string& name, const any& value) override;

protected:
  // Takes the one medium of the model, whose id is the one that the model's load() accepts.
  explicit Interface(const Medium& medium);
  void serializeState(serializer& s) override;
};

struct GameBoyInterface final : Interface {
  GameBoyInterface() : Interface({ID::GameBoy, "Game Boy", "gb"}) {}

  // Matches the two bits that videoColor() keeps of a shade.
  uint32 videoColors() override { return 4; }
  uint64 videoColor(uint32 shade) override;
  bool load(uint id) override;
};

struct GameBoyColorInterface final : Interface {
  GameBoyColorInterface() : Interface({ID::GameBoyColor, "Game Boy Color", "gbc"}) {}

  // One for each 15-bit colour: five bits a primary, red lowest.
  uint32 videoColors() override { return 1 << 15; }
  uint64 videoColor(uint32 color) override;
  bool load(uint id) override;
};

}  // namespace GameBoy
