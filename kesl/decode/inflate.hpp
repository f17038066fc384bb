// The decoder of raw DEFLATE data (RFC 1951), in one pass from one buffer to another.
#pragma once

#include <span>

#include "kesl/primitives.hpp"
#include "kesl/vector.hpp"

namespace kesl::Decode {

// What `inflate` returns. Positive: a buffer ran out. Negative: the stream is malformed.
struct InflateResult {
  enum Code : int {
    Success = 0,
    DestinationFull = 1,
    SourceExhausted = 2,  // also a stored block whose length fails its check
    BadBlockType = -1,
    TooManyCodes = -3,
    BadCodeLengthCode = -4,
    NothingToRepeat = -5,
    RepeatOverrun = -6,
    BadLiteralCode = -7,
    BadDistanceCode = -8,
    NoEndOfBlock = -9,
    BadSymbol = -10,
    DistanceTooFar = -11,
  };
};

// The lengths come in as the sizes of the buffers and, unless one of them ran out, go out as the bytes
// written and consumed. With a null destination the output is only measured.
int inflate(uint8* destination, uint64* destinationLength, const uint8* source, uint64* sourceLength);

// The contents of a stream that must inflate to exactly `size` bytes; nothing when it does not.
vector<uint8> inflateExactly(std::span<const uint8> source, uint size);

}  // namespace kesl::Decode
