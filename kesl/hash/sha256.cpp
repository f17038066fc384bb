#include "kesl/hash/sha256.hpp"

#include <algorithm>
#include <bit>

namespace kesl::Hash {

namespace {

constexpr bool isPrime(uint number) {
  for (uint divisor = 2; divisor * divisor <= number; divisor++) {
    if (number % divisor == 0) return false;
  }
  return true;
}

// The first 32 bits after the point of a number's square or cube root, found bit by bit.
constexpr uint32 rootFraction(uint number, uint degree) {
  uint128 root = 0;
  for (uint128 step = uint128(1) << 36; step; step >>= 1) {
    uint128 power = 1;
    for (uint factor = 0; factor < degree; factor++) power *= root + step;
    if (power <= uint128(number) << 32 * degree) root += step;
  }
  return uint32(root);
}

// The standard draws its constants from the roots of the first primes.
template <uint Count>
constexpr std::array<uint32, Count> primeRoots(uint degree) {
  std::array<uint32, Count> words = {};
  for (uint number = 2, found = 0; found < Count; number++) {
    if (isPrime(number)) words[found++] = rootFraction(number, degree);
  }
  return words;
}

constexpr uint Rounds = 64;
constexpr auto InitialState = primeRoots<8>(2);
constexpr auto RoundConstants = primeRoots<Rounds>(3);

}  // namespace

void SHA256::reset() {
  block = {};
  state = InitialState;
  length = 0;
}

void SHA256::input(uint8 data) {
  uint32& word = block[length % BlockSize / 4];
  word = word << 8 | data;
  if (++length % BlockSize == 0) compress();
}

void SHA256::input(const uint8* data, uint64 size) {
  while (size--) input(*data++);
}

vector<uint8> SHA256::output() const {
  SHA256 finished = *this;
  finished.input(0x80);
  while (finished.length % BlockSize != BlockSize - 8) finished.input(0);
  for (uint index = 8; index--;) finished.input(byte(length * 8, index));

  vector<uint8> bytes;
  for (uint32 word : finished.state) {
    for (uint index = 4; index--;) bytes.append(byte(word, index));
  }
  return bytes;
}

void SHA256::compress() {
  using std::rotr;

  std::array<uint32, Rounds> schedule;
  std::ranges::copy(block, schedule.begin());
  for (uint t = block.size(); t < Rounds; t++) {
    uint32 early = schedule[t - 15], late = schedule[t - 2];
    uint32 sigma0 = rotr(early, 7) ^ rotr(early, 18) ^ early >> 3;
    uint32 sigma1 = rotr(late, 17) ^ rotr(late, 19) ^ late >> 10;
    schedule[t] = sigma1 + schedule[t - 7] + sigma0 + schedule[t - 16];
  }

  auto working = state;
  for (uint t = 0; t < Rounds; t++) {
    auto [a, b, c, d, e, f, g, h] = working;
    uint32 choice = (e & f) ^ (~e & g);
    uint32 majority = (a & b) ^ (a & c) ^ (b & c);
    uint32 t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + choice + RoundConstants[t] + schedule[t];
    uint32 t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + majority;
    working = {t1 + t2, a, b, c, d + t1, e, f, g};
  }
  for (uint index = 0; index < state.size(); index++) state[index] += working[index];
}

}  // namespace kesl::Hash
