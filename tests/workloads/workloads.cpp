/*
 * Turns the name of a workload into a ROM image, loads that image into a Tools::Host and condenses
 * what the host records into digests. The constructor chooses by the form of the name: either a
 * scrambled program, varied by the number at the end of the name, or a row of the table, whose
 * files are joined. The seed and the system folder are fixed before the load, so the digests can
 * be compared between runs. A digest drives the host on from wherever it stands, so it describes
 * the workload from power-on only when it is the first thing run.
 */
#include "tests/workloads/workloads.hpp"

#include <algorithm>
#include <bit>
#include <random>

#include "kesl/file.hpp"
#include "kesl/location.hpp"
#include "kesl/string.hpp"
#include "tests/workloads/chip-scrambles.hpp"

namespace Tests {

using namespace kesl;

namespace {

// The image of each is these files of the build, one after the other.
struct Recipe {
  std::string name;
  std::vector<std::string> files;
  // A row that says false is left out of benchmarks() but can still be constructed by its name.
  bool timed = true;
};

// Order within a row matters twice: the files are joined in it, and the first one lends its suffix
// to the path given to the host.
const Recipe Recipes[] = {
    {"demo", {"demo.sfc"}},
    {"heavy", {"programs/workloads/heavy.sfc"}},
    {"mode7", {"programs/workloads/mode7.sfc"}},
    {"hires", {"programs/workloads/hires.sfc"}},
    {"sa1", {"programs/workloads/sa1.sfc"}},
    {"superfx", {"programs/sfc/coprocessor/superfx.sfc"}},
    {"dsp",
     {"programs/sfc/coprocessor/necdsp.sfc", "programs/firmware/dsp1b.program.rom",
      "programs/firmware/dsp1b.data.rom"}},
    {"spc7110", {"programs/sfc/coprocessor/spc7110.sfc"}},
    {"sgb", {"programs/gb/busy.gb"}},
    {"sgb-idle", {"programs/gb/scene.gb"}},
    {"vram-dma", {"programs/workloads/vram-dma.sfc"}},
    {"cgram-dma", {"programs/workloads/cgram-dma.sfc"}},
    {"mode7-stream", {"programs/workloads/mode7-stream.sfc"}},
    {"coldata", {"programs/workloads/coldata.sfc"}},
    {"superfx-flat", {"programs/workloads/superfx-flat.sfc"}},
    {"sa1-flat", {"programs/workloads/sa1-flat.sfc"}},
    {"cx4-flat", {"programs/workloads/cx4-flat.sfc", "programs/firmware/cx4.data.rom"}},
    {"sgb-oam-dma", {"programs/gb/sgb-oam-dma.gb"}},
    {"cx4", {"programs/sfc/coprocessor/hitachidsp.sfc", "programs/firmware/cx4.data.rom"}, false},
    {"long-dma-blank", {"programs/workloads/long-dma-blank.sfc"}, false},
    {"long-dma-vblank", {"programs/workloads/long-dma-vblank.sfc"}, false},
    {"dark-vram-dma", {"programs/workloads/dark-vram-dma.sfc"}, false},
    {"sound-phases", {"programs/workloads/sound-phases.sfc"}, false},
    {"sound-ports", {"programs/workloads/sound-ports.sfc"}, false},
    {"sound-timers", {"programs/workloads/sound-timers.sfc"}, false},
    // This firmware is only recognised after a multiple of 256 KiB.
    {"st018",
     {"programs/sfc/coprocessor/armdsp.sfc", "programs/sfc/coprocessor/armdsp.sfc",
      "programs/firmware/st018.program.rom", "programs/firmware/st018.data.rom"},
     false},
    {"st018-flat",
     {"programs/workloads/st018-flat.sfc", "programs/workloads/st018-flat.sfc",
      "programs/arm/st018-flat-program.bin", "programs/firmware/st018.data.rom"}},
};

const std::string Scramble = "scramble-", GameBoyScramble = "sgb-scramble-";

Tools::Bytes join(const std::vector<std::string>& files) {
  Tools::Bytes image;
  for (auto& path : files) {
    auto bytes = file::read(string{TOVIK_BUILD_DIR, path});
    if (!bytes) throw std::runtime_error(path + " was not built");
    image.insert(image.end(), bytes.begin(), bytes.end());
  }
  return image;
}

// From a write every few dots to one every few lines, and now and then on a PAL console.
Tools::Bytes scramble(uint number) {
  constexpr uint Choices = 0x18000, Region = 0x7fd9;
  constexpr uint8 Paces[] = {0x01, 0x0f, 0x3f, 0x7f};
  auto image = join({"programs/workloads/scramble.sfc"});
  // The factor is odd, so any 65536 consecutive numbers leave different values in the low 16 bits.
  // Number 2 gives 0x13c6e, of which 0x3c6e remains.
  writeLittle(&image[Choices], 2, number * 0x9e37);
  // Pace goes by the remainder of 4 and region by that of 5, so twenty consecutive numbers meet
  // every pairing. Number 10 takes 0x3f and also sets the region byte.
  image[Choices + 2] = Paces[number % std::size(Paces)];
  if (number % 5 == 0) image[Region] = 2;
  return image;
}

// A coprocessor's program is followed by noise, for the chip to read and to run, up to a ROM of one chip or
// of two. The program recurs wherever the SA-1 can switch a bank in, and its noise has no STP.
Tools::Bytes scrambleCoprocessor(const std::string& chip, uint number) {
  constexpr uint Choices = 0x18000, Region = 0x7fd9, Megabyte = 0x100000;
  constexpr uint8 Paces[] = {0x00, 0x03, 0x1f, 0x7f}, STP = 0xdb;
  auto program = join({"programs/workloads/" + chip + "-scramble.sfc"});
  writeLittle(&program[Choices], 2, number * 0x9e37);
  program[Choices + 2] = Paces[number % std::size(Paces)];
  if (number % 5 == 0) program[Region] = 2;

  // Multiples of three get 0x180000 bytes, the rest 0x200000.
  Tools::Bytes image(number % 3 ? 2 * Megabyte : 3 * Megabyte / 2);
  std::mt19937 noise(number);
  // The standard fixes the sequence of mt19937 for a given seed, so a number yields the same noise
  // everywhere. Each byte keeps the low 8 bits of one draw.
  for (uint8& data : image) data = noise();
  // This precedes the copying, so that bytes of this value within the program itself survive.
  if (chip == "sa1") std::ranges::replace(image, STP, 0);
  // In the smaller image the second copy has only half a megabyte of room, which the program must
  // not exceed.
  for (uint offset : {0u, Megabyte}) std::ranges::copy(program, &image[offset]);
  return image;
}

Tools::Bytes scrambleGameBoy(uint number) {
  constexpr uint Choices = 0x150;
  constexpr uint8 Paces[] = {0x00, 0x07, 0x3f, 0xff};
  auto image = join({"programs/gb/scramble.gb"});
  writeLittle(&image[Choices], 2, number * 0x9e37);
  image[Choices + 2] = Paces[number % std::size(Paces)];
  return image;
}

// Order counts, and each step can be undone for a known input, so two sequences of equal length
// that differ in one element never share a digest.
struct Digest {
  void add(const auto& values) {
    for (auto next : values) value = std::rotl(value ^ uint64(next), 23) * 0x9e3779b97f4a7c15;
  }

