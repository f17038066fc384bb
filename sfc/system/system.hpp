// The console as a whole: it loads the chips and the cartridge, fixes the region and the master clocks,
// powers everything on in order, runs a frame at a time, and frames the save states.
#pragma once

#include "emulator/interface.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct System {
  enum class Region : uint { NTSC, PAL };

  bool load(Emulator::Interface*);
  void save();
  void unload();
  void power(bool reset);
  // Runs to the end of a frame, unless a thread leaves the run sooner; whether the frame ended. Unless
  // meetings are off, every thread then arrives at its safe point, where its whole state lies in its object,
  // as the machine runs on; a frame that ends on the way ends the meeting, and is the next run's.
  bool run();

  // The same arrival before a save; whether every thread is there.
  bool meet();
  bool statesOffered() const { return settings.meetings != Meetings::Never; }
  // Saves the whole state, of `serializeSize` bytes, while the console is on.
  void serializeState(serializer& s);
  bool unserialize(serializer&);
  void serializeInit();
  uint serializeSize() const { return _serializeSize; }
  // Of a state that ends where the appendix begins, as every state did before there was one.
  uint serializeBaseSize() const { return _baseSize; }
  // Of the progress that ends every state.
  uint serializeProgressSize() const { return _serializeSize - _progressAt; }

  void configureVideoPalette();
  void configureVideoEffects();

  bool loaded() const { return information.loaded; }
  bool powered() const { return information.powered; }
  // This power-on only prepares for a save state, so a unit may leave out whatever the state will replace.
  bool restoring() const { return _restoring; }
  // Whether the console's own mappings, which every power-on makes, still stand as the last one made them,
  // so that this one need not make them again.
  bool mapped() const { return _mapped; }
  Region region() const { return information.region; }
  double cpuFrequency() const { return information.cpuFrequency; }
  double apuFrequency() const { return information.apuFrequency; }

private:
  static constexpr double NtscFrequency = 315.0 / 88.0 * 6'000'000;  // six times the colour carrier
  static constexpr double PalFrequency = 21'281'370;
  static constexpr double ApuFrequency = 32'040 * 768;

  bool loadUnits();
  void unloadUnits();
  void serializeAll(serializer&);
  void serializeAppendix(serializer&);
  void serializeSupplement(serializer&);
  void serializeProgress(serializer&);

  Emulator::Interface* interface = nullptr;

  struct Information {
    string manifest;
    bool loaded = false;
    bool powered = false;  // the threads exist and belong to the loaded game
    Region region = Region::NTSC;
    double cpuFrequency = NtscFrequency;
    double apuFrequency = ApuFrequency;
  } information;

  uint _serializeSize = 0;
  uint _baseSize = 0;      // of a state that ends where the appendix begins
  uint _pictureAt = 0;     // of a state that ends where the picture begins
  uint _supplementAt = 0;  // of a state that ends where the supplement begins
  uint _progressAt = 0;    // of a state that ends where the progress begins
  bool _restoring = false;
  bool _mapped = false;
  uint _busChanges = 0;     // as the last power-on left them
  bool _frameHeld = false;  // a frame ended while the threads met
};

extern System system;

}  // namespace SuperFamicom
