/*
 * Turns text drawings into PNG bytes while compiling. PngWriter asks for each pixel in turn and
 * paint() gives the mark's colour; the public File spans point into the finished arrays, whose
 * static storage keeps them valid for the whole run.
 */
#include "emulator/resource.hpp"

#include <algorithm>

#include "emulator/png-writer.hpp"

namespace Resource {

namespace {

using namespace kesl;

// In the drawings, '#' is the picture's colour, 'o' a black outline and '.' transparent.
constexpr uint32 paint(char mark, uint32 colour) {
  // Colours are 0xRRGGBBAA, so the outline is opaque black and 0 has no alpha.
  return mark == '#' ? colour : mark == 'o' ? 0x000000ff : 0;
}

// clang-format off
constexpr std::string_view LogoDrawing[] = {
  ".##.....................##..##.....",
  ".##.........................##.....",
  "#####...####...##...##..##..##..##.",
  ".##....##..##..##...##..##..##.##..",
  ".##....##..##...##.##...##..####...",
  ".##....##..##....###....##..##.##..",
  "..###...####......#.....##..##..##.",
};

// The upper left quarter; the others mirror it.
constexpr std::string_view CrosshairDrawing[] = {
  "..............oo",
  "..............o#",
  "..............o#",
  "...........oooo#",
  ".........oo#####",
  ".......oo#######",
  "......o####oooo#",
  ".....o###oo...o#",
  ".....o##o.....o#",
  "....o##o......o#",
  "....o##o......o#",
  "...o##o.......oo",
  "...o##o.........",
  "...o##o.........",
  "oooo##oooooo...o",
  "o##########o..o#",
};
// clang-format on

constexpr Emulator::PngWriter<LogoDrawing[0].size(), std::size(LogoDrawing)> LogoPicture([](uint x, uint y) {
  return paint(LogoDrawing[y][x], 0x6a5acdff);
});

template <uint32 Colour>
constexpr Emulator::PngWriter<32, 32> CrosshairPicture([](uint x, uint y) {
  // Folds columns 16 to 31 back onto 15 to 0, and rows likewise: x = 20 reads column 11.
  return paint(CrosshairDrawing[std::min(y, 31 - y)][std::min(x, 31 - x)], Colour);
});

}  // namespace

// Initialised at compile time, so other static initialisers can use these whatever order they run
// in.
constinit const File Logo::tovik = LogoPicture.file();
constinit const File Sprite::CrosshairRed = CrosshairPicture<0xff2020ff>.file();
constinit const File Sprite::CrosshairGreen = CrosshairPicture<0x20ff20ff>.file();
constinit const File Sprite::CrosshairBlue = CrosshairPicture<0x2060ffff>.file();

}  // namespace Resource
