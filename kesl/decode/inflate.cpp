/*
 * Decompresses a raw DEFLATE stream. `run` goes from block to block until one is marked as last;
 * coded blocks read symbols through Huffman tables, either fixed or sent in the block, and all
 * output passes through `put`. Matches copy from output already written, so `written` is both the
 * length and the reach of a distance. Faults are thrown as result codes, which `inflate` catches
 * and returns.
 */
#include "kesl/decode/inflate.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace kesl::Decode {

namespace {

constexpr uint LongestCode = 15;
constexpr uint EndOfBlock = 256;
constexpr uint LiteralSymbols = 286;
constexpr uint DistanceSymbols = 30;

// The best that DEFLATE can do is a match of 258 bytes in two bits.
constexpr uint64 BestRatio = 258 * 4;

// A canonical Huffman code, as a table indexed by the next bits of the stream.
struct HuffmanCode {
  struct Entry {
    uint16 symbol = 0;
    uint8 length = 0;  // 0: no code begins with these bits
  };

  explicit HuffmanCode(std::span<const uint8> lengths) {
    // The table needs a slot for each pattern of the longest length, so `lengths` must not be
    // empty. If all are zero, one slot remains that matches nothing.
    uint longest = *std::ranges::max_element(lengths);
    table.resize(1 << longest);
    // Canonical order is by length first and by symbol within a length; `assign` depends on being
    // called that way.
    for (uint length = 1; length <= longest; length++) {
      for (uint symbol = 0; symbol < lengths.size(); symbol++) {
        if (lengths[symbol] == length) assign(symbol, length, longest);
      }
    }
  }

  // Each code takes 2^(longest - length) slots. Lengths 1, 2, 2 take 2 + 1 + 1 of 4, which is
  // complete; a smaller sum leaves gaps, a larger one means that codes collide.
  bool complete() const { return taken == table.size(); }

  // A code with a single symbol, or with none, cannot help having gaps.
  bool acceptable() const { return complete() || symbols <= 1; }

  // The table size is a power of two, so the mask keeps just the bits of the longest code.
  Entry lookUp(uint bits) const { return table[bits & (table.size() - 1)]; }

private:
  // Codes are handed out in ascending order, and the stream sends their highest bit first.
  void assign(uint symbol, uint length, uint longest) {
    // `taken` doubles as the next code, aligned to the longest length. With lengths 1, 2, 2 the
    // second symbol gets binary 10, which reversed is slot 1. The first, one bit long, fills slots
    // 0 and 2, since the bit after it may be either.
    uint reversed = 0;
    for (uint index = 0; index < length; index++) reversed |= bit(taken, longest - 1 - index) << index;
    for (uint index = reversed; index < table.size(); index += 1 << length) {
      table[index] = {uint16(symbol), uint8(length)};
    }
    taken += 1 << (longest - length);
    symbols++;
  }

