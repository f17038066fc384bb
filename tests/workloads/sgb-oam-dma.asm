; A Game Boy that restarts its object DMA from page FF without pause, from high RAM, where alone the processor
; can run meanwhile. The DMA finds the last page of work RAM there, and copies its first bytes over and over.

.include "hardware.inc"
.area ROM (ABS)

.org 0x0100
  jp start

.org 0x0150
start:
  di
1$:
  ldh a, (LY)
  cp #144
  jr nz, 1$
  put LCDC, 0
  ld de, #1
  ld hl, #0x8000
  ld b, #0xa0
  call fill_random

  to_high_ram restarts, restarts_end

  put BGP, 0xe4
  put OBP0, 0xd2
  put LCDC, 0x93
  jp 0xff80

restarts:
  ld a, #0xff
1$:
  ldh (DMA), a
  jr 1$
restarts_end:

.include "random.inc"
