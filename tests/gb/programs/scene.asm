; A little of everything: one square each of background (shade 1 at 16,8), window (2 at 120,104) and object
; (3 at 40,50, or at 80,50 while A is held), a tone, a PAL01 command, and a count of its starts in battery RAM.

.include "hardware.inc"
.area ROM (ABS)

OBJECT = 0xfe00
STARTS = 0xa000

.org 0x0040
  reti

.org 0x0100
  jp start

.org 0x0134
  .ascii "SCENE"

.org 0x0147
  .db 0x03, 0x00, 0x02        ; MBC1 with a battery, 32 KiB of ROM, 8 KiB of RAM

.org 0x0150
start:
  put LCDC, 0x00
  store 0x0000, 0x0a
  ld hl, #STARTS
  inc (hl)

  ld hl, #0x8010
  ld de, #0x00ff
  call solid_tile
  ld de, #0xff00
  call solid_tile
  ld de, #0xffff
  call solid_tile
  store 0x9822, 1
  store 0x9c00, 2
  store OBJECT, 66
  store OBJECT+2, 3
  put WX, 127
  put WY, 104
  put BGP, 0xe4
  put OBP0, 0xe4
  put LCDC, 0xf3

  put NR21, 0x80
  put NR22, 0xf0
  put NR23, 0xd6              ; 1750: a period of 298 x 32 clocks
  put NR24, 0x86

  ld hl, #colours
  call send_packet
  put IE, 0x01
  ei

frame:
  halt
  put JOYP, 0x10
  ldh a, (JOYP)
  rra
  ld a, #48
  jr c, 1$
  ld a, #88
1$:
  ld (OBJECT+1), a
  jr frame

; Fills the tile at HL with bit planes E and D.
solid_tile:
  ld b, #8
1$:
  ld (hl), e
  inc hl
  ld (hl), d
  inc hl
  dec b
  jr nz, 1$
  ret

send_packet:
  xor a
  call pulse
  ld b, #16
1$:
  ld e, (hl)
  inc hl
  ld d, #8
2$:
  rr e
  ld a, #0x10
  jr c, 3$
  ld a, #0x20
3$:
  call pulse
  dec d
  jr nz, 2$
  dec b
  jr nz, 1$
  ld a, #0x20
pulse:
  ldh (JOYP), a
  put JOYP, 0x30
  ret

colours:
  .db 0x01
  .dw 0x7fff, 0x001f, 0x03e0, 0x7c00  ; white, red, green, blue
  .db 0, 0, 0, 0, 0, 0, 0
