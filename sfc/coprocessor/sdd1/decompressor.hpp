// The S-DD1's decompressor, a chain of six stages that each draw on the one before:
//
//   input (IM) -> Golomb decoder (GCD) -> eight bit generators (BG) -> probability estimator (PEM)
//              -> context model (CM) -> output (OL)
//
// The stream codes runs of the more probable symbol (MPS), which a less probable one (LPS) may end. The
// better a context has predicted its bits so far, the longer the runs of the generator that it draws from.
#pragma once

#include <array>

#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct SDD1Decompressor {
  void init(uint24 address);
  uint8 read() { return ol.decompress(*this); }
  // A transfer can end before its count, and the next one then goes on with the same stream.
  void serialize(serializer&);

private:
  using Chain = SDD1Decompressor;

  // The first four bits of a stream.
  enum PlaneMode : uint8 { TwoPlanes = 0x00, EightPlanes = 0x40, FourPlanes = 0x80, Mode7 = 0xc0 };
  static constexpr uint8 PlaneModeBits = 0xc0;
  static constexpr uint8 ContextModeBits = 0x30;
  static constexpr uint HeaderLength = 4;

  struct IM {
    // A 0 alone, or a 1 and `length` more bits; from bit 7 down.
    uint8 getCodeWord(uint length);

    uint32 address = 0;
    uint bitPosition = 0;
  };

  struct GCD {
    static void getRunCount(IM&, uint code, uint8& runLength, bool& lpsPending);
  };

  struct BG {
    // 1 for an LPS. Generator `code` makes runs of up to 2^code symbols.
    bool getBit(IM&, uint code, bool& runEnded);

    uint8 runLength = 0;
    bool lpsPending = false;
  };

  struct PEM {
    bool getBit(Chain&, uint context);

    struct Context {
      uint8 state = 0;
      bool mps = false;
    };
    std::array<Context, 32> contexts{};
  };

  struct CM {
    void init(uint8 header);
    bool getBit(Chain&);
    void nextPlane();
    uint context() const;

    PlaneMode planeMode = TwoPlanes;
    uint8 contextMode = 0;
    uint8 bitCounter = 0;
    uint3 plane;
    std::array<uint16, 8> planeHistory{};
  };

  struct OL {
    uint8 decompress(Chain&);

    uint8 high = 0;  // the second byte of a pair of planes
    bool highPending = false;
  };

  IM im;
  std::array<BG, 8> bg{};
  PEM pem;
  CM cm;
  OL ol;
};

}  // namespace SuperFamicom
