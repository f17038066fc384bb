// The Super Scope and the Justifier. A gun's thread follows the beam and pulses the port's I/O bit as it
// passes the point aimed at; in port 2 that latches the S-PPU's counters, from which the game reads the aim.
// The front end moves the aim once a frame, and a crosshair shows it on the picture.
#pragma once

#include <array>

#include "emulator/video.hpp"
#include "sfc/controller/controller.hpp"

namespace SuperFamicom {

// The point that one gun aims at, in dots and lines.
struct Crosshair {
  enum class Color { Green, Red };

  Crosshair(Color, int x, int y);
  Crosshair(const Crosshair&) = delete;
  ~Crosshair();

  void setColor(Color);
  void move(int right, int down);
  bool offscreen() const;
  uint beamPosition() const;
  void serialize(serializer&);

private:
  shared_pointer<Emulator::Sprite> sprite;
  int x;
  int y;
};

struct LightGun : Controller {
  enum Input : uint { X, Y, Trigger };

  void main() override;
  void serialize(serializer& s) override;

protected:
  LightGun(uint port, uint device);
  bool pressed(uint input) const { return poll(device, input); }
  void move(Crosshair&, uint firstInput = 0) const;

  // The crosshair whose gun can see the beam, if any.
  virtual const Crosshair* watching() const = 0;
  virtual void beginFrame() = 0;

private:
  const uint device;
  uint previous = 0;  // the beam's position at the last step
};

struct SuperScope final : LightGun {
  enum Button : uint { Cursor = Trigger + 1, Turbo, Pause };

  explicit SuperScope(uint port) : LightGun(port, ID::Device::SuperScope) {}
  uint2 data() override;
  void latch(bool level) override { relatch(level); }
  void serialize(serializer& s) override;

private:
  const Crosshair* watching() const override { return offscreen ? nullptr : &crosshair; }
  void beginFrame() override;
  void scanButtons();
  bool newlyPressed(uint input, bool& lock) const;

  Crosshair crosshair{Crosshair::Color::Green, 128, 120};
  bool trigger = false;
  bool cursor = false;
  bool turbo = false;
  bool pause = false;
  bool offscreen = false;

  // The button was held at the previous report.
  bool turboLock = false;
  bool triggerLock = false;
  bool pauseLock = false;
};

// A second gun can be chained to the first. They take turns, report by report, to watch the beam.
struct Justifier final : LightGun {
  enum Button : uint { Start = Trigger + 1, Inputs };

  Justifier(uint port, bool chained);
  uint2 data() override;
  void latch(bool level) override;
  void serialize(serializer& s) override;

private:
  struct Player {
    void serialize(serializer& s) { s(crosshair, trigger, start); }

    Crosshair crosshair;
    bool trigger = false;
    bool start = false;
  };

  const Crosshair* watching() const override;
  void beginFrame() override;
  void scanButtons(Player&, uint firstInput) const;

  const bool chained;
  bool secondActive = false;
  Player player1;
  Player player2;
};

}  // namespace SuperFamicom
