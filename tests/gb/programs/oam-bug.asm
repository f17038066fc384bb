; The object-memory corruption. Object memory is filled with rows of F0 F0 n n CC CC n n, where n is the row,
; and row 5 starts AA AA instead. In the second line of a frame, woken at the start of its search, the
; program runs one instruction, and at the next vertical blank notes rows 3 to 5 in work RAM.

.include "hardware.inc"
.area ROM (ABS)

FINDINGS = 0xc000

; The search's request is seen at the end of the line's first machine cycle, and waking takes another, so
; that the instruction's access falls in the cycle 4 * (delay + 3) clocks into the line.
.macro corrupt opcode, address, delay
  call prepare
  ld hl, #address
  halt                        ; the first line's search
  put IF, 0x00
  halt                        ; the second's
  wait delay
  .db opcode
  call finish
.endm

entry
  ld sp, #0xdfff
  ld de, #FINDINGS
  put IE, 0x02                ; to wake, with interrupts off

  corrupt 0x23, 0xfe00, 2     ; INC HL in the cycle of row 5
  corrupt 0x7e, 0xfe00, 2     ; LD A,(HL)
  corrupt 0x2a, 0xfe00, 2     ; LD A,(HL+)
  corrupt 0x77, 0xfea0, 2     ; LD (HL),A where no object is
  corrupt 0x23, 0xc000, 2     ; INC HL elsewhere
  corrupt 0x23, 0xfe00, 25    ; INC HL after the search

1$:
  jr 1$

prepare:
  put LCDC, 0x00
  ld hl, #0xfe00
  ld b, #0
1$:
  ld a, #0xf0
  ld (hl+), a
  ld (hl+), a
  ld a, b
  ld (hl+), a
  ld (hl+), a
  ld a, #0xcc
  ld (hl+), a
  ld (hl+), a
  ld a, b
  ld (hl+), a
  ld (hl+), a
  inc b
  ld a, b
  cp #20
  jr nz, 1$
  ld a, #0xaa
  ld (0xfe28), a
  ld (0xfe29), a
  put STAT, 0x20              ; the search interrupts
  put IF, 0x00
  put LCDC, 0x80
  ret

finish:
  ldh a, (LY)
  cp #144
  jr nz, finish
  put LCDC, 0x00
  ld hl, #0xfe18
  ld b, #24
1$:
  ld a, (hl+)
  report
  dec b
  jr nz, 1$
  ret
