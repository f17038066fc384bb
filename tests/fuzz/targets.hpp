// The attacks that need a whole console. A frame under the sanitizers takes too long for coverage to guide
// them, so each case is generated from its number alone. A case throws when a promise is broken; the
// sanitizers and the watchdog end the process.
#pragma once

#include <stdexcept>
#include <string>

#include "kesl/primitives.hpp"

namespace Tests::Fuzz {

// Images, game folders, firmware and saves, through the library and on a real disk.
void attackLoading(kesl::uint64 number);

// These two drive the console itself, which can also be given slot media, light guns and the Satellaview.
void attackWithPrograms(kesl::uint64 number);
void attackWithStates(kesl::uint64 number);

struct Target {
  const char* name;
  void (*attack)(kesl::uint64 number);
};

inline constexpr Target Targets[] = {
    {"loading", attackLoading}, {"programs", attackWithPrograms}, {"states", attackWithStates}};

inline void require(bool promise, const std::string& otherwise) {
  if (!promise) throw std::runtime_error(otherwise);
}

// Aborts the process if it uses too much processor time while this exists. A busy machine cannot set it off.
struct Watchdog {
  explicit Watchdog(unsigned seconds = 120);
  ~Watchdog();
};

}  // namespace Tests::Fuzz
