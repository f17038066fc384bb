// The core and the host share one header, so commands, devices and buttons go by their plain numbers here.
#include <gtest/gtest.h>

#include "tests/frontend/file-events.hpp"
#include "tests/frontend/probe.hpp"

namespace Tests {
namespace {

constexpr char Resolution[] = "tovik_sfc_internal_resolution";

struct Playing : testing::Test, Player {
  Playing() {
    boot(Probe::image());
    run(SettlingFrames);
  }

  bool environment(unsigned command, void* data) override {
    if (command == 37) geometries.push_back(*static_cast<Libretro::Geometry*>(data));
    if (command != 65576 || !bufferFormat) return Player::environment(command, data);
    auto& offer = *static_cast<Libretro::FrameBuffer*>(data);
    EXPECT_EQ(offer.access, 1u);
    buffer.assign(BufferStride * offer.height, 0);
    offer.data = buffer.data();
    offer.pitch = BufferStride * 4;
    offer.format = Libretro::PixelFormat(bufferFormat);
    return true;
  }

  Tools::Frame frameWith(const std::string& key, const std::string& value) {
    setOption(key, value);
    run(2);
    return frame;
  }

  // What the automatic read gives in one of its four words, with one input of the host active.
  uint reading(uint word, uint consolePort, uint device, std::tuple<uint, uint, uint> active) {
    input = [=](uint port, uint kind, uint id) { return std::tuple(port, kind, id) == active; };
    boot(Probe::image());
    core.set_controller_port_device(consolePort, device);
    run(SettlingFrames);
    return readLittle(&battery().at(Probe::Pads + 2 * word), 2);
  }

