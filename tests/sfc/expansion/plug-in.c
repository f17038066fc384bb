/* A plug-in for the link device's tests: it greets the console, then obeys it one byte at a time. */
#include "sfc/expansion/74qx/plug-in.h"

static struct {
  qx_quit* quit;
  qx_usleep* usleep;
  qx_readable* readable;
  qx_writable* writable;
  qx_read* read;
  qx_write* write;
} console;

void qx_init(qx_quit* quit, qx_usleep* usleep, qx_readable* readable, qx_writable* writable, qx_read* read,
             qx_write* write) {
  console.quit = quit;
  console.usleep = usleep;
  console.readable = readable;
  console.writable = writable;
  console.read = read;
  console.write = write;
  write('!');
}

void qx_main(int argc, char** argv) {
  if (argc != 0 || argv[0]) return;
  while (!console.quit()) {
    if (!console.readable()) continue;
    uint8_t command = console.read();
    switch (command) {
    case 'f': /* fill the queue */
      while (console.writable()) console.write(console.read());
      break;
    case 's': console.usleep(2100000); break;   /* longer than a clock holds */
    case 'w': console.usleep(429496730); break; /* ten times this is 4 in 32 bits */
    case 'q': return;
    }
    console.write(command + 1);
  }
}
