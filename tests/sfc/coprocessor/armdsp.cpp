#include "sfc/coprocessor/armdsp/armdsp.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include "kesl/hash/sha256.hpp"
#include "sfc/cpu/cpu.hpp"
#include "tests/support/machine.hpp"

namespace Tests {
namespace {

using SuperFamicom::armdsp;
using SuperFamicom::cpu;

constexpr uint Data = 0x3800, Command = 0x3802, Status = 0x3804;
constexpr uint8 Ready = 0x80, CommandWaiting = 0x08, Signal = 0x04, DataWaiting = 0x01;
constexpr uint BootClocks = 65536;

// As firmware/st018-program.S numbers them.
enum Request : uint8 { LoadWord, LoadHalf, LoadByte, StoreWord, StoreHalf, StoreByte, ExchangeToThumb };

Bytes programROM(const std::string& name = "st018") {
  Bytes rom = pattern(0x20000, 1);
  std::ranges::copy(built("programs/arm/" + name + ".bin"), rom.begin());
  return rom;
}

Bytes dataROM() { return pattern(0x8000, 2); }

Folder st018(const std::string& moreBoard = "", const Bytes& code = programROM()) {
  Folder folder = lorom(program("sfc/coprocessor/armdsp"), moreBoard + R"(  armdsp frequency=21477272
    map address=00-3f,80-bf:3800-38ff
    prom name=st018.program.rom size=0x20000
    drom name=st018.data.rom size=0x8000
    ram name=save.ram size=0x4000
)");
  folder["st018.program.rom"] = code;
  folder["st018.data.rom"] = dataROM();
  return folder;
}

struct St018 : testing::Test, Machine {
  void start() {
    bootIdle(st018());
    wait(BootClocks);
  }

  void send(Request request, uint32 address, uint32 value = 0) {
    Bytes message(9, request);
    writeLittle(&message[1], 4, address);
    writeLittle(&message[5], 4, value);
    for (uint8 byte : message) {
      write(Command, byte);
      wait(100);
    }
  }

  uint32 ask(Request request, uint32 address, uint32 value = 0) {
    send(request, address, value);
    uint32 result = 0;
    for (uint index = 0; index < 4; index++) {
      setByte(result, index, read(Data));
      wait(100);
    }
    return result;
  }

  // The bridge ends the chip's state: two latches, the timer, its reload value and three flags. Saving
  // the machine's state first brings the chip to the end of an instruction.
  Bytes chipState() {
    saveState();
    serializer state(203 + 48 + 16384 + 15);
    armdsp.serialize(state);
    EXPECT_TRUE(!state.failed() && state.size() == state.capacity());
    return exactCopy(state);
  }

