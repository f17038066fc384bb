// Hostile downloads, given to the library as a host would give them.
#include "tests/fuzz/collector.hpp"
#include "tests/fuzz/damage.hpp"
#include "tests/fuzz/targets.hpp"

namespace Tests::Fuzz {

namespace {

namespace fs = std::filesystem;

// This name starts with neither prefix used for saves, games/Game or saves/Game, so mayBeSave
// refuses it and any write to it fails the case.
constexpr char Bystander[] = "games/bystander.ram";

struct Download : Collector {
  // makeGame already draws from dice, so dice must stay declared before game. The layout chosen
  // last sets path, savePrefix and contents, which attack relies on.
  explicit Download(uint64 number) : dice(number), game(makeGame(dice, number)) {
    if (dice.oneIn(8)) spoilFiles(game.cartridge.folder);
    disk.write(Bystander, "not the game's");
    Medium& medium = prepare(game);
    dice.oneIn(3) ? layOutImage(medium) : layOutFolder(medium);
  }

  void attack() {
    // Against an old date any write shows, even one of the same bytes.
    for (auto& [name, date] : inventory()) fs::last_write_time(disk.path(name), date - std::chrono::hours(1));
    // Taken afresh, because the dates have just been moved back and these are what the later
    // inventory is compared with.
    auto before = inventory();
    chooseOptions();
    bool loaded = load(disk.path(path).c_str(), contents);
    if (loaded) play();
    // Unloading comes before the second inventory, so that files written at this point are checked
    // too.
    unload();

    auto after = inventory();
    for (auto& [name, date] : before) require(after.contains(name), name + " has gone");
    for (auto& [name, date] : after) {
      bool untouched = before.contains(name) && before[name] == date;
      // After a refused load no file may be new or changed. After a good one, only saves may be.
      require(untouched || (loaded && mayBeSave(name)), name + " was written");
    }
    if (loaded) return;
    require(!errors.empty(), "a load failed without a word");
    boot(program("frontend/probe"), "Next.sfc");
    run();
  }

private:
  void spoilFiles(Folder& folder) {
    for (auto& [name, bytes] : folder) {
      // A manifest is damaged less often than the rest, so that more of the damage reaches the
      // code behind it.
      if (dice.oneIn(name == "manifest.tml" ? 16 : 3)) spoilFile(dice, bytes);
    }
    std::erase_if(folder, [&](auto&) { return dice.oneIn(32); });
  }

  void spoilHeaders(Bytes& image) {
    for (uint count = dice.magnitude(4); count--;) {
      // With up to 0x2f added, 0x7fb0 and 0x7fd0 together cover 0x7fb0 to 0x7fff. Offsets beyond a
      // small image are skipped.
      uint offset = dice.oneOf({0x0120, 0x7fb0, 0x7fd0, 0xffb0, 0xffd0});
      offset += dice.below(0x30);
      if (offset < image.size()) image[offset] = dice.edgyByte();
    }
  }

  void layOutImage(Medium& medium) {
    contents = medium.image;
    if (dice.oneIn(2)) spoilHeaders(contents);
    // Rounds down to 64 KiB: 0x108000 bytes become 0x100000, and an image of less than 0x10000
    // becomes empty.
    if (dice.oneIn(4)) contents.resize(contents.size() & ~0xffff);  // the firmware must be looked for
    if (dice.oneIn(8)) spoilFile(dice, contents);
    // Moves every header up by 0x200, so it must follow the steps that count from the image's
    // start.
    if (dice.oneIn(8)) contents.insert(contents.begin(), 512, 0);

    if (dice.oneIn(2)) spoilFiles(medium.folder);
    for (auto& [name, bytes] : medium.folder) {
      bool firmware = name.ends_with(".program.rom") || name.ends_with(".data.rom");
      // For example, save.ram becomes saves/Game.srm, while any other file that isn't firmware
      // keeps its whole name after "Game.".
      disk.write(firmware ? "system/" + name : "saves/Game." + (name == "save.ram" ? "srm" : name), bytes);
    }
    path = "games/Game" +
           (dice.oneIn(16) ? dice.oneOf({".smc", ".gbc", ".bs", ".nes", ".zip", ""}) : medium.suffix);
    savePrefix = "saves/Game.";
  }

  void layOutFolder(Medium& medium) {
    Folder folder = medium.folder;
    if (medium.suffix == ".sfc" && folder.contains("manifest.tml") && dice.oneIn(16))
      folder = crowdedBoard(dice, game);
    // The reference is taken after the folder may have been replaced. A missing manifest is
    // created empty here.
    Bytes& manifest = folder["manifest.tml"];
    manifest = bytesOf(spoilManifest(dice, {manifest.begin(), manifest.end()}, disk.path(Bystander)));
    if (dice.oneIn(2)) spoilFiles(folder);

    savePrefix = "games/Game" + medium.suffix + "/";
    install(savePrefix, folder);
    path = savePrefix + (dice.oneIn(8) ? "program.rom" : "manifest.tml");
    contents = disk.read(path);
  }

  void chooseOptions() {
    init();
    for (auto& [key, values] : choices) {
      if (!key.ends_with("bios")) setOption(key, dice.among(values));
    }
  }

  void play() {
    namespace Device = Libretro::Device;
    for (uint port : {0, 1}) {
      core.set_controller_port_device(
          port, dice.oneOf<uint>({0, Device::Joypad, Device::Mouse, Device::Multitap, Device::SuperScope,
                                  Device::Justifiers}));
    }
    run(2);
    // A unit that has not reached its safe point by the frame's end offers no state then.
    Bytes state = saveState();
    if (!state.empty()) {
      require(loadState(state), "a state of the library's own is refused");
      // A spoilt state may be accepted or refused, so the result is ignored; the console must
      // survive either way.
      if (dice.oneIn(2)) loadState(spoilState(dice, state, state));
    }
    if (dice.oneIn(4)) core.reset();
    run();
  }

  // Damage can give the Super Game Boy's cartridge a battery too.
  bool mayBeSave(const std::string& name) const {
    if (name.starts_with("system/SGB1.sfc/")) return name.ends_with(".ram");
    return name.starts_with(savePrefix) && !name.ends_with(".rom") && !name.ends_with(".tml") &&
           !name.ends_with(".pcm") && !name.ends_with(".tmp");
  }

  // Every file on the disk, and when it was last written.
  std::map<std::string, fs::file_time_type> inventory() const {
    std::map<std::string, fs::file_time_type> files;
    for (auto& entry : fs::recursive_directory_iterator(disk.path())) {
      // Cutting off the disk's own path leaves names in the form that savePrefix and Bystander
      // have.
      if (!entry.is_directory())
        files[entry.path().string().substr(disk.path().size())] = entry.last_write_time();
    }
    return files;
  }

  Dice dice;
  Game game;
  std::string path, savePrefix;
  Bytes contents;
};

}  // namespace

void attackLoading(uint64 number) {
  // Declared first, so that building the game and laying it out count against the time as well.
  Watchdog watchdog;
  Download(number).attack();
}

}  // namespace Tests::Fuzz
