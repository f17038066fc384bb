/*
 * Runs the light guns on a thread that compares the beam with the aim of the crosshair being
 * watched and pulses the I/O bit on crossing it. When the beam starts a new frame, the front end's
 * motion moves the aim. Buttons are sampled separately, as the first bit of a report is read, and
 * the later bits are built from those stored fields.
 */
#include "sfc/controller/light-gun.hpp"

#include <algorithm>

#include "emulator/resource.hpp"
#include "kesl/image.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/ppu/ppu.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

namespace {

constexpr int ClocksPerDot = 4;
constexpr int SensorDelay = 24;  // dots from the start of a line until the sensor reports its first pixel
constexpr int SpriteSize = 32;
constexpr int Margin = 16;  // how far the aim can leave the picture

}  // namespace

Crosshair::Crosshair(Color color, int x, int y)
    : sprite(Emulator::video.createSprite(SpriteSize, SpriteSize)), x(x), y(y) {
  setColor(color);
}

Crosshair::~Crosshair() { Emulator::video.removeSprite(sprite); }

void Crosshair::setColor(Color color) {
  auto& file = color == Color::Red ? Resource::Sprite::CrosshairRed : Resource::Sprite::CrosshairGreen;
  image picture;
  picture.load(file.data(), file.size());
  sprite->setPixels(picture);
}

void Crosshair::move(int right, int down) {
  x = std::clamp(x + right, -Margin, 256 + Margin);
  y = std::clamp(y + down, -Margin, 240 + Margin);
  // The picture has two sprite pixels to a dot, and half the sprite's size centres it: x = 128
  // puts its left edge at 240.
  sprite->setPosition(2 * x - SpriteSize / 2, 2 * y - SpriteSize / 2);
  sprite->setVisible(true);
}

bool Crosshair::offscreen() const { return x < 0 || x > 255 || y < 0 || y >= int(ppu.displayedLines()); }

uint Crosshair::beamPosition() const {
  return y * PPUcounter::ClocksPerLine + (x + SensorDelay) * ClocksPerDot;
}

// A crosshair is hidden until its gun is first aimed.
void Crosshair::serialize(serializer& s) {
  bool shown = sprite->visible();
  s(x, y, shown);
  if (!s.loading()) return;
  // Clamps the loaded aim and places the sprite, but also shows it, so the visibility is restored
  // afterwards.
  move(0, 0);
  sprite->setVisible(shown);
}

LightGun::LightGun(uint port, uint device) : Controller(port), device(device) {
  create(Enter, system.cpuFrequency());
}

void LightGun::main() {
  uint beam = cpu.vcounter() * PPUcounter::ClocksPerLine + cpu.hcounter();
  const Crosshair* aim = watching();
  // The beam advances in steps and may skip the exact position, so the test is for crossing it.
  // With the aim at 608, a step from 606 to 610 pulses once; the next starts at 610 and does not.
  if (aim && previous < aim->beamPosition() && aim->beamPosition() <= beam) {
    iobit(0);
    iobit(1);
  }
  if (beam < previous) beginFrame();
  previous = beam;
  step(2);
  endStep(cpu);
}

void LightGun::serialize(serializer& s) {
  Controller::serialize(s);
  s(previous);
}

void LightGun::move(Crosshair& crosshair, uint firstInput) const {
  int right = poll(device, firstInput + X);
  int down = poll(device, firstInput + Y);
  crosshair.move(right, down);
}

uint2 SuperScope::data() {
  if (serialIndex == 0) scanButtons();
  return shift((trigger && !offscreen) << 7 | cursor << 6 | turbo << 5 | pause << 4 | offscreen << 1, 8);
}

void SuperScope::beginFrame() {
  move(crosshair);
  offscreen = crosshair.offscreen();
}

void SuperScope::scanButtons() {
  // Turbo is a switch on the gun. While it is on, a held trigger fires in every report.
  if (newlyPressed(Turbo, turboLock)) {
    turbo = !turbo;
    crosshair.setColor(turbo ? Crosshair::Color::Red : Crosshair::Color::Green);
  }
  // `newlyPressed` has to come first, because it updates the `triggerLock` that the turbo case
  // reads.
  trigger = newlyPressed(Trigger, triggerLock) || (turbo && triggerLock);
  cursor = pressed(Cursor);
  pause = newlyPressed(Pause, pauseLock);
  offscreen = crosshair.offscreen();
}

void SuperScope::serialize(serializer& s) {
  LightGun::serialize(s);
  s(crosshair, trigger, cursor, turbo, pause, offscreen, turboLock, triggerLock, pauseLock);
  if (s.loading()) crosshair.setColor(turbo ? Crosshair::Color::Red : Crosshair::Color::Green);
}

// Call it once per report for each button: it overwrites the lock, so a second call would miss the
// press.
bool SuperScope::newlyPressed(uint input, bool& lock) const {
  bool held = std::exchange(lock, pressed(input));
  return lock && !held;
}

// Without a second gun, player 2 stays at (-1, -1), which is offscreen, so nothing is watched on
// its turns.
Justifier::Justifier(uint port, bool chained)
    : LightGun(port, chained ? ID::Device::Justifiers : ID::Device::Justifier),
      chained(chained),
      player1{{Crosshair::Color::Green, chained ? 112 : 128, 120}},
      player2{{Crosshair::Color::Red, chained ? 144 : -1, chained ? 120 : -1}} {}

uint2 Justifier::data() {
  if (serialIndex == 0) {
    scanButtons(player1, 0);
    if (chained) scanButtons(player2, Inputs);
  }
  constexpr uint Signature = 0x000e55;
  // Player 1's trigger alone makes the low byte 0x80, or 0x88 on the second gun's turn.
  uint buttons = player1.trigger << 7 | player2.trigger << 6 | player1.start << 5 | player2.start << 4;
  return shift(Signature << 8 | buttons | secondActive << 3, 32);
}

void Justifier::latch(bool level) {
  // `relatch` has already stored the new level, so this is the falling edge: one change of turn
  // for each latch pulse.
  if (relatch(level) && !latched) secondActive = !secondActive;
}

void Justifier::serialize(serializer& s) {
  LightGun::serialize(s);
  s(secondActive, player1, player2);
}

const Crosshair* Justifier::watching() const {
  const Crosshair& crosshair = (secondActive ? player2 : player1).crosshair;
  return crosshair.offscreen() ? nullptr : &crosshair;
}

void Justifier::beginFrame() {
  move(player1.crosshair);
  if (chained) move(player2.crosshair, Inputs);
}

void Justifier::scanButtons(Player& player, uint firstInput) const {
  player.trigger = pressed(firstInput + Trigger);
  player.start = pressed(firstInput + Start);
}

}  // namespace SuperFamicom
