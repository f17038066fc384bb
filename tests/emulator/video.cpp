#include "emulator/video.hpp"

#include <map>
#include <string_view>

#include "emulator/interface.hpp"
#include "emulator/resource.hpp"
#include "tests/emulator/recorder.hpp"

namespace Tests {
namespace {

using namespace Emulator;

enum Color : uint32 { Black, White, Orange, Dim, Count };

struct Machine : Interface {
  string manifest() override { return {}; }
  string title() override { return {}; }
  VideoInformation videoInformation() override { return {}; }
  uint stateSize() override { return 0; }
  void serializeState(serializer&) override {}
  bool unserialize(serializer&) override { return false; }
  uint32 videoColors() override { return Count; }
  uint64 videoColor(uint32 color) override { return colors[color]; }

  uint64 colors[Count] = {0, 0xffff'ffff'ffff, 0xffff'8000'00ff, 0x3fff'9c40'0000};
};

struct VideoStage : Recorder {
  VideoStage() {
    video.setInterface(&machine);
    video.setPalette();
  }

  ~VideoStage() { video = {}; }

  // The rows lie further apart than they are wide.
  const Picture& show(const Picture& colors) {
    uint width = colors[0].size();
    std::vector<uint32> data;
    for (auto& row : colors) {
      data.insert(data.end(), row.begin(), row.end());
      data.push_back(Dim);
    }
    video.refresh(data.data(), (width + 1) * 4, width, colors.size());
    return picture;
  }

