// The battery RAM between the writes at unload. Once a second of play the console is asked to save, and what
// it would write is kept in memory and compared with the last look. When the game has changed its memories
// and then left them alone for two seconds, they are written as at unload, but at most once in ten seconds:
// a game that saves writes its RAM in bursts, and the player's progress is whole only after the last one.
//
// A frame counts only once the host has kept it: with run-ahead it runs frames to show what is to come and
// then loads a state in their place, and netplay and rewind load states too. So a frame is counted, and
// looked at, when the next one starts without a state loaded in between; its memories are still as it left
// them. A state that the player loads brings back the battery RAM that it holds, and the game plays on with
// it, so it is written like any change, as it would be at unload.
//
// A clock's file holds its running registers and the host's time, so it changes every second by itself and
// never sets off a write. Clocks are written with the battery RAM instead, every time: whatever the game
// records about its clock in its RAM then agrees with the clock that it finds after a crash.
#include <cmath>
#include <utility>

#include "frontend/program.hpp"
#include "frontend/save-file.hpp"
#include "gb/system/system.hpp"
#include "kesl/tml.hpp"
#include "sfc/cartridge/cartridge.hpp"

namespace Libretro {

namespace {

constexpr uint SettleSeconds = 2, RestSeconds = 10;

// What the console would write to a file, for the look.
struct Glance final : WrittenBytes {
  Glance(vector<Snapshot>& seen, uint id, const string& name) : seen(seen), id(id), name(name) {}
  ~Glance() override { seen.append({id, name, std::move(bytes)}); }

private:
  vector<Snapshot>& seen;
  uint id;
  string name;
};

}  // namespace

bool operator==(const Snapshot& left, const Snapshot& right) {
  return left.id == right.id && left.name == right.name && left.bytes == right.bytes;
}

void Program::startKeeping() {
  battery = {};
  battery.framesPerSecond = std::max(1l, std::lround(emulator->videoInformation().refreshRate));
  battery.memories = look();
}

void Program::keepBattery() {
  if (!std::exchange(battery.lastFrameStands, false)) return;
  uint64 now = ++battery.frames;
  if (now % battery.framesPerSecond) return;
  if (vector<Snapshot> seen = look(); seen != battery.memories) {
    battery.memories = std::move(seen);
    battery.changed = now;
    return;
  }

  uint64 second = battery.framesPerSecond;
  bool settled = battery.changed && now - *battery.changed >= SettleSeconds * second;
  bool rested = !battery.written || now - *battery.written >= RestSeconds * second;
  if (!settled || !rested) return;
  saveMemories();
  battery.written = now;
  battery.changed = nothing;
}

vector<Snapshot> Program::look() {
  vector<Snapshot> seen;
  battery.looking = &seen;
  saveMemories();
  battery.looking = nullptr;
  return seen;
}

void Program::saveMemories() {
  emulator->save();
  // The Game Boy in a Super Game Boy keeps its own cartridge, which the console's save does not reach.
  if (SuperFamicom::cartridge.has.ICD2) GameBoy::system.save();
}

Program::File Program::openToLook(uint id, const string& name) {
  if (clocks(id).find(name)) return {};
  return new Glance(*battery.looking, id, name);
}

// The clocks of a Super Famicom board are chips of their own; a Game Boy cartridge's is its bank
// controller's.
void Program::noteClocks(uint id, vfs::file& manifest) {
  auto board = TML::unserialize(manifest.reads())["board"];
  manifest.seek(0);
  clocks(id).reset();
  for (const char* node : {"epsonrtc/ram/name", "sharprtc/ram/name", "rtc/name"}) {
    if (string name = board[node].text()) clocks(id).append(name);
  }
}

}  // namespace Libretro
