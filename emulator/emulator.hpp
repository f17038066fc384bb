// The framework that every emulated machine stands on, and the texts by which the program names itself.
#pragma once

#include "kesl/primitives.hpp"
#include "kesl/serializer.hpp"

namespace Emulator {
using namespace kesl;

inline constexpr char Name[] = "tovik";
inline constexpr char Version[] = "106";
inline constexpr char Author[] = "the tovik developers";
inline constexpr char License[] = "ISC";
inline constexpr char Website[] = "";

// Written into every save state; a state that carries another text is refused.
inline constexpr char SerializerVersion[] = "104";

}  // namespace Emulator
