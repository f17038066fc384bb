// The joypad lines, P15 and P14. Besides choosing which buttons to read, a game uses them to step through the
// players and to send packets: a pulse with both low, 128 bits from the lowest up (P15 low for a 1, P14 low
// for a 0, both high after each), and a 0 as the stop bit.
#include <algorithm>

#include "gb/cpu/cpu.hpp"
#include "sfc/coprocessor/icd2/icd2.hpp"

namespace SuperFamicom {

namespace {

// The one command that the chip acts on itself. The low three bits of a packet's first byte are a length.
constexpr uint MultiplayerRequest = 0x11;

}  // namespace

int16 ICD2::inputPoll(uint, uint, uint id) {
  // By input: Up, Down, Left, Right, B, A, Select, Start.
  static constexpr uint8 Bits[] = {2, 3, 1, 0, 5, 4, 6, 7};
  uint player = joypads.player & joypads.playerMask;
  GameBoy::cpu.status.mltReq = player;
  return id < std::size(Bits) && !bit(joypads.state[player], Bits[id]);
}

void ICD2::joypWrite(bool p15, bool p14) {
  advancePlayer(p15, p14);

  if (!p15 && !p14) {
    receiver.index = receiver.bitCount = 0;
    receiver.pulseLock = receiver.complete = false;
    receiver.strobeLock = true;
    return;
  }
  if (receiver.pulseLock) return;
  if (p15 && p14) {
    receiver.strobeLock = false;
    return;
  }

  // Two bits without a strobe between them spoil the packet.
  if (std::exchange(receiver.strobeLock, true)) {
    receiver.index = receiver.bitCount = 0;
    receiver.complete = false;
    receiver.pulseLock = true;
  }
  if (!receiver.complete) return receiveBit(!p15);
  if (!p14) acceptPacket();
}

// The next player's turn comes when both halves of the joypad have been read and neither is selected.
void ICD2::advancePlayer(bool p15, bool p14) {
  if (p15 && p14 && !joypads.p15Lock && !joypads.p14Lock) {
    joypads.p15Lock = joypads.p14Lock = true;
    joypads.player = (joypads.player + 1) % 4;
  }
  if (!p15 && p14) joypads.p15Lock = false;
  if (p15 && !p14) joypads.p14Lock = false;
}

void ICD2::receiveBit(bool level) {
  receiver.shift = level << 7 | receiver.shift >> 1;
  if (++receiver.bitCount < 8) return;
  receiver.bitCount = 0;
  receiver.buffer[receiver.index++ % receiver.buffer.size()] = receiver.shift;
  if (receiver.index >= receiver.buffer.size()) receiver.complete = true;
}

void ICD2::acceptPacket() {
  if (receiver.buffer[0] >> 3 == MultiplayerRequest) {
    uint mask = receiver.buffer[1] & 3;
    joypads.playerMask = mask == 2 ? 3 : mask;
    joypads.player = 0;
  }
  if (packets.count < QueueSize) packets.queue[packets.count++] = receiver.buffer;
  receiver.complete = false;
  receiver.pulseLock = true;
}

bool ICD2::takePacket() {
  if (!packets.count) return false;
  packets.output = packets.queue[0];
  std::copy(packets.queue + 1, packets.queue + packets.count--, packets.queue);
  return true;
}

}  // namespace SuperFamicom
