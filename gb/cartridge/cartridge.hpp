// The game: ROM, RAM and clock images behind the bank controller that its manifest names.
// The boot ROM is not on the cartridge, but it hides the cartridge's first bytes, so its switch is here.
#pragma once

#include <memory>

#include "gb/memory/memory.hpp"
#include "kesl/markup.hpp"
#include "kesl/string.hpp"
#include "kesl/vfs.hpp"

namespace GameBoy {

struct Cartridge final : MMIO {
  // A chip ignores the address lines that it does not have, and an absent one reads 0xff.
  struct Memory : GameBoy::Memory {
    uint8 read(uint address) { return size() ? (*this)[wrap(address)] : 0xff; }
    void write(uint address, uint8 byte) {
      if (size()) (*this)[wrap(address)] = byte;
    }

  private:
    uint wrap(uint address) const { return address < size() ? address : address % size(); }
  };

  // A bank controller. It is read at 0000-7fff and a000-bfff only.
  struct Mapper {
    virtual ~Mapper() = default;
    virtual void second() {}
    virtual uint8 read(uint16 address) = 0;
    virtual void write(uint16 address, uint8 data) = 0;
    virtual void power() = 0;
    virtual void serialize(serializer& s) = 0;
    // What a state holds of it beyond its registers; most hold nothing more.
    virtual void serializeAppendix(serializer&) {}

    // A clock's battery keeps its registers, which its file holds in so many bytes; none without a clock.
    virtual uint clockSize() const { return 0; }
    virtual void saveClock(uint8*) const {}
    // Takes the registers back, and counts the seconds that the console spent switched off.
    virtual void loadClock(const uint8*, uint64) {}
  };

  struct MBC0;
  struct MBC1;
  struct MBC1M;
  struct MBC2;
  struct MBC3;
  struct MBC5;
  struct MBC6;
  struct MBC7;
  struct MMM01;
  struct HuC1;
  struct HuC3;
  struct TAMA;

  bool load();
  void save();
  void unload();
  void power();
  void second() { mapper->second(); }
  void serialize(serializer& s);
  void serializeAppendix(serializer& s) { mapper->serializeAppendix(s); }

  uint8 readIO(uint16 address) override;
  void writeIO(uint16 address, uint8 data) override;

  const string& sha256() const { return information.sha256; }
  const string& manifest() const { return information.manifest; }
  const string& title() const { return information.title; }

  // The clock image is the clock file as read; a board whose clock is emulated writes its own file instead.
  Memory rom, ram, rtc;
  bool accelerometer = false;
  bool rumble = false;

private:
  bool loadImage(Memory& image, Markup::Node node);
  void loadClock(Markup::Node node);
  void saveClock(Markup::Node node);
  void saveFile(const string& name, const uint8* data, uint size);

  struct Information {
    uint pathID = 0;
    string sha256;
    string manifest;
    string title;
  } information;

  bool bootROMEnabled = false;
  std::unique_ptr<Mapper> mapper;
};

extern Cartridge cartridge;

// The one way to read a file that a manifest names: never outside the folder of its path id.
shared_pointer<vfs::file> openFile(uint pathID, const string& name, bool required);

}  // namespace GameBoy
