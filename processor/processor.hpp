// Instruction sets that know nothing of the chips that own them: each reaches memory and time only through
// the hooks that its owner implements.
#pragma once

#include "kesl/primitives.hpp"
#include "kesl/serializer.hpp"

namespace Processor {
using namespace kesl;
}
