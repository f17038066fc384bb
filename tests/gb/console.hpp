// A Game Boy with its files in memory, whose bus a test reads and writes directly. As a Super Game Boy it
// runs a machine cycle at a time, with this object in the ICD2's place.
#pragma once

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "emulator/platform.hpp"
#include "gb/cpu/cpu.hpp"
#include "gb/interface/interface.hpp"
#include "gb/system/system.hpp"
#include "tests/support/images.hpp"
#include "tests/support/written-file.hpp"

namespace GameBoy {

using Tests::Bytes;

// clang-format off
enum Register : uint16 {
  JOYP = 0xff00, SB, SC, DIV = 0xff04, TIMA, TMA, TAC, IF = 0xff0f,
  NR10, NR11, NR12, NR13, NR14, NR21 = 0xff16, NR22, NR23, NR24, NR30, NR31, NR32, NR33, NR34,
  NR41 = 0xff20, NR42, NR43, NR44, NR50, NR51, NR52, WaveRAM = 0xff30,
  LCDC = 0xff40, STAT, SCY, SCX, LY, LYC, DMA, BGP, OBP0, OBP1, WY, WX, KEY1 = 0xff4d, VBK = 0xff4f,
  BOOT, HDMA5 = 0xff55, BGPI = 0xff68, BGPD, OBPI, OBPD, SVBK = 0xff70, IE = 0xffff, OAM = 0xfe00,
};
// clang-format on

enum Opcode : uint8 {
  NOP = 0x00,
  INC_B = 0x04,
  STOP = 0x10,
  JR = 0x18,
  LD_A = 0x3e,
  HALT = 0x76,
  JP = 0xc3,
  LDH_A = 0xf0,
  DI = 0xf3,
  EI = 0xfb
};

struct Console final : Emulator::Platform, SuperGameBoyInterface {
  using Model = System::Model;
  static constexpr uint Line = 456, Frame = 154 * Line;

  // The boot ROM holds the program; by default it halts for good.
  explicit Console(const Bytes& program = {HALT, JR, 0xfd}, Model model = Model::SuperGameBoy)
      : model(model) {
    Emulator::platform = this;
    superGameBoy = this;
    settings = {false, false};
    files["boot.rom"] = program;
    boot("");
  }

  ~Console() override { system.unload(); }

  // One manifest serves as the system's, the Super Famicom cartridge's and the game's.
  bool load(const std::string& board) {
    std::string text =
        "system\n  cpu\n    rom name=boot.rom\nboard" + board + "\n  icd2\n    rom name=boot.rom\n";
    files["manifest.tml"] = {text.begin(), text.end()};
    return system.load(&interface(), model, uint(ID::GameBoy));
  }

  void boot(const std::string& board) {
    EXPECT_TRUE(load(board));
    system.power();
  }

  Interface& interface() {
    return model == Model::GameBoyColor ? static_cast<Interface&>(color) : monochrome;
  }

  void run(uint clocks) {
    while (system.clocksExecuted < clocks) system.run();
    system.clocksExecuted = 0;
  }

  // Clocks until the condition holds, to the machine cycle.
  uint runUntil(auto condition) {
    uint clocks = 0;
    for (; !condition() && clocks < ClockRate; clocks += 4) run(4);
    return clocks;
  }

  // Runs one of our test cartridges for a number of clocks; its findings are the bytes from C000 on.
  Bytes findings(const std::string& name, uint count, uint clocks) {
    files["program.rom"] = Tests::built("programs/gb/" + name);
    boot("\n  rom name=program.rom size=0x8000");
    run(clocks);
    Bytes found;
    for (uint16 address = 0xc000; address < 0xc000 + count; address++) found.push_back(bus.read(address));
    return found;
  }

  static void write(std::initializer_list<std::pair<uint16, uint8>> writes) {
    for (auto [address, data] : writes) bus.write(address, data);
  }

  Model model;
  GameBoyInterface monochrome;
  GameBoyColorInterface color;
  std::map<std::string, Bytes> files;
  std::array<int16, 11> inputs{};
  bool rumbling = false;
  uint lines = 0;
  Bytes shades;
  std::vector<uint32> picture;
  std::vector<int> left, right;

private:
  shared_pointer<vfs::file> open(uint, const string& name, vfs::file::mode mode, bool) override {
    if (mode == vfs::file::mode::write) return new Tests::WrittenFile(files[name.data()]);
    if (!files.contains(name.data())) return {};
    return vfs::memory::file::open(files[name.data()].data(), files[name.data()].size());
  }

  void videoRefresh(const uint32* data, uint, uint width, uint height) override {
    picture.assign(data, data + width * height);
  }

  void audioSample(const double* samples, uint) override {
    left.push_back(samples[0] * 32768);
    right.push_back(samples[1] * 32768);
  }
  void audioSamples(std::span<const double> frames) override {
    for (uint index = 0; index + 1 < frames.size(); index += 2) audioSample(&frames[index], 2);
  }

  Load load(uint id, const string&, const string&, const string_vector&) override { return {id}; }
  int16 inputPoll(uint, uint, uint id) override { return inputs.at(id); }
  void inputRumble(uint, uint, uint, bool enable) override { rumbling = enable; }
  void lcdScanline() override { lines++; }
  void lcdOutput(std::span<const uint8> run) override { shades.insert(shades.end(), run.begin(), run.end()); }
  void joypWrite(bool, bool) override {}
};

}  // namespace GameBoy
