// A plug-in for the link device's tests: it greets the console, then obeys it one byte at a time.
#include "sfc/expansion/74qx/plug-in.hpp"

using kesl::function;

namespace {

struct {
  function<bool()> quit;
  function<void(uint32_t)> usleep;
  function<bool()> readable;
  function<bool()> writable;
  function<uint8_t()> read;
  function<void(uint8_t)> write;
} console;

}  // namespace

void qx_init(function<bool()> quit, function<void(uint32_t)> usleep, function<bool()> readable,
             function<bool()> writable, function<uint8_t()> read, function<void(uint8_t)> write) {
  console = {std::move(quit),     std::move(usleep), std::move(readable),
             std::move(writable), std::move(read),   std::move(write)};
  console.write('!');
}

void qx_main(kesl::string_vector arguments) {
  if (arguments) return;
  while (!console.quit()) {
    if (!console.readable()) continue;
    uint8_t command = console.read();
    switch (command) {
    case 'f':  // fill the queue
      while (console.writable()) console.write(console.read());
      break;
    case 's': console.usleep(2'100'000); break;    // longer than a clock holds
    case 'w': console.usleep(429'496'730); break;  // ten times this is 4 in 32 bits
    case 'q': return;
    }
    console.write(command + 1);
  }
}
