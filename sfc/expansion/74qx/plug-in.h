/* All that a plug-in of the 74qx link device needs, in C or C++.
 *
 * A plug-in is a shared library named "74qx.so" in the system folder, "Super Famicom.sys/". It is loaded
 * afresh at every power-on, and exchanges bytes with the console's program through two queues of 1024 bytes.
 *
 * It runs on the device's cooperative thread, with 512 KiB of stack, and the console runs only while the
 * plug-in is inside one of the six callbacks. Call them only from within the two entry points. When the
 * device is removed, the callback under way never returns and the stack is not unwound.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Each callback takes 100 ns of emulated time, except that usleep takes as long as it is told to. */
typedef bool qx_quit(void); /* whether the plug-in should end: always false */
typedef void qx_usleep(uint32_t microseconds);
typedef bool qx_readable(void);      /* a byte from the console is waiting */
typedef bool qx_writable(void);      /* there is room for a byte to the console */
typedef uint8_t qx_read(void);       /* 0 if there is none */
typedef void qx_write(uint8_t data); /* dropped if there is no room */

/* The entry points, called in this order. Either may be left out, and neither need return. */
#pragma GCC visibility push(default)
void qx_init(qx_quit* quit, qx_usleep* usleep, qx_readable* readable, qx_writable* writable, qx_read* read,
             qx_write* write);
void qx_main(int argc, char** argv); /* the list is empty */
#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif
