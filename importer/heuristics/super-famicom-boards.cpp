// The boards as manifest text. Every line begins with its line feed; braces mark what is filled in.
#include "importer/heuristics/super-famicom.hpp"

namespace Importer {

namespace {

// A board in up to three pieces, which memoryText joins in this order. withRAM is left out when
// ramSize is 0, but a board that has {ram} in its first piece keeps that line even then, with a
// size of zero.
struct BoardText {
  const char* always;
  const char* withRAM = "";
  const char* after = "";
};

// The mask takes address bit 15 out and closes the gap, so that the upper halves of the banks join
// up: 00:8000 leads to 0 in the ROM and 01:8000 to 0x8000.
constexpr BoardText LoROMText = {R"(
  rom name=program.rom size={rom}
    map address=00-7d,80-ff:8000-ffff mask=0x8000
    map address=40-6f,c0-ef:0000-7fff mask=0x8000)",
                                 R"(
  ram name=save.ram size={ram}
    map address=70-7d,f0-ff:{ram map})"};

// The ROM needs no mask, as bus addresses run straight through it. The RAM shows 8 KiB in each
// bank, and its mask drops bits 13 to 15 so that 11:6000 carries on from 10:7fff.
constexpr BoardText HiROMText = {R"(
  rom name=program.rom size={rom}
    map address=00-3f,80-bf:8000-ffff
    map address=40-7f,c0-ff:0000-ffff)",
                                 R"(
  ram name=save.ram size={ram}
    map address=10-3f,90-bf:6000-7fff mask=0xe000)"};

// Without bit 15, 80:8000 becomes 0x400000, the same place that 40:0000 reaches directly.
constexpr BoardText ExLoROMText = {R"(
  rom name=program.rom size={rom}
    map address=00-3f,80-bf:8000-ffff mask=0x8000
    map address=40-7d:0000-ffff)",
                                   R"(
  ram name=save.ram size={ram}
    map address=20-3f,a0-bf:6000-7fff mask=0xe000
    map address=70-7d:0000-7fff mask=0x8000)"};

// The base moves banks 00-7d past the first 4 MiB, so 00:ffc0 shows 0x40ffc0, where findHeader
// looks for this board's header. In banks 80-ff the mask drops the top two address bits, and
// c0:0000 leads to 0.
constexpr BoardText ExHiROMText = {R"(
  rom name=program.rom size={rom}
    map address=00-3f:8000-ffff base=0x400000
    map address=40-7d:0000-ffff base=0x400000
    map address=80-bf:8000-ffff mask=0xc00000
    map address=c0-ff:0000-ffff mask=0xc00000)",
                                   R"(
  ram name=save.ram size={ram}
    map address=20-3f,a0-bf:6000-7fff mask=0xe000
    map address=70-7d:{ram map})"};

// The four ranges show the first, second, third and second MiB. Masks lead there, where a base would not
// mirror into a smaller ROM.
constexpr BoardText LoROMBSXSlotText = {R"(
  rom name=program.rom size={rom}
    map address=00-1f:8000-ffff mask=0x8000
    map address=20-3f:8000-ffff mask=0x8000
    map address=80-9f:8000-ffff mask=0x408000
    map address=a0-bf:8000-ffff mask=0x808000
  ram name=save.ram size={ram}
    map address=70-7d,f0-ff:0000-7fff mask=0x8000
  bsmemory
    map address=c0-ef:0000-ffff)"};

constexpr BoardText HiROMBSXSlotText = {R"(
  rom name=program.rom size={rom}
    map address=00-1f,80-9f:8000-ffff
    map address=40-5f,c0-df:0000-ffff
  ram name=save.ram size={ram}
    map address=20-3f,a0-bf:6000-7fff mask=0xe000
  bsmemory
    map address=20-3f,a0-bf:8000-ffff
    map address=60-7f,e0-ff:0000-ffff)"};

// The program ROM has no map of its own: the mcu maps of the mcc lead to the memories listed
// inside it.
constexpr BoardText BSXBaseText = {R"(
  ram name=save.ram size={ram}
    map address=10-1f:5000-5fff mask=0xf000
  mcc
    map address=00-0f:5000
    map=mcu address=00-3f,80-bf:8000-ffff mask=0x408000
    map=mcu address=40-7d,c0-ff:0000-ffff
    rom name=program.rom size={rom}
    ram name=download.ram size=0x80000
      map address=00-3f,80-bf:6000-7fff mask=0xe000
    bsmemory)"};

constexpr BoardText SufamiTurboBaseText = {R"(
  rom name=program.rom size={rom}
    map address=00-1f,80-9f:8000-ffff mask=0x8000
  sufamiturbo
    rom
      map address=20-3f,a0-bf:8000-ffff mask=0x8000
    ram
      map address=60-6f,e0-ef:0000-ffff
  sufamiturbo
    rom
      map address=40-5f,c0-df:0000-7fff mask=0x8000
      map address=40-5f,c0-df:8000-ffff mask=0x8000
    ram
      map address=70-7d,f0-ff:0000-ffff)"};

// {revision} stands here twice, so its replacement has to reach both lines.
constexpr BoardText SuperGameBoyText = {R"(
  rom name=program.rom size={rom}
    map address=00-7d,80-ff:8000-ffff mask=0x8000
    map address=40-7d,c0-ff:0000-7fff mask=0x8000
  icd2 revision={revision}
    map address=00-3f,80-bf:6000-67ff,7000-7fff
    rom name=sgb{revision}.boot.rom size=0x100)"};

constexpr BoardText SuperFXText = {R"(
  superfx
    map address=00-3f,80-bf:3000-34ff
    rom name=program.rom size={rom}
      map address=00-3f,80-bf:8000-ffff mask=0x8000
      map address=40-5f,c0-df:0000-ffff)",
                                   R"(
    ram name=save.ram size={ram}
      map address=00-3f,80-bf:6000-7fff size=0x2000
      map address=70-71,f0-f1:0000-ffff)"};

constexpr BoardText SA1Text = {R"(
  sa1
    map address=00-3f,80-bf:2200-23ff
    rom name=program.rom size={rom}
      map address=00-3f,80-bf:8000-ffff mask=0x408000
      map address=c0-ff:0000-ffff)",
                               R"(
    bwram name=save.ram size={ram}
      map address=00-3f,80-bf:6000-7fff size=0x2000
      map address=40-4f:0000-ffff)",
                               R"(
    iram id=internal size=0x800 volatile
      map address=00-3f,80-bf:3000-37ff size=0x800)"};

// The RAM size is a literal 0, so the header's RAM code has no effect on this board. The 0xc00
// bytes of data ROM are what findFirmware looks for behind the program.
constexpr BoardText Cx4Text = {R"(
  hitachidsp model=HG51B169 frequency=20000000
    map address=00-3f,80-bf:6c00-6fff,7c00-7fff
    rom name=program.rom size={rom}
      map address=00-3f,80-bf:8000-ffff mask=0x8000
    ram name=save.ram size=0
      map address=70-77:0000-7fff mask=0x8000
    drom name=cx4.data.rom size=0xc00
    dram name=cx4.data.ram size=0xc00 volatile
      map address=00-3f,80-bf:6000-6bff,7000-7bff mask=0xf000)"};

constexpr BoardText SPC7110Text = {R"(
  spc7110
    map address=00-3f,80-bf:4800-483f
    map address=50,58:0000-ffff
    map=mcu address=00-3f,80-bf:8000-ffff mask=0x800000
    map=mcu address=c0-ff:0000-ffff mask=0xc00000
    prom name=program.rom size=0x100000
    drom name=data.rom size={data}
    ram name=save.ram size={ram}
      map address=00-3f,80-bf:6000-7fff mask=0xe000)"};

constexpr BoardText SDD1Text = {R"(
  sdd1
    map address=00-3f,80-bf:4800-480f
    rom name=program.rom size={rom}
      map address=00-3f,80-bf:8000-ffff
      map address=c0-ff:0000-ffff)",
                                R"(
    ram name=save.ram size={ram}
      map address=00-3f,80-bf:6000-7fff mask=0xe000
      map address=70-73:0000-ffff mask=0x8000)"};

// Sizes can be fixed since specialBoard accepts one ROM size alone: 0x40000 + 3 * 0x80000 =
// 0x1c0000.
constexpr BoardText EventCC92Text = {R"(
  event=CC92 timer=360
    map address=c0,e0:0000
    map=mcu address=00-1f,80-9f:8000-ffff
    rom name=program.rom size=0x40000
    rom name=slot-1.rom size=0x80000
    rom name=slot-2.rom size=0x80000
    rom name=slot-3.rom size=0x80000
    ram name=save.ram size=0x2000 volatile
      map address=70-7d,f0-ff:0000-7fff mask=0x8000)"};

