// All that a plug-in of the 74qx link device needs.
//
// A plug-in is a shared library named "74qx.so" in the system folder, "Super Famicom.sys/". It is loaded
// afresh at every power-on, and exchanges bytes with the console's program through two queues of 1024 bytes.
// Its arguments are kesl objects, so it is built against the same kesl as the core.
//
// It runs on the device's cooperative thread, with 512 KiB of stack, and the console runs only while the
// plug-in is inside one of the six callbacks. Call them only from within the two entry points. When the
// device is removed, the callback under way never returns and the stack is not unwound.
#pragma once

#include <cstdint>

#include "kesl/function.hpp"
#include "kesl/string.hpp"

// The entry points, called in this order. Either may be left out, and neither need return.
// Each callback takes 100 ns of emulated time, except that `usleep` takes as long as it is told to.
extern "C" {

[[gnu::visibility("default")]] void qx_init(
    kesl::function<bool()> quit,            // whether the plug-in should end: always false
    kesl::function<void(uint32_t)> usleep,  // in microseconds
    kesl::function<bool()> readable,        // a byte from the console is waiting
    kesl::function<bool()> writable,        // there is room for a byte to the console
    kesl::function<uint8_t()> read,         // 0 if there is none
    kesl::function<void(uint8_t)> write);   // dropped if there is no room

[[gnu::visibility("default")]] void qx_main(kesl::string_vector arguments);  // the list is empty
}
