; A Game Boy that never rests: a background that scrolls and bends at every line, a window, forty tall objects
; moved by DMA, a 4 kHz timer interrupt and four high voices, while the processor rewrites tiles and polls.
; While the DMA holds the external bus the processor waits in high RAM, as games do.

.include "hardware.inc"
.area ROM (ABS)

OBJECTS = 0xc000
TICKS   = 0x80                ; in high RAM
MOVE    = 0xff90              ; the DMA routine, in high RAM

.org 0x0040
  jp vertical_blank
.org 0x0048
  jp horizontal_blank
.org 0x0050
  jp timer

.org 0x0100
  jp start

.org 0x0147
  .db 0x01                    ; MBC1

.org 0x0150
start:
  ld de, #1
  ld hl, #0x8000
  ld b, #0xa0
  call fill_random

  ; Four bands of ten objects.
  ld hl, #OBJECTS
  ld b, #40
1$:
  ld a, b
  and #3
  swap a
  add a
  add #24
  ld (hl+), a
  .rept 3
  call random
  ld (hl+), a
  .endm
  dec b
  jr nz, 1$

  ld hl, #voices
  ld c, #NR10
2$:
  ld a, (hl+)
  ldh (c), a
  inc c
  ld a, c
  cp #NR52
  jr nz, 2$

  ld hl, #move
  ld c, #<MOVE
  ld b, #move_end - move
3$:
  ld a, (hl+)
  ldh (c), a
  inc c
  dec b
  jr nz, 3$

  put BGP, 0xe4
  put OBP0, 0xd2
  put OBP1, 0x1b
  put WX, 87
  put WY, 40
  put LCDC, 0xf7
  put STAT, 0x08
  put TMA, 0xc0
  put TAC, 0x05
  put IE, 0x07
  ei

  ld hl, #0x8000
work:
  call random
  xor (hl)
  ld (hl+), a
  res 4, h
  ldh a, (LY)
  ld (0xd000), a
  ldh a, (STAT)
  jr work

vertical_blank:
  push af
  push hl
  ld hl, #OBJECTS+1
1$:
  inc (hl)
  ld a, l
  add #4
  ld l, a
  cp #160
  jr c, 1$
  ld a, #>OBJECTS
  call MOVE
  ld hl, #0xff00+SCY
  inc (hl)
  put JOYP, 0x10
  ldh a, (JOYP)
  pop hl
  pop af
  reti

horizontal_blank:
  push af
  ldh a, (TICKS)
  ldh (SCX), a
  pop af
  reti

timer:
  push af
  ldh a, (TICKS)
  inc a
  ldh (TICKS), a
  ldh (NR23), a
  pop af
  reti

; Run from MOVE: starts the DMA from page A and returns once it is over, 162 machine cycles later.
move:
  ldh (DMA), a
  ld a, #40
1$:
  dec a
  jr nz, 1$
  ret
move_end:

; NR10 to NR51.
voices:
  .db 0x00, 0x80, 0xf0, 0x80, 0x87
  .db 0x00, 0x40, 0xa0, 0x00, 0x87
  .db 0x80, 0x00, 0x20, 0xc0, 0x87
  .db 0x00, 0x00, 0x80, 0x00, 0x80
  .db 0x77, 0xdb

.include "random.inc"
