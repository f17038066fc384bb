; Stands in for the Super Game Boy's boot ROM: it leaves the machine as a game expects to find it.

.include "hardware.inc"
.area BOOT_ROM (ABS)

.org 0x0000
  ld sp, #0xfffe
  put NR52, 0x80
  put NR51, 0xf3
  put NR50, 0x77
  put BGP, 0xfc
  put LCDC, 0x91
  ld bc, #0x0014
  ld hl, #0xc060
  jp leave

; The boot ROM is gone with this write, and the next opcode is the game's first.
.org 0x00fc
leave:
  put BOOT, 0x01