  uint64 value = 0;
};

}  // namespace

std::vector<std::string> benchmarks() {
  std::vector<std::string> names;
  for (auto& recipe : Recipes) {
    if (recipe.timed) names.push_back(recipe.name);
  }
  return names;
}

Workload::Workload(const std::string& library, const std::string& name) : name(name), host(library) {
  Tools::Bytes image;
  std::string suffix = ".sfc";
  if (name.starts_with(Scramble)) image = scramble(std::stoi(name.substr(Scramble.size())));
  for (std::string chip : {"sa1", "superfx"}) {
    std::string prefix = chip + "-" + Scramble;
    if (name.starts_with(prefix)) image = scrambleCoprocessor(chip, std::stoi(name.substr(prefix.size())));
  }
  if (name.starts_with(GameBoyScramble)) {
    image = scrambleGameBoy(std::stoi(name.substr(GameBoyScramble.size())));
    suffix = ".gb";
  }
  // A name with the "sgb-" prefix contains "-scramble-" too, so this general form applies only if
  // no image was made above. In "abc-scramble-12" the place is 3, the chip is "abc" and the number
  // starts at 3 + 1 + 9 = 13.
  if (size_t place = name.find("-" + Scramble); image.empty() && place != name.npos) {
    uint seed = std::stoi(name.substr(place + 1 + Scramble.size()));
    image = scrambleChip(join({"programs/workloads/script.sfc"}), name.substr(0, place), seed);
  }
  for (auto& recipe : Recipes) {
    if (recipe.name != name) continue;
    image = join(recipe.files);
    suffix = Location::suffix(recipe.files.front().c_str()).data();
  }
  if (image.empty()) throw std::runtime_error("there is no workload " + name);

  // Both must be set before the load, which starts the core and lets it ask for them.
  host.seed = 1990;
  host.systemFolder = TOVIK_BUILD_DIR "standins";
  if (!host.load(home.path(name + suffix).c_str(), image))
    throw std::runtime_error(name + ": " + host.errors);
}

std::string Workload::digest() {
  Digest picture, sound, states;
  Tools::Bytes restorePoint;
  // States are digested at frames 20, 40, 60 and 80. The one kept at 45 is put back after 70, so
  // the last ten frames replay from there, and anything a state fails to carry can show in all
  // three digests.
  for (uint frame = 1; frame <= 80; frame++) {
    host.run();
    picture.add(host.frame.pixels);
    if (frame % 20 == 0) states.add(host.saveState());
    if (frame == 45) restorePoint = host.saveState();
    if (frame == 70 && !host.loadState(restorePoint)) throw std::runtime_error(name + ": the restore failed");
  }
  sound.add(host.samples);
  return string{name, " ", hex(picture.value, 16), " ", hex(sound.value, 16), " ", hex(states.value, 16)}
      .data();
}

}  // namespace Tests
