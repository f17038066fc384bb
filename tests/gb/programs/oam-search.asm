; The object-memory corruption at each machine cycle of a search. On entry A holds the opcode of the access,
; put there by the boot program: an instruction of one byte and two machine cycles with its access in the
; second, made with HL at FEA0, in the object page where no object lies. For each delay n the program fills
; object memory with the bytes b(0) = 0, b(i + 1) = 5 * b(i) + 1, all different, switches the display on,
; makes the access in the machine cycle that ends 4 * (n + 8) clocks after the write, switches the display
; off and notes the 160 bytes. The first delay, 0, puts the access where the first line would read row 7 if
; it searched; the others, 106 to 127, run from the last cycle of the first line to the first after the
; second line's search.

.include "hardware.inc"
.area ROM (ABS)

FINDINGS = 0xc000
ACCESS = 0x80                 ; in high RAM, as an offset from FF00 like the registers

.macro moment delay
  call fill
  put LCDC, 0x80              ; on at the end of the machine cycle that counts as 0
  wait delay
  call 0xff00 + ACCESS        ; the access in delay + 8
  call dump
.endm

entry
  ld sp, #0xdfff
  ldh (ACCESS), a
  ld a, #0xc9                 ; RET
  ldh (ACCESS + 1), a
  ld de, #FINDINGS

  moment 0
  .irp delay, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116
  moment delay
  .endm
  .irp delay, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127
  moment delay
  .endm

1$:
  jr 1$

; Object memory filled while the display is off, and HL where the access goes.
fill:
  put LCDC, 0x00
  ld hl, #0xfe00
  xor a
1$:
  ld (hl+), a
  ld c, a
  add a, a
  add a, a
  add a, c
  inc a
  bit 5, l
  jr z, 1$
  bit 7, l
  jr z, 1$
  ret

dump:
  put LCDC, 0x00
  ld hl, #0xfe00
1$:
  ld a, (hl+)
  report
  bit 5, l
  jr z, 1$
  bit 7, l
  jr z, 1$
  ret