// Here the ROMs add up to 0x40000 + 2 * 0x80000 + 0x100000 = 0x240000, again the size that
// specialBoard asks for.
constexpr BoardText EventPF94Text = {R"(
  event=PF94 timer=360
    map address=10,20:6000
    map=mcu address=00-3f,80-bf:8000-ffff
    map=mcu address=c0-ff:0000-ffff
    rom name=program.rom size=0x40000
    rom name=slot-1.rom size=0x80000
    rom name=slot-2.rom size=0x80000
    rom name=slot-3.rom size=0x100000
    ram name=save.ram size=0x2000 volatile
      map address=30-3f,b0-bf:6000-7fff mask=0xe000)"};

constexpr const char* SharpRTCText = R"(
  sharprtc
    map address=00-3f,80-bf:2800-2801
    ram name=rtc.ram size=0x10)";

constexpr const char* EpsonRTCText = R"(
  epsonrtc
    map address=00-3f,80-bf:4840-4842
    ram name=rtc.ram size=0x10)";

constexpr const char* OBC1Text = R"(
  obc1
    map address=00-3f,80-bf:6000-7fff mask=0xe000
    ram name=save.ram size=0x2000)";

// The ARM's work RAM has no battery, and must not be written over the board's own RAM of the same name.
constexpr const char* ST018Text = R"(
  armdsp frequency=21477272
    map address=00-3f,80-bf:3800-38ff
    prom name=st018.program.rom size=0x20000
    drom name=st018.data.rom size=0x8000
    ram name=save.ram size=0x4000 volatile)";

constexpr const char* MSU1Text = R"(
  msu1
    map address=00-3f,80-bf:2000-2007
    rom name=msu1.rom)";

// Program and data ROM make 0x1800 + 0x800 = 0x2000 bytes, the amount findFirmware expects behind
// the ROM.
constexpr const char* UPD7725Text = R"(
  necdsp model=uPD7725 frequency=8000000
    map address={ports}
    prom name={firmware}.program.rom size=0x1800
    drom name={firmware}.data.rom size=0x800
    dram name={firmware}.data.ram size=0x200 volatile)";

// The two ROMs make 0xd000 bytes, as in findFirmware. Unlike the uPD7725's, the data RAM is named
// save.ram and is not volatile.
constexpr const char* UPD96050Text = R"(
  necdsp model=uPD96050 frequency={frequency}
    map address=60-67,e0-e7:0000-3fff
    prom name={firmware}.program.rom size=0xc000
    drom name={firmware}.data.rom size=0x1000
    dram name=save.ram size=0x1000
      map address=68-6f,e8-ef:0000-7fff mask=0x8000)";

// The lowest address bit that the mask leaves chooses between the DSP's data and status registers.
constexpr const char* SmallLoROMPorts = "20-3f,a0-bf:8000-ffff mask=0x3fff";
// Bit 14 decides, so 60:0000 and 60:4000 reach different registers. These banks serve ROMs over 1
// MiB, which need 20-3f for themselves: 20:8000 is 0x100000 in the ROM.
constexpr const char* LargeLoROMPorts = "60-6f,e0-ef:0000-7fff mask=0x3fff";
// Bit 12 is the lowest one left, so the registers change over at 7000.
constexpr const char* HiROMPorts = "00-1f,80-9f:6000-7fff mask=0xfff";

string uPD7725(const char* firmware, const char* ports) {
  return string(UPD7725Text).replace("{firmware}", firmware).replace("{ports}", ports);
}

string uPD96050(const char* firmware, const char* frequency) {
  return string(UPD96050Text).replace("{firmware}", firmware).replace("{frequency}", frequency);
}

}  // namespace

// The delegated constructor has read the header into the fields before this body runs. It writes
// no manifest, and withoutCopierHeader also uses it to try out an image.
SuperFamicomCartridge::SuperFamicomCartridge(Image image, bool hasMSU1)
    : SuperFamicomCartridge(withoutCopierHeader(image)) {
  // Relies on the order of the enum: a new board that is to get a manifest must be declared before
  // Unrecognized.
  if (boardType >= BoardType::Unrecognized) return;

  manifest.append("board region=", region == Region::PAL ? "pal" : "ntsc");
  manifest.append(memoryText(), chipText(), hasMSU1 && !isEvent() ? MSU1Text : "", "\n");
  // Filled in after joining, so one replacement serves whichever board text was chosen. romSize
  // leaves out appended firmware.
  manifest.replace("{rom}", {"0x", hex(romSize)});
  // The closing brace keeps this from touching {ram map}.
  manifest.replace("{ram}", {"0x", hex(ramSize)});
  manifest.replace("{ram map}", saveRAMMap());
}