  std::vector<Entry> table;
  uint taken = 0;
  uint symbols = 0;
};

struct BlockCodes {
  HuffmanCode literals, distances;
};

const BlockCodes& fixedCodes() {
  static const BlockCodes codes = [] {
    // Symbols 286 and 287 are never valid, but the code needs them to be complete; `matchLength`
    // rejects them.
    std::array<uint8, 288> literals;
    for (uint symbol = 0; symbol < literals.size(); symbol++) {
      literals[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    }
    std::array<uint8, DistanceSymbols> distances;
    // Thirty codes of five bits leave two of the 32 slots empty, and meeting one of those throws
    // `BadSymbol`.
    distances.fill(5);
    return BlockCodes{HuffmanCode(literals), HuffmanCode(distances)};
  }();
  return codes;
}

// Decodes one stream, and throws the result code of the first fault that it meets.
struct Inflater : InflateResult {
  Inflater(std::span<const uint8> source, uint8* destination, uint64 capacity)
      : source(source), destination(destination), capacity(capacity) {}

  void run() {
    for (bool last = false; !last;) {
      last = take(1);
      switch (take(2)) {
      case 0: storedBlock(); break;
      case 1: codedBlock(fixedCodes()); break;
      case 2: codedBlock(dynamicCodes()); break;
      default: throw BadBlockType;
      }
    }
  }

  uint64 bytesWritten() const { return written; }
  // A byte that was begun counts as consumed: 9 bits make 2 bytes.
  uint64 bytesConsumed() const { return (bitPosition + 7) / 8; }

private:
  // At least the next 16 bits, with zeros beyond the end of the source.
  uint peek() const {
    auto rest = source.subspan(bitPosition / 8);
    // Three bytes less a shift of at most 7 leave 17 bits, enough for the longest code and for a
    // 16-bit field.
    return readLittle(rest.data(), std::min<uint64>(rest.size(), 3)) >> bitPosition % 8;
  }

  uint take(uint count) {
    // Keeps the zeros that `peek` supplies past the end from being consumed as data.
    if (bitPosition + count > source.size() * 8) throw SourceExhausted;
    uint value = peek() & lowBits(count);
    bitPosition += count;
    return value;
  }

  uint takeSymbol(const HuffmanCode& code) {
    auto [symbol, length] = code.lookUp(peek());
    // For an unknown pattern the longest length is taken, so a stream that ends too early reports
    // `SourceExhausted` rather than `BadSymbol`.
    take(length ? length : LongestCode);
    if (!length) throw BadSymbol;
    return symbol;
  }

  void put(uint8 data) {
    // With a null destination the output is only counted, and the capacity plays no part.
    if (destination) {
      if (written == capacity) throw DestinationFull;
      destination[written] = data;
    }
    written++;
  }

  void storedBlock() {
    // Stored data starts on a byte boundary, so the rest of the current byte is skipped.
    bitPosition = bytesConsumed() * 8;
    uint length = take(16);
    uint complement = take(16);
    // The length is checked against the remaining source before the first byte is copied.
    if ((length ^ complement) != 0xffff || length > source.size() - bytesConsumed()) throw SourceExhausted;
    while (length--) put(take(8));
  }

  void codedBlock(const BlockCodes& codes) {
    for (uint symbol; (symbol = takeSymbol(codes.literals)) != EndOfBlock;) {
      if (symbol < EndOfBlock) {
        put(symbol);
        continue;
      }
      uint length = matchLength(symbol);
      uint distance = 1 + takeRanged(takeSymbol(codes.distances), 2);
      // Bytes are copied one at a time because a match may overlap its own output: distance 1 with
      // length 5 repeats the last byte five times.
      if (distance > written) throw DistanceTooFar;
      while (length--) put(destination ? destination[written - distance] : 0);
    }
  }

  uint matchLength(uint symbol) {
    if (symbol >= LiteralSymbols) throw BadSymbol;
    // The last length symbol has no extra bits and falls outside the pattern of the others.
    if (symbol == LiteralSymbols - 1) return 258;
    return 3 + takeRanged(symbol - (EndOfBlock + 1), 4);
  }

  // Lengths and distances are small floating-point numbers: `group` symbols share each count of extra bits.
  uint takeRanged(uint symbol, uint group) {
    // For lengths, symbol 265 arrives as 8 with groups of 4: one extra bit, (4 + 0) << 1 = 8, so
    // the length is 11 or 12. For distances, symbol 4 in groups of 2 gives 5 or 6.
    if (symbol < group) return symbol;
    uint extraBits = symbol / group - 1;
    return ((group + symbol % group) << extraBits) + take(extraBits);
  }

  BlockCodes dynamicCodes() {
    uint literalCount = 257 + take(5);
    uint distanceCount = 1 + take(5);
    uint codeLengthCount = 4 + take(4);
    if (literalCount > LiteralSymbols || distanceCount > DistanceSymbols) throw TooManyCodes;

    // Both sets of lengths are read as one run, because a repeat may cross from the literals into
    // the distances.
    auto lengths = takeLengths(codeLengthCode(codeLengthCount), literalCount + distanceCount);
    // Without a code for this symbol the block could not end properly.
    if (!lengths[EndOfBlock]) throw NoEndOfBlock;
    BlockCodes codes = {HuffmanCode(std::span(lengths).first(literalCount)),
                        HuffmanCode(std::span(lengths).last(distanceCount))};
    if (!codes.literals.acceptable()) throw BadLiteralCode;
    if (!codes.distances.acceptable()) throw BadDistanceCode;
    return codes;
  }

  HuffmanCode codeLengthCode(uint count) {
    static constexpr uint8 Order[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    uint8 lengths[std::size(Order)] = {};
    // The count is at most 4 + 15 = 19, the size of `Order`; lengths not sent stay zero.
    for (uint8 symbol : std::span(Order).first(count)) lengths[symbol] = take(3);
    HuffmanCode code(lengths);
    if (!code.complete()) throw BadCodeLengthCode;
    return code;
  }

  std::vector<uint8> takeLengths(const HuffmanCode& code, uint count) {
    std::vector<uint8> lengths;
    auto repeat = [&](uint8 length, uint times) {
      // A repeat must not run past the announced count, or the split into two codes would be
      // wrong.
      if (lengths.size() + times > count) throw RepeatOverrun;
      lengths.resize(lengths.size() + times, length);
    };
    while (lengths.size() < count) {
      switch (uint symbol = takeSymbol(code)) {
      case 16:
        if (lengths.empty()) throw NothingToRepeat;
        repeat(lengths.back(), 3 + take(2));
        break;
      case 17: repeat(0, 3 + take(3)); break;
      case 18: repeat(0, 11 + take(7)); break;
      default: repeat(symbol, 1);
      }
    }
    return lengths;
  }

  std::span<const uint8> source;
  uint64 bitPosition = 0;

  uint8* destination;
  uint64 capacity;
  uint64 written = 0;
};

}  // namespace

// Both lengths are in and out: capacity and source size on entry, bytes written and consumed
// afterwards. A positive result leaves them untouched.
int inflate(uint8* destination, uint64* destinationLength, const uint8* source, uint64* sourceLength) {
  Inflater inflater({source, *sourceLength}, destination, *destinationLength);
  int result = InflateResult::Success;
  try {
    inflater.run();
  } catch (InflateResult::Code fault) {
    result = fault;
  }
  if (result <= 0) {
    *destinationLength = inflater.bytesWritten();
    *sourceLength = inflater.bytesConsumed();
  }
  return result;
}

vector<uint8> inflateExactly(std::span<const uint8> source, uint size) {
  // The size comes from a file: one that the stream cannot reach is not even allocated.
  if (size > source.size() * BestRatio) return {};
  vector<uint8> bytes;
  bytes.resizeRight(size);
  uint64 written = size, consumed = source.size();
  int result = inflate(bytes.data(), &written, source.data(), &consumed);
  // A stream that ends short of `size` is refused here, and a longer one has already failed with
  // `DestinationFull`. A size of zero gives the same empty vector as a failure.
  if (result != InflateResult::Success || written != size) return {};
  return bytes;
}

}  // namespace kesl::Decode
