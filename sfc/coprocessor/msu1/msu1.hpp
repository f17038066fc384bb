// MSU1: eight registers through which a game reads a large data file and plays audio tracks from others.
// Its thread moves one stereo sample per step into a stream of its own.
#pragma once

#include "emulator/audio.hpp"
#include "kesl/markup.hpp"
#include "kesl/vfs.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct MSU1 final : Thread {
  void load(Markup::Node node) { board = node; }
  void power();
  void unload();
  void serialize(serializer&);

  uint8 readIO(uint24 address, uint8 data);
  void writeIO(uint24 address, uint8 data);

private:
  static constexpr uint SampleRate = 44100;
  static constexpr uint Revision = 2;
  static constexpr uint TrackHeaderSize = 8;  // "MSU1" and the loop point, in samples
  static constexpr uint32 NoTrack = ~0u;

  static void Enter();
  void main();
  void play(double (&samples)[2]);
  uint8 readData();
  void selectTrack();
  void control(uint8 data);
  string trackName() const;
  void dataOpen();
  void audioOpen();

  Markup::Node board;  // our part of the manifest, which names the files
  shared_pointer<Emulator::Stream> stream;
  shared_pointer<vfs::file> romFile;
  shared_pointer<vfs::file> trackFile;
  uint32 openedTrack = NoTrack;  // the track that trackFile was looked for as, found or not

  struct IO {
    uint32 seekAddress = 0;
    uint32 readAddress = 0;
    uint32 playOffset = 0;
    uint32 loopOffset = 0;
    uint16 track = 0;
    uint8 volume = 0;
    uint32 resumeTrack = NoTrack;
    uint32 resumeOffset = 0;
    bool errorFlag = false;
    bool playing = false;
    bool repeating = false;
    // Files answer at once here, so the unit itself is never busy.
    bool audioBusyFlag = false;
    bool dataBusyFlag = false;
  } io;
};

extern MSU1 msu1;

}  // namespace SuperFamicom