  static constexpr uint SettlingFrames = 6;
  static constexpr uint BufferStride = 300;
  std::vector<Libretro::Geometry> geometries;
  std::vector<uint32> buffer;
  int bufferFormat = 0;
};

Tools::Frame cut(const Tools::Frame& full, uint width, uint height, uint top, uint lineStep) {
  Tools::Frame part{width, height, {}};
  for (uint y = 0; y < height; y++) {
    for (uint x = 0; x < width; x++)
      part.pixels.push_back(full.pixels.at((top + y * lineStep) * 512 + x * 512 / width));
  }
  return part;
}

TEST_F(Playing, EachResolutionIsCutFromTheFullPictureAndAnnouncedOnce) {
  const Tools::Frame full = frame;
  ASSERT_FALSE(cut(full, 512, 200, 16, 2) == cut(full, 512, 200, 17, 2));
  EXPECT_TRUE(geometries.empty());

  struct Mode {
    uint width, height, top, lineStep;
    float aspect;
  };
  constexpr float Tall = 256.0 / 240 * 8 / 7, Cropped = 256.0 / 224 * 8 / 7;
  for (auto [width, height, top, lineStep, aspect] : {Mode{512, 448, 16, 1, Cropped},
                                                      {512, 240, 0, 2, Tall},
                                                      {512, 224, 16, 2, Cropped},
                                                      {256, 240, 0, 2, Tall},
                                                      {256, 224, 16, 2, Cropped},
                                                      {512, 480, 0, 1, Tall}}) {
    std::string name = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(name);
    geometries.clear();
    EXPECT_TRUE(frameWith(Resolution, name) == cut(full, width, height, top, lineStep));
    EXPECT_EQ(frameWith(Resolution, "640x480").height, height);
    ASSERT_EQ(geometries.size(), 1u);

    core.get_system_av_info(&av);
    for (auto [geometry, maximum] : {std::pair(geometries[0], 0u), {av.geometry, 512u * 480}}) {
      EXPECT_EQ(std::tuple(geometry.baseWidth, geometry.baseHeight, geometry.maxWidth * geometry.maxHeight),
                std::tuple(width, height, maximum));
      EXPECT_FLOAT_EQ(geometry.aspect, aspect);
    }
  }
}

TEST_F(Playing, ANarrowPictureGoesIntoTheHostsBufferIfItsFormatFits) {
  Tools::Frame expected = frameWith(Resolution, "256x224");
  for (int format : {1, 2}) {
    bufferFormat = format;
    run(2);
    EXPECT_TRUE(frame == expected);
    EXPECT_EQ(buffer.at(100 * BufferStride + 7), format == 1 ? expected.pixels[100 * 256 + 7] : 0);
  }
}

TEST_F(Playing, ThePictureOptionsTakeOnlyTheirExactValues) {
  const Tools::Frame plain = frame;
  for (const char* key : {"tovik_sfc_color_emulation", "tovik_sfc_blur_emulation"}) {
    EXPECT_TRUE(frameWith(key, "on") == plain) << key;
    EXPECT_FALSE(frameWith(key, "ON") == plain) << key;
    EXPECT_FALSE(frameWith(key, "off") == plain) << key;
    EXPECT_TRUE(frameWith(key, "OFF") == plain) << key;
  }
}

TEST_F(Playing, TheRegionSetsTheFrameRateButNotTheSampleRate) {
  for (auto [region, rate] : {std::pair(0u, 60.0985), {1u, 50.0070}}) {
    Bytes image = Probe::image();
    image[Probe::Destination] = 1 + region;
    boot(image);
    EXPECT_EQ(core.get_region(), region);
    EXPECT_NEAR(av.fps, rate, 0.0001);
    EXPECT_EQ(av.sampleRate, 44100);
    run(SettlingFrames);
    samples.clear();
    run(10);
    EXPECT_NEAR(samples.size() / 2, 10 * 44100 / rate, 20);
  }
  unload();
  EXPECT_EQ(core.get_region(), 0u);
}

TEST_F(Playing, EveryFrameIsShownAndPolledOnceWhetherOrNotTheGameReads) {
  EXPECT_EQ(frames, SettlingFrames);
  EXPECT_EQ(polls, SettlingFrames);
}

TEST_F(Playing, EachOfTheHostsButtonsReachesItsBit) {
  // The host numbers the buttons in the order in which a pad sends them.
  for (uint button = 0; button < 12; button++) {
    hold(0, {button});
    run(2);
    Bytes state = saveState();
    EXPECT_EQ(readLittle(&battery().at(Probe::Pads), 2), 0x8000u >> button);
    boot(Probe::image());
    ASSERT_TRUE(loadState(state));
  }
}

TEST_F(Playing, DevicesReadTheirOwnPortsOfTheHost) {
  EXPECT_EQ(reading(1, 2, 0, {1, 1, 0}), 0x8000u) << "there is no third port";
  EXPECT_EQ(reading(0, 0, 5, {0, 1, 0}), 0x8000u) << "an analogue pad is a pad";
  EXPECT_EQ(reading(0, 0, 3, {0, 1, 0}), 0x0000u) << "a keyboard is nothing";
  EXPECT_EQ(reading(1, 1, 2, {1, 2, 2}) & 0xcf, 0x41u) << "the mouse's left button";
  EXPECT_EQ(reading(3, 1, 257, {2, 1, 5}), 0x0400u) << "Down on the multitap's second pad";
  EXPECT_EQ(reading(1, 1, 260, {1, 1, 0}) & 0x80ff, 0x00ffu) << "a Super Scope gets no input";
  EXPECT_EQ(reading(1, 1, 516, {1, 1, 0}), 0x000eu) << "a Justifier's signature";
}

TEST_F(Playing, AStateRestoresTheGameAndMustFitExactly) {
  Bytes start = saveState();
  run(3);
  Bytes end = saveState();
  ASSERT_TRUE(loadState(start));
  EXPECT_TRUE(saveState() == start);
  run(3);
  Bytes reused(end.size(), 0xa5);  // a host's buffer, saved into again
  ASSERT_TRUE(core.serialize(reused.data(), reused.size()));
  EXPECT_TRUE(reused == end) << "every byte is written";

  Bytes roomy(start.size() + 1);
  EXPECT_FALSE(core.serialize(roomy.data(), roomy.size()));
  EXPECT_FALSE(core.serialize(roomy.data(), start.size() - 1));
  EXPECT_FALSE(loadState(roomy));
  EXPECT_FALSE(loadState(std::span(start).first(1000)));
  EXPECT_FALSE(core.unserialize(nullptr, start.size()));
}

// An MSU1 track whose every sample differs from its neighbours, so that each place in it sounds its own.
Bytes msu1Track(uint samples) {
  Bytes file = {'M', 'S', 'U', '1', 0, 0, 0, 0};
  for (uint sample = 0; sample < samples; sample++) {
    uint16 level = sample * 97;
    file.insert(file.end(), {uint8(level), uint8(level >> 8), uint8(~level), uint8(~level >> 8)});
  }
  return file;
}

// With run-ahead the host loads a state before each frame that it shows. The MSU1's files stay open, a load
// reads nothing, and the game still goes on from the state's places in its data and its track.
TEST_F(Playing, AStateLoadedEveryFrameReopensNoFileAndLogsNothing) {
  disk.write("saves/Game.msu1.rom", pattern(0x1000));
  disk.write("saves/Game.track-1.pcm", msu1Track(20000));
  boot(program("frontend/msu1"));
  run(2);
  Bytes state = saveState();
  samples.clear();
  run(2);
  const auto [picture, sound] = std::pair(frame, samples);
  ASSERT_NE(sound, std::vector<int16_t>(sound.size()));

  FileEvents opened(disk.path("saves"), IN_OPEN), read(disk.path("saves"), IN_ACCESS);
  log.clear();
  for (uint load = 0; load < 100; load++) ASSERT_TRUE(loadState(state));
  EXPECT_EQ(read.names(), std::multiset<std::string>{});
  for (uint load = 0; load < 100; load++) {
    ASSERT_TRUE(loadState(state));
    samples.clear();
    run(2);
    ASSERT_EQ(frame, picture) << load;
    ASSERT_EQ(samples, sound) << load;
  }
  EXPECT_EQ(opened.names(), std::multiset<std::string>{});
  EXPECT_TRUE(log.empty()) << log.substr(0, 400);
}

TEST_F(Playing, AStateDoesNotOutliveAReset) {
  Bytes before = saveState();
  core.reset();
  EXPECT_FALSE(saveState() == before);
}

// The state holds the devices; its size is the same whichever is plugged in.
TEST_F(Playing, AStateFollowsAChangeOfDevice) {
  Bytes before = saveState();
  core.set_controller_port_device(0, 2);  // a mouse
  Bytes after = saveState();
  EXPECT_EQ(after.size(), before.size());
  EXPECT_FALSE(after == before);
}

// Run-ahead and rewind ask for the size once, and then keep states of it for as long as the game runs.
TEST_F(Playing, AGamesStatesKeepOneSizeWhateverIsPluggedInAndAfterAReset) {
  const size_t size = core.serialize_size();
  Bytes first = saveState();
  ASSERT_EQ(first.size(), size);
  // None, a pad, a mouse, a multitap, a Super Scope, a Justifier and two of them.
  for (uint device : {0, 1, 2, 257, 260, 516, 772}) {
    for (uint port : {0, 1}) {
      core.set_controller_port_device(port, device);
      run(1);
      EXPECT_EQ(core.serialize_size(), size) << "device " << device << " in port " << port;
      EXPECT_EQ(saveState().size(), size) << "device " << device << " in port " << port;
    }
    core.reset();
    run(1);
    EXPECT_EQ(core.serialize_size(), size) << "device " << device << " after a reset";
    EXPECT_TRUE(loadState(first)) << "device " << device;
  }
}

}  // namespace
}  // namespace Tests
