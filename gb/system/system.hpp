// The Game Boy as a whole: its model and boot ROM, the order in which its units load, power on and save, and
// the way into its scheduler. As a Super Game Boy it has no picture, sound or state header of its own, and
// one `run` lasts for the clocks that the ICD2 grants rather than for a frame.
#pragma once

#include <algorithm>
#include <array>

#include "emulator/interface.hpp"
#include "gb/gb.hpp"

namespace GameBoy {

struct System {
  enum class Model : uint { GameBoy, GameBoyColor, SuperGameBoy };

  // A Super Game Boy's boot ROM is on the Super Famicom cartridge, whose path id must be given.
  bool load(Emulator::Interface* owner, Model model, maybe<uint> pathID = {});
  void save();
  void unload();
  void init();
  void power();

  // A Super Game Boy runs whole machine cycles, at least one, until `clocksExecuted` reaches `clocks`. While
  // its units meet, each waits at its safe point once nobody needs it, and the run ends sooner if they all
  // do.
  void run(uint clocks = 0, bool meeting = false);
  uint clocksLeft() const { return _clocksGranted - std::min(clocksExecuted, _clocksGranted); }
  // Every unit waits at its safe point, where its whole state lies in its object.
  bool met() const;

  // Brings every thread of a stand-alone Game Boy to its safe point, while the units run on together as they
  // do without a save.
  void meet();
  // Saves the whole state, of `serializeSize` bytes, which are none while the console is off.
  void serializeState(serializer& s);
  uint serializeSize() const { return _powered ? _serializeSize : 0; }
  bool unserialize(serializer& s);
  void serializeAll(serializer& s);
  // What follows the units' blocks: a stand-alone state goes on with it, a Super Game Boy's ICD2 holds it.
  void serializeAppendix(serializer& s);
  // Where the picture unit stands in its line: a stand-alone state ends with it, a Super Famicom state
  // holds it after its picture.
  void serializeSupplement(serializer& s);

  void configureVideoPalette();
  void configureVideoEffects();

  bool loaded() const { return _loaded; }
  bool isGameBoy() const { return _model == Model::GameBoy; }
  bool isGameBoyColor() const { return _model == Model::GameBoyColor; }
  bool isSuperGameBoy() const { return _model == Model::SuperGameBoy; }

  // The monochrome models use the first 256 bytes.
  std::array<uint8, 2048> bootROM{};

  // Since the ICD2 last collected them.
  uint32 clocksExecuted = 0;

private:
  bool loadBootROM(uint pathID, const string& key);
  void serialize(serializer& s);
  void serializeInit();

  Emulator::Interface* interface = nullptr;
  Model _model = Model::GameBoy;
  bool _loaded = false;
  bool _powered = false;  // the threads exist and belong to the loaded game
  uint _clocksGranted = 0;
  uint _serializeSize = 0;
  uint _baseSize = 0;      // of a state that ends where the appendix begins
  uint _supplementAt = 0;  // of a state that ends where the supplement begins
};

extern System system;

}  // namespace GameBoy