  uint32 timer() { return readLittle(&chipState().end()[-11], 4); }
  uint32 workRam(uint32 address) { return readLittle(&chipState()[203 + 48 + address], 4); }
};

TEST_F(St018, AProgramGetsItsSumFromTheFirmwareAndAStateResumesMidSum) {
  Bytes table = dataROM();
  uint32 sum = 0;
  for (uint offset = 0; offset < table.size(); offset += 4) sum += readLittle(&table[offset], 4);

  boot(st018());
  run(10);
  EXPECT_EQ(ram16(0) | uint32(ram16(2)) << 16, sum);
  // Each of the 8192 words takes 13 clocks, and the first frame ends at line 241.
  EXPECT_NEAR(ram(4), (9.92 * 357366 - BootClocks) / (8192 * 13 + 2500), 1);
  EXPECT_TRUE(continuesIdentically());
}

TEST_F(St018, EachRegionOfTheAddressSpaceAnswersWordsAndBytesOnly) {
  start();
  Bytes code = programROM(), table = dataROM();
  EXPECT_EQ(ask(LoadWord, 0x1ffffffc), readLittle(&code[0x1fffc], 4));
  EXPECT_EQ(ask(LoadByte, 0x00031235), code[0x11235]);
  EXPECT_EQ(ask(LoadWord, 0xa000c000), readLittle(&table[0x4000], 4));
  EXPECT_EQ(ask(LoadWord, 0x60000000), 0x40404001u);
  // Two instructions past the load of a word stands the load of a half-word.
  constexpr uint32 LoadHalfOpcode = 0xe1d510b0;
  for (uint32 address : {0x20000000u, 0x80000000u, 0xc0000000u})
    EXPECT_EQ(ask(LoadWord, address), LoadHalfOpcode);

  ask(StoreWord, 0xffffe003, 0x11223344);
  ask(StoreByte, 0xe0002001, 0x55);
  ask(StoreHalf, 0xe0002002, 0x6666);
  ask(StoreWord, 0xa0002000, 0x77777777);
  EXPECT_EQ(ask(LoadWord, 0xe0002000), 0x11225544u);
  EXPECT_EQ(ask(LoadByte, 0xbfffa000), table[0x2000]);
  for (uint32 address : {0u, 0xa0000000u, 0xe0002000u}) EXPECT_EQ(ask(LoadHalf, address), 0u);
}

TEST_F(St018, R15IsReadLateAndAnEmptyListMovesItAlone) {
  boot(st018("", programROM("armdsp-transfers")));
  run(1);
  // A shift by an immediate reads r15 at the instruction's address + 8, a shift by a register and the
  // data of a store at + 12.
  EXPECT_EQ(workRam(0x000), 0x10u + 0x10);
  EXPECT_EQ(workRam(0x004), 0x1cu + 0x1c);
  EXPECT_EQ(workRam(0x008), 0x18u + 12);
  // An empty list stores r15 and moves the base by sixteen words.
  EXPECT_EQ(workRam(0x100), 0x20u + 12);
  EXPECT_EQ(workRam(0x00c), 0xe0000140u);
  // A base that is not the lowest register goes out as written back.
  EXPECT_EQ(workRam(0x138), 0u);
  EXPECT_EQ(workRam(0x13c), 0xe0000138u);
}

// The core's state: r1, r15 and the Supervisor mode's r14, then the address of each stage from the fetch
// to the execute stage.
constexpr uint R1 = 4, R15 = 60, R14Supervisor = 128, StageAddresses[] = {174, 183, 192};

TEST_F(St018, CodeRunsAlikeFromTheRomAndFromWorkRam) {
  constexpr uint32 InRam = 0xe0001000;
  Bytes rom = programROM("armdsp-alike");
  // The program names its copy in RAM just after the address that it runs.
  Bytes copy{0x00, 0x10, 0x00, 0xe0};
  auto entry = std::search(rom.begin(), rom.end(), copy.begin(), copy.end()) - 4;
  uint32 inRom = readLittle(&*entry, 4);
  auto runFrom = [&](uint32 address) {
    writeLittle(&*entry, 4, address);
    boot(st018("", rom));
    run(3);
    return chipState();
  };

  Bytes fromRom = runFrom(inRom);
  EXPECT_TRUE(continuesIdentically());
  Bytes fromRam = runFrom(InRam);
  // All but where the code lies: the same registers and memory after the same number of clocks.
  EXPECT_GE(readLittle(&fromRam[R15], 4), InRam);
  for (uint offset : {R15, R14Supervisor, StageAddresses[0], StageAddresses[1], StageAddresses[2]})
    writeLittle(&fromRam[offset], 4, readLittle(&fromRam[offset], 4) - InRam + inRom);
  EXPECT_EQ(fromRom, fromRam);
}

TEST_F(St018, CodeRunsOnPastTheEndOfTheRomIntoTheOpenBus) {
  Bytes rom = programROM("armdsp-edge");
  Bytes target{0xf8, 0xff, 0xff, 0x1f};
  auto last = std::search(rom.begin(), rom.end(), target.begin(), target.end());
  // The refill after the branch reaches past the end, or a later fetch does.
  for (uint32 target : {0x1ffffff8u, 0x1ffffff0u}) {
    writeLittle(&*last, 4, target);
    boot(st018("", rom));
    run(2);
    // Each fetch there repeats the last word of the ROM, which adds one to r1.
    Bytes core = chipState();
    uint32 r15 = readLittle(&core[R15], 4);
    EXPECT_GT(r15, 0x20000000u);
    EXPECT_EQ(readLittle(&core[R1], 4), (r15 - 0x20000000) / 4);
    EXPECT_TRUE(continuesIdentically());
  }
}

TEST_F(St018, CodeInWorkRamRunsWhatItWasWhenFetched) {
  boot(st018("", programROM("armdsp-rewrite")));
  run(1);
  EXPECT_EQ(workRam(0x100), 1u);
  EXPECT_EQ(workRam(0x104), 2u);
}

TEST_F(St018, ABranchToThumbStaysInArmState) {
  start();
  EXPECT_EQ(ask(ExchangeToThumb, 0, 0x12345678), 0x12345678u);
}

TEST_F(St018, TheBridgeHandsOverEachByteAndSignalOnce) {
  start();
  EXPECT_EQ(ask(LoadWord, 0x40000010), 0u);
  EXPECT_EQ(ask(LoadWord, 0x5fffffe0), Ready);

  send(StoreWord, 0x40000050, 0xa5);
  EXPECT_EQ(read(0xbf38fd), Ready | Signal | DataWaiting);
  EXPECT_EQ(read(0x3806), 0);
  EXPECT_EQ(read(Command), 0);
  EXPECT_EQ(read(Status), Ready | DataWaiting);

  write(Status, 1);
  EXPECT_EQ(read(Data), 0);
}

TEST_F(St018, ResetActsOnItsRisingEdgeAndBootTakes65536Clocks) {
  start();
  ask(StoreWord, 0xe0000100, 0xcafe);
  write(Status, 1);
  write(Command, LoadWord);
  write(Status, 1);
  run(2);
  EXPECT_EQ(read(Status), CommandWaiting);

  write(Status, 0);
  write(Status, 1);
  write(Status, 0);
  // Memory refresh adds 40 clocks to each line's 1324.
  wait((BootClocks - 500) * 1324 / 1364);
  EXPECT_EQ(read(Status), 0);
  wait(1000);
  EXPECT_EQ(read(Status), Ready);
  EXPECT_EQ(ask(LoadWord, 0xe0000100), 0xcafeu);
}

TEST_F(St018, AStateCanBeSavedWhileTheChipIsHeldInResetOrBooting) {
  start();
  write(Status, 1);
  EXPECT_TRUE(continuesIdentically());
  EXPECT_EQ(read(Status), 0);
  write(Status, 0);
  wait(1000);
  EXPECT_TRUE(continuesIdentically());
  EXPECT_EQ(ask(LoadWord, 0x60000000), 0x40404001u);
}

TEST_F(St018, AResetDoesNotPutTheChipBackInTime) {
  start();
  onCpu([] {
    for (uint cycle = 0; cycle < 1000; cycle++) cpu.idle();
    cpu.write(Status, 1);
    EXPECT_LT(cpu.clock() - armdsp.clock(), armdsp.scalar());
  });
}

TEST_F(St018, TheTimerCountsDownFromItsReloadValueAndStops) {
  start();
  ask(StoreWord, 0x40000020, 0xff56);
  ask(StoreWord, 0x40000024, 0x34);
  ask(StoreWord, 0x40000028, 0x02);
  EXPECT_EQ(timer(), 0u);
  send(StoreWord, 0x4000002c);
  read(Status);
  EXPECT_NEAR(timer(), 0x023456 - 100, 100);
  EXPECT_EQ(readLittle(&chipState().end()[-7], 4), 0x023456u);
  run(2);
  EXPECT_EQ(timer(), 0u);
}

TEST_F(St018, TheFirmwareIsRequiredAndPartOfTheIdentity) {
  Hash::SHA256 sha256;
  for (const Bytes& part : {program("sfc/coprocessor/armdsp"), programROM(), dataROM()}) {
    sha256.input(part.data(), part.size());
  }
  ASSERT_TRUE(load(st018()));
  EXPECT_STREQ(interface.sha256().data(), sha256.digest().data());

  Folder incomplete = st018();
  incomplete.erase("st018.data.rom");
  EXPECT_FALSE(load(incomplete));
}

TEST_F(St018, WorkRamIsSavedUnlessTheBatteryRamHasItsFile) {
  start();
  ask(StoreByte, 0xe0003fff, 0x5a);
  interface.unload();
  ASSERT_EQ(folders[1]["save.ram"].size(), 0x4000u);
  EXPECT_EQ(folders[1]["save.ram"].back(), 0x5a);

  Folder folder = st018("  ram name=save.ram size=0x2000\n");
  folder["save.ram"] = pattern(0x2000);
  boot(folder);
  interface.unload();
  EXPECT_EQ(folders[1]["save.ram"], pattern(0x2000));
}

}  // namespace
}  // namespace Tests
