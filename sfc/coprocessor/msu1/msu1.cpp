#include "sfc/coprocessor/msu1/msu1.hpp"

#include <cstring>

#include "sfc/cartridge/cartridge.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/dsp/dsp.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

MSU1 msu1;

namespace {

bool ended(const vfs::file& file) { return file.offset() >= file.size(); }

Cartridge::File open(const string& name) {
  return cartridge.open(name, Cartridge::Optional, uint(ID::SuperFamicom));
}

}  // namespace

void MSU1::Enter() {
  loop([] { msu1.main(); });
}

// Only the S-CPU starts a track, and only once we have caught up with it; so while none plays, the whole turn
// up to its clock is silence, and the registers it reads then are as a turn of single steps leaves them. On
// the way to a safe point every sample stays a step of its own.
void MSU1::main() {
  if (!trackFile) io.playing = false;
  if (!io.playing && scheduler.mode() == Emulator::Scheduler::Mode::Run) {
    uint clocks = turn(cpu);
    stream->writeSilence(clocks);
    step(clocks);
    return endStep(cpu);
  }

  double samples[2] = {};
  if (io.playing) play(samples);
  stream->write(samples);
  step(1);
  endStep(cpu);
}

void MSU1::play(double (&samples)[2]) {
  if (ended(*trackFile)) {
    io.playing = io.repeating;
    io.playOffset = io.repeating ? io.loopOffset : TrackHeaderSize;
    return trackFile->seek(io.playOffset);
  }
  io.playOffset += 4;
  for (double& sample : samples) {
    int16 level = trackFile->readl(2);
    // The cartridge's audio passes through the console's mute circuit.
    if (!dsp.mute()) sample = level / 32768.0 * io.volume / 255.0;
  }
}

void MSU1::power() {
  create(Enter, SampleRate);
  stream = Emulator::audio.createStream(2, SampleRate);
  io = {};
  if (system.restoring()) return;
  dataOpen();
  audioOpen();
}

void MSU1::unload() {
  board = {};
  romFile.reset();
  trackFile.reset();
  openedTrack = NoTrack;
}

void MSU1::serialize(serializer& s) {
  Thread::serialize(s);
  s(io.seekAddress, io.readAddress, io.playOffset, io.loopOffset, io.track, io.volume);
  s(io.resumeTrack, io.resumeOffset, io.errorFlag, io.playing, io.repeating, io.audioBusyFlag,
    io.dataBusyFlag);
  if (!s.loading()) return;
  // A host that runs ahead loads a state every frame. The files stay open, and only a track other than the
  // one looked for last is looked for again; a seek reads nothing.
  if (romFile) romFile->seek(io.readAddress);
  if (io.track != openedTrack) return audioOpen();
  if (trackFile) trackFile->seek(io.playOffset);
}

uint8 MSU1::readIO(uint24 address, uint8) {
  cpu.synchronize(*this);
  switch (uint index = address & 7) {
  case 0:  // MSU_STATUS
    return io.dataBusyFlag << 7 | io.audioBusyFlag << 6 | io.repeating << 5 | io.playing << 4 |
           io.errorFlag << 3 | Revision;
  case 1: return readData();            // MSU_READ
  default: return "S-MSU1"[index - 2];  // MSU_ID
  }
}

void MSU1::writeIO(uint24 address, uint8 data) {
  cpu.synchronize(*this);
  switch (uint index = address & 7) {
  case 0:
  case 1:
  case 2: return setByte(io.seekAddress, index, data);  // MSU_SEEK
  case 3:
    setByte(io.seekAddress, 3, data);
    io.readAddress = io.seekAddress;
    if (romFile) romFile->seek(io.readAddress);
    return;
  case 4: return setByte(io.track, 0, data);  // MSU_TRACK
  case 5: setByte(io.track, 1, data); return selectTrack();
  case 6: io.volume = data; return;  // MSU_VOLUME
  case 7: return control(data);      // MSU_CONTROL
  }
}

uint8 MSU1::readData() {
  if (io.dataBusyFlag || !romFile || ended(*romFile)) return 0;
  io.readAddress++;
  return romFile->read();
}

void MSU1::selectTrack() {
  io.playing = io.repeating = false;
  io.playOffset = TrackHeaderSize;
  if (io.track == io.resumeTrack) {
    io.playOffset = std::exchange(io.resumeOffset, 0);
    io.resumeTrack = NoTrack;
  }
  audioOpen();
}

void MSU1::control(uint8 data) {
  if (io.audioBusyFlag || io.errorFlag) return;
  io.playing = bit(data, 0);
  io.repeating = bit(data, 1);
  if (bit(data, 2) && !io.playing) {
    io.resumeTrack = io.track;
    io.resumeOffset = io.playOffset;
  }
}

string MSU1::trackName() const {
  for (auto& node : board.find("track")) {
    if (node["number"].natural() == io.track) return node["name"].text();
  }
  return string{"track-", io.track, ".pcm"};
}

void MSU1::dataOpen() {
  string name = board["rom/name"].text();
  romFile = open(name ? name : string{"msu1.rom"});
  if (romFile) romFile->seek(io.readAddress);
}

void MSU1::audioOpen() {
  trackFile = open(trackName());
  openedTrack = io.track;
  uint8 header[TrackHeaderSize] = {};
  if (trackFile && trackFile->size() >= sizeof header) trackFile->read(header, sizeof header);
  io.errorFlag = std::memcmp(header, "MSU1", 4) != 0;
  if (io.errorFlag) return trackFile.reset();

  io.loopOffset = TrackHeaderSize + 4 * readLittle(header + 4, 4);
  if (io.loopOffset > trackFile->size()) io.loopOffset = TrackHeaderSize;
  trackFile->seek(io.playOffset);
}

}  // namespace SuperFamicom
