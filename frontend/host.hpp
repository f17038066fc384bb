// The host application as the core sees it: its callbacks, its log and its folders.
// A host may leave out any callback and refuse any command.
#pragma once

#include "frontend/abi.hpp"
#include "kesl/string.hpp"

namespace Libretro {

using namespace kesl;

extern EnvironmentCallback environ_cb;
extern VideoCallback video_cb;
extern AudioCallback audio_cb;
extern InputPollCallback input_poll;
extern InputStateCallback input_state;
extern LogCallback libretro_print;

// Sends a command; false when the host refuses it.
bool ask(unsigned command, const void* data);

// The answer to GetSystemFolder or GetSaveFolder, followed by a slash; empty when there is none.
string hostFolder(unsigned command);

// The firmware search: the path of a file or folder in the host's system folder if it is there, else in the
// user's configuration folder if it is there, else in the user's data folder, where it may not be either.
// Only firmware is looked for so: a file of the game's own is never taken from a folder that all games share.
string locate_libretro(const string& name);

inline const char* printfArgument(const string& text) { return text.data(); }
inline const char* printfArgument(const char* text) { return text; }
inline uint printfArgument(uint number) { return number; }
inline double printfArgument(double number) { return number; }

void inform(const char* format, const auto&... arguments) {
  if (libretro_print) libretro_print(Level::Information, format, printfArgument(arguments)...);
}

// Logs a failure, and answers false for the caller to pass on.
bool fail(const char* format, const auto&... arguments) {
  if (libretro_print) libretro_print(Level::Error, format, printfArgument(arguments)...);
  return false;
}

}  // namespace Libretro