  Machine machine;
};

TEST_F(VideoStage, ThePaletteIsAdjusted) {
  const struct {
    double saturation, gamma, luminance;
    uint32 color, pixel;
  } cases[] = {
      {1, 1, 1, Orange, 0xffff8000},  {0, 1, 1, Orange, 0xff808080}, {2, 1, 1, Dim, 0xff7fff00},
      {1, 2, 1, Dim, 0xff1f9c00},     {1, 1, 2, Dim, 0xff7fff00},    {1, 1, 0.5, Orange, 0xff7f4000},
      {0.5, 2, 0.5, Dim, 0xff123305},
  };
  for (auto& expected : cases) {
    video.setSaturation(expected.saturation);
    video.setGamma(expected.gamma);
    video.setLuminance(expected.luminance);
    video.setPalette();
    video.setLuminance(0.0);  // too late for this palette
    EXPECT_EQ(show({{expected.color}})[0][0], expected.pixel) << &expected - cases;
  }
}

TEST_F(VideoStage, WildColourNumbersAndAMissingMachineAreHarmless) {
  show({{0xffffffff}});
  video.reset();
  video.setPalette();
  EXPECT_EQ(show({{White}}), Picture{{0xff000000}});
}

// Colours are worked out as they first appear, whether among known ones or in the odd pixels at a row's end.
TEST_F(VideoStage, AColourThatIsNewIsWorkedOutWhereverItAppears) {
  std::vector<uint32> row(21, White);
  show({row});
  row[13] = Orange;
  row[19] = Dim;
  Picture shown = show({row});

  std::vector<uint32> expected(21);
  for (uint x = 0; x < row.size(); x++) expected[x] = show({{row[x]}})[0][0];
  EXPECT_EQ(shown, Picture{expected});
}

// A picture narrower than the frame has its pixels in pairs, which are looked up two pairs at a time until
// the row breaks them: in either pair of the two, within a group of eight pairs or at its start, by a colour
// number that only the palette's range makes the same, or not at all but with a new colour.
TEST_F(VideoStage, ARowInPairsLooksLikeAnyOther) {
  const struct {
    uint at;
    uint32 color;
    bool paired;
  } cases[] = {{12, Orange, true},  {12, Black, true},  {14, Dim, true},          {21, Dim, false},
               {23, Orange, false}, {16, Black, false}, {5, White + 0x100, false}};
  for (auto& change : cases) {
    video.setPalette();
    std::vector<uint32> row(34, White);
    show({row});
    row[change.at] = change.color;
    if (change.paired) row[change.at + 1] = change.color;
    Picture shown = show({row});

    std::vector<uint32> expected(row.size());
    for (uint x = 0; x < row.size(); x++) expected[x] = show({{row[x]}})[0][0];
    EXPECT_EQ(shown, Picture{expected}) << &change - cases;
  }
}

// Each row shows its own colours, whether it is translated along with the row above it, copied from it, or
// left as it was because the row above is; frame after frame, as rows change and colours appear, and in rows
// in pairs and in rows that end in odd pixels.
TEST_F(VideoStage, ARowLikeTheOneAboveShowsItsOwnColours) {
  // White, black, orange and dim, and their pixels.
  const std::map<char, std::pair<uint32, uint32>> named = {{'W', {White, 0xffffffff}},
                                                           {'B', {Black, 0xff000000}},
                                                           {'O', {Orange, 0xffff8000}},
                                                           {'D', {Dim, 0xff3f9c00}}};
  auto row = [&](std::string_view letters, bool pixels = false) {
    std::vector<uint32> row;
    for (char letter : letters) row.push_back(pixels ? named.at(letter).second : named.at(letter).first);
    return row;
  };
  const char *a = "WWBBWWOOBBWWOOBBWBOW", *b = "BWOBWBBBOWWWBOWBOWBB", *c = "DDWWBBOODDBBWWOODWWD";
  const std::vector<const char*> frames[] = {{a, a, a, b}, {a, a, a, b}, {b, b, a, b},
                                             {b, a, a, b}, {a, a, a, a}, {a, a, a, a},
                                             {c, c, a, a}, {c, c, c, c}, {b, b, b, b}};
  for (auto& frame : frames) {
    Picture colors, expected;
    for (const char* letters : frame) {
      colors.push_back(row(letters));
      expected.push_back(row(letters, true));
    }
    EXPECT_EQ(show(colors), expected) << &frame - frames;
  }
}

TEST_F(VideoStage, BlurMixesEachPixelWithItsRightNeighbour) {
  video.setEffect(Video::Effect::Blur, true);
  video.setEffect(Video::Effect::Blur, 0);  // not a bool
  EXPECT_EQ(show({{White, Black, Orange}, {White, Black, Orange}, {White, Black, Black}}),
            (Picture{{0x7f7f7f7f, 0x7f7f4000, 0x7fff8000},
                     {0x7f7f7f7f, 0x7f7f4000, 0x7fff8000},
                     {0x7f7f7f7f, 0x7f000000, 0x7f000000}}));
}

// An interlaced frame leaves half of its rows as they were, which need not be translated again; but a new
// palette or effect changes them all.
TEST_F(VideoStage, ARowLeftAsItWasStillFollowsThePaletteAndTheEffects) {
  show({{White, Black}, {Orange, Orange}});
  EXPECT_EQ(show({{Black, White}, {Orange, Orange}}),
            (Picture{{0xff000000, 0xffffffff}, {0xffff8000, 0xffff8000}}));
  video.setSaturation(0);
  video.setPalette();
  EXPECT_EQ(show({{Black, White}, {Orange, Orange}}),
            (Picture{{0xff000000, 0xffffffff}, {0xff808080, 0xff808080}}));
  video.setEffect(Video::Effect::Blur, true);
  EXPECT_EQ(show({{Black, White}, {Orange, Orange}}),
            (Picture{{0x7f7f7f7f, 0x7fffffff}, {0x7f808080, 0x7f808080}}));
}

TEST_F(VideoStage, FrameBlendMixesWithThePreviousPictureUntilTheSizeChanges) {
  show({{Black}, {White}});
  video.setEffect(Video::Effect::FrameBlend, true);
  EXPECT_EQ(show({{White}, {White}}), (Picture{{0x7f7f7f7f}, {0x7fffffff}}));
  EXPECT_EQ(show({{Orange}}), Picture{{0x7f7f4000}});
}

TEST_F(VideoStage, RotationIsAQuarterTurnLeft) {
  video.setEffect(Video::Effect::Rotate, true);
  EXPECT_EQ(show({{White, Black, Orange}, {Black, Black, White}}),
            (Picture{{0xffff8000, 0xffffffff}, {0xff000000, 0xff000000}, {0xffffffff, 0xff000000}}));
}

TEST_F(VideoStage, ACrosshairIsDrawnClippedAndTransparentUntilRemoved) {
  image crosshair;
  ASSERT_TRUE(crosshair.load(Resource::Sprite::CrosshairRed.data(), Resource::Sprite::CrosshairRed.size()));
  ASSERT_EQ(crosshair.width(), 32u);
  ASSERT_EQ(crosshair.height(), 32u);
  EXPECT_EQ(crosshair.pixel(0, 0), 0u);
  EXPECT_EQ(crosshair.pixel(16, 16), 0xffff2020);

  auto sprite = video.createSprite(32, 32);
  sprite->setPixels(crosshair);
  const Picture frame(20, std::vector<uint32>(40, White));
  const Picture plain = show(frame);
  EXPECT_EQ(plain, Picture(20, std::vector<uint32>(40, 0xffffffff)));

  sprite->setVisible(true);
  for (auto [left, top] : {std::pair{-5, -5}, {25, 3}}) {
    sprite->setPosition(left, top);
    Picture expected = plain;
    for (int y = std::max(top, 0); y < 20; y++) {
      for (int x = std::max(left, 0); x < std::min(left + 32, 40); x++) {
        if (uint32 pixel = crosshair.pixel(x - left, y - top)) expected[y][x] = pixel;
      }
    }
    EXPECT_EQ(show(frame), expected);
  }

  EXPECT_TRUE(video.removeSprite(sprite));
  EXPECT_FALSE(video.removeSprite(sprite));
  EXPECT_EQ(show(frame), plain);
}

}  // namespace
}  // namespace Tests
