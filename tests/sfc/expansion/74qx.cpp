/*
 * Drives the link device on the expansion port from the S-CPU's side, with a plug-in at the other
 * end. The fixture gives the machine a temporary system folder for the plug-in and the boot file,
 * so a test writes those before it attaches the device. connect attaches it to an idle machine
 * that is already running; connectPlugIn also takes the greeting off the queue, so that its tests
 * start with nothing to read.
 */
#include <gtest/gtest.h>

#include "tests/support/machine.hpp"
#include "tests/support/temporary-folder.hpp"

namespace Tests {
namespace {

namespace ID = SuperFamicom::ID;

struct Link : testing::Test {
  static constexpr uint Status = 0x21fe, Data = 0x21ff;

  Link() { machine.paths[ID::System] = system.path(); }

  void installPlugIn() { system.write("74qx.so", built("tests/74qx.so")); }
  void attach(uint device) { machine.interface.connect(ID::Port::Expansion, device); }

  // The idle S-CPU's reset vector is 4400.
  void connect() {
    machine.bootIdle();
    machine.run();
    attach(ID::Device::S74QX);
  }

  void connectPlugIn() {
    installPlugIn();
    connect();
    machine.run();
    EXPECT_EQ(machine.read(Data), '!');
  }

  TemporaryFolder system;
  Machine machine;
};

TEST_F(Link, TheBootProgramTalksToThePlugInAndThenStartsTheGame) {
  installPlugIn();
  Bytes image = program("sfc/expansion/74qx");
  system.write("74qx.rom", image);
  attach(ID::Device::S74QX);
  machine.boot(lorom(image));
  for (uint8 starts : {1, 2}) {
    machine.run();
    EXPECT_EQ(machine.ram(0), '!');
    EXPECT_EQ(machine.ram(1), 'B');
    EXPECT_EQ(machine.ram(2), starts);
    machine.interface.reset();
  }
}

TEST_F(Link, TheResetVectorIsBorrowedOnceAndGivenBack) {
  connect();
  // Reading the low byte alone does not end the loan, but a full read does, and the next one gives
  // the game's own vector. The program at 2184 is jmp (fffc) and stp, so it goes on to that
  // vector.
  EXPECT_EQ(machine.read(0xfffc), 0x84);
  EXPECT_EQ(machine.read16(0xfffc), 0x2184);
  EXPECT_EQ(machine.read16(0xfffc), 0x4400);
  EXPECT_EQ(machine.read(0x802184, 4), (Bytes{0x6c, 0xfc, 0xff, 0xdb}));

  attach(ID::Device::None);
  machine.write16(0xfffc, 0x1234);
  EXPECT_EQ(machine.read16(0xfffc), 0x4400);
  EXPECT_NE(machine.read(0x2184), 0x6c);
}

TEST_F(Link, TheBootFileReplacesOnlyWhatFits) {
  for (uint size : {10, 200}) {
    system.write("74qx.rom", pattern(size));
    connect();
    Bytes expected = pattern(size);
    // 122 bytes reach from 2184 up to the status register at 21fe: ten are padded with stp, 200
    // are cut off.
    expected.resize(122, 0xdb);
    EXPECT_EQ(machine.read(0x2184, 122), expected);
    attach(ID::Device::None);
  }
}

TEST_F(Link, NoPlugInIsTakenFromTheGamesFolder) {
  installPlugIn();
  machine.paths = {{ID::SuperFamicom, system.path()}};
  auto workingFolder = std::filesystem::current_path();
  // A relative path would find the plug-in here. The working folder belongs to the whole process,
  // so it is put back before anything is checked.
  std::filesystem::current_path(system.path());
  connect();
  std::filesystem::current_path(workingFolder);
  EXPECT_EQ(machine.read(Status, 2), (Bytes{0, 0}));
  EXPECT_TRUE(machine.continuesIdentically());
}

TEST_F(Link, EachQueueHolds1024Bytes) {
  connectPlugIn();
  EXPECT_EQ(machine.read(Status, 2), (Bytes{0x60, 0x60}));
  machine.write(Data, 'f');
  machine.wait(100'000);
  EXPECT_EQ(machine.read(Data, 1024, 0), Bytes(1024, 0));
  EXPECT_EQ(machine.read(Status), 0x60);

  // The plug-in answers 'a' with 'b' and returns at 'q', so nothing empties the queue after that:
  // 1023 bytes leave room for one more, and that one clears bit 6 of the status.
  machine.write(Data, Bytes{'a', 'q'}, 0);
  machine.write(Data, Bytes(1023), 0);
  EXPECT_EQ(machine.read(Status), 0xe0);
  machine.write(Data, 0);
  EXPECT_EQ(machine.read(Status), 0xa0);
}

TEST_F(Link, ASleepLastsAsLongAsAskedThoughEveryFrameIsSaved) {
  connectPlugIn();
  machine.write(Data, 's');
  // 2.1 seconds are 126.2 frames.
  for (uint frame = 0; frame < 125; frame++) {
    machine.saveState();
    machine.run();
  }
  EXPECT_EQ(machine.read(Status), 0x60);
  machine.run(3);
  EXPECT_EQ(machine.read(Data), 't');

  // A sleep that wrapped would have put 'x' on the queue within the frame, and bit 7 would be set.
  machine.write(Data, 'w');
  machine.run();
  EXPECT_EQ(machine.read(Status), 0x60);
}

}  // namespace
}  // namespace Tests
