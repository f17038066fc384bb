; Goes about its work as test cartridges do: it claims to support colour, copies its code from a bank to work
; RAM, times instructions by the timer, and reports on the serial port and, with the display off meanwhile, on
; the screen. Its findings also go to battery RAM.

.include "hardware.inc"
.area ROM (ABS)

FINDINGS = 0xa000
COPY     = 0xc000

; Leaves the timer just after a tick, at 0.
.macro start_timer ?again
again:
  xor a
  ldh (TIMA), a
  ldh a, (TIMA)
  or a
  jr nz, again
.endm

; The timer ticks every four machine cycles, so four repeats take a tick for each cycle of the instruction.
.macro time opcode
  start_timer
  .db opcode, opcode, opcode, opcode
  ldh a, (TIMA)
  dec a
  dec a
  report
.endm

.org 0x0100
  jp start

.org 0x0143
  .db 0x80                    ; works in colour too
.org 0x0147
  .db 0x03, 0x00, 0x02        ; MBC1 with a battery, 32 KiB of ROM, 8 KiB of RAM

.org 0x0150
start:
  ld b, a
  store 0x0000, 0x0a
  store 0x2000, 1
  ld de, #COPY
  ld hl, #tests
1$:
  ld a, (hl+)
  ld (de), a
  inc e
  jr nz, 1$
  jp COPY

; Relative jumps only, since this runs at COPY.
.org 0x4000
tests:
  ld de, #FINDINGS
  ld a, b                     ; the model, as the boot ROM tells it
  report
  ldh a, (KEY1)
  report

  put TAC, 0x05
  time 0x00                   ; NOP
  time 0x03                   ; INC BC
  time 0x34                   ; INC (HL)
  time 0xc5                   ; PUSH BC

  ; A request ends a HALT without being served.
  put IE, 0x04
  put IF, 0x00
  halt
  ldh a, (IF)
  and #0x04
  report

  put SB, 0x2a
  put SC, 0x81
1$:
  ldh a, (SC)
  rlca
  jr c, 1$
  ldh a, (IF)
  and #0x08
  report

2$:
  ldh a, (LY)
  cp #144
  jr nz, 2$
  put LCDC, 0x11
  ldh a, (LY)
  report
  store 0x8000, 0x80          ; a dot in the corner of every tile
  put LCDC, 0x91
3$:
  jr 3$