string SuperFamicomCartridge::memoryText() const {
  auto text = [this](const BoardText& board) {
    return string(board.always, ramSize ? board.withRAM : "", board.after);
  };

  // These chips stand between the bus and the memories, whatever the header says of the map.
  if (hasCx4) return text(Cx4Text);
  if (hasSDD1) return text(SDD1Text);
  // ordinaryBoard refuses an SPC7110 with less than 0x100000 bytes of ROM, which keeps this
  // subtraction from wrapping. A ROM of 0x500000 leaves 0x400000 for the data.
  if (hasSPC7110) return text(SPC7110Text).replace("{data}", {"0x", hex(romSize - SPC7110ProgramSize)});

  // SuperFX and SA-1 need no test above, because ordinaryBoard gives them board types of their
  // own.
  switch (boardType) {
  case BoardType::BSXBase: return text(BSXBaseText);
  case BoardType::SufamiTurboBase: return text(SufamiTurboBaseText);
  case BoardType::SuperGameBoy1: return text(SuperGameBoyText).replace("{revision}", "1");
  case BoardType::SuperGameBoy2: return text(SuperGameBoyText).replace("{revision}", "2");
  case BoardType::LoROM: return text(LoROMText);
  case BoardType::HiROM: return text(HiROMText);
  case BoardType::ExLoROM: return text(ExLoROMText);
  case BoardType::ExHiROM: return text(ExHiROMText);
  case BoardType::SuperFXROM: return text(SuperFXText);
  case BoardType::SA1ROM: return text(SA1Text);
  case BoardType::LoROMBSXSlot: return text(LoROMBSXSlotText);
  case BoardType::HiROMBSXSlot: return text(HiROMBSXSlotText);
  // The DSP1 is added here because readChips is not run for special boards, so chipText finds no
  // chip to add.
  case BoardType::EventCC92: return {text(EventCC92Text), uPD7725("dsp1", SmallLoROMPorts)};
  case BoardType::EventPF94:
    return {text(EventPF94Text), uPD7725("dsp1", "00-0f,80-8f:6000-7fff mask=0xfff")};
  // The constructor has already turned away the types that would end up here.
  default: return {};
  }
}

// A header can announce only one of these.
string SuperFamicomCartridge::chipText() const {
  if (hasSharpRTC) return SharpRTCText;
  if (hasEpsonRTC) return EpsonRTCText;
  if (hasOBC1) return OBC1Text;
  // dsp1MapType stays None unless hasDSP1 is set, so it also serves as the test for the chip.
  if (dsp1MapType == DSP1MapType::SmallLoROM) return uPD7725("dsp1b", SmallLoROMPorts);
  if (dsp1MapType == DSP1MapType::LargeLoROM) return uPD7725("dsp1b", LargeLoROMPorts);
  if (dsp1MapType == DSP1MapType::HiROM) return uPD7725("dsp1b", HiROMPorts);
  if (hasDSP2) return uPD7725("dsp2", SmallLoROMPorts);
  if (hasDSP3) return uPD7725("dsp3", SmallLoROMPorts);
  if (hasDSP4) return uPD7725("dsp4", "30-3f,b0-bf:8000-ffff mask=0x3fff");
  if (hasST010) return uPD96050("st010", "11000000");
  if (hasST011) return uPD96050("st011", "15000000");
  if (hasST018) return ST018Text;
  // Also the result for chips that memoryText has already written, such as the SuperFX.
  return {};
}

// In banks 70-7d, a large ROM keeps the upper halves for itself, and a large RAM runs on from each lower half
// into the next.
string SuperFamicomCartridge::saveRAMMap() const {
  // With 0x20000 bytes of RAM, banks 70 to 73 show 0x8000 each.
  if (ramSize > 0x8000) return "0000-7fff mask=0x8000";
  // The sum is the image's length without a copier header. Exactly 0x200000 still gets whole
  // banks.
  return romSize + firmwareAppended > 0x200000 ? "0000-7fff" : "0000-ffff";
}

}  // namespace Importer
