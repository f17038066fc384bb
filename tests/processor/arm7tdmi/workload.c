// Compiled three times: for the host, as ARM and as Thumb. All three must give the same results.
#include "tests/processor/arm7tdmi/workload.h"

// An xorshift step that changes the state in place. Zero would map to itself for ever, so the seed
// must not be zero.
static uint32_t next(uint32_t* state) {
  *state ^= *state << 13;
  *state ^= *state >> 17;
  *state ^= *state << 5;
  return *state;
}

// A bitwise CRC-32 over the low bytes of 64 draws, without the usual final complement.
static uint32_t checksum(uint32_t* state) {
  uint32_t crc = ~0u;
  for (int index = 0; index < 64; index++) {
    crc ^= (uint8_t)next(state);
    for (int bit = 0; bit < 8; bit++) crc = crc >> 1 ^ (crc & 1 ? 0xedb88320 : 0);
  }
  return crc;
}

// The last value is the pivot. It is never greater than itself, so it is moved last, to smaller -
// 1, its final place, and neither call includes it. {3, 1, 2} becomes {1, 3, 2}, then {1, 2, 3}.
// Thus smaller is at least 1 and both parts shrink.
static void quicksort(int16_t* values, int count) {
  if (count < 2) return;
  int smaller = 0;
  for (int index = 0; index < count; index++) {
    int16_t value = values[index];
    if (value > values[count - 1]) continue;
    values[index] = values[smaller];
    values[smaller++] = value;
  }
  quicksort(values, smaller - 1);
  quicksort(values + smaller, count - smaller);
}

static uint32_t narrowSigned(uint32_t* state) {
  int16_t halves[100];
  int8_t bytes[100];
  for (int index = 0; index < 100; index++) {
    halves[index] = (int16_t)next(state);
    bytes[index] = (int8_t)next(state);
  }
  quicksort(halves, 100);
  uint32_t sum = 0;
  // The product fits an int, and the sum is unsigned so that it may wrap.
  for (int index = 0; index < 100; index++) sum = sum * 31 + (uint32_t)(halves[index] * bytes[99 - index]);
  return sum;
}

static uint32_t wideArithmetic(uint32_t* state) {
  uint64_t sum = 0;
  for (int round = 0; round < 50; round++) {
    // The declarators are evaluated in order, so a is the earlier draw under any compiler.
    uint32_t a = next(state), b = next(state);
    sum += (uint64_t)a * b;
    sum -= (uint64_t)((int64_t)(int32_t)a * (int32_t)b);
    sum = (int64_t)sum < (int32_t)a ? -sum : sum * 0x9e3779b97f4a7c15 + b;
  }
  return (uint32_t)(sum >> 32 ^ sum);
}

static uint32_t mixedOperations(uint32_t* state) {
  uint32_t value = 1;
  for (int round = 0; round < 300; round++) {
    // The top five bits give a shift of 0 to 31, which is always defined for 32 bits; the low
    // three choose the operation.
    uint32_t operand = next(state), places = operand >> 27;
    switch (operand & 7) {
    case 0: value += value << places; break;
    case 1: value ^= value >> places; break;
    case 2: value -= (uint32_t)((int32_t)value >> places); break;
    // Masking the negated count turns a rotation by 0 into a left shift by 0; a shift by 32 would
    // be undefined.
    case 3: value = value >> places | value << (-places & 31); break;
    case 4: value = (int32_t)value < (int32_t)operand ? ~value : value + 3; break;
    case 5: value = value > operand ? value - operand : operand - value; break;
    case 6: value += (uint16_t)operand & ~value; break;
    // An odd factor has an inverse modulo 2^32, so it cannot turn a nonzero value into zero.
    default: value = value * (operand | 1); break;
    }
  }
  return value;
}

// The calls share one running state, so their order is part of the result.
void workload(uint32_t seed, uint32_t results[WorkloadResults]) {
  results[0] = checksum(&seed);
  results[1] = narrowSigned(&seed);
  results[2] = wideArithmetic(&seed);
  results[3] = mixedOperations(&seed);
}
