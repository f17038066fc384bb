; The timer's edges and its reload. Each case restarts the divider, counts from there in machine cycles of
; four clocks, and notes TIMA (and IF's timer bit) in work RAM.

.include "hardware.inc"
.area ROM (ABS)

FINDINGS = 0xc000

; TAC written with the divider at 36 + 4 * delay clocks since it was restarted.
.macro retac before, after, delay
  put TAC, before
  ldh (DIV), a                ; 0
  xor a
  ldh (TIMA), a               ; 16
  ld a, #after                ; 24
  wait delay
  ldh (TAC), a                ; 36 + 4 * delay
  ldh a, (TIMA)
  report
.endm

; DIV written again at 28 + 4 * delay.
.macro rediv tac, delay
  put TAC, tac
  ldh (DIV), a                ; 0
  xor a
  ldh (TIMA), a               ; 16
  wait delay
  ldh (DIV), a                ; 28 + 4 * delay
  ldh a, (TIMA)
  report
.endm

; Every 64 clocks from FE at clock 12, TIMA overflows at 128 and takes TMA (0x80) at 132.
.macro overflow
  put TAC, 0x06
  put TMA, 0x80
  put IF, 0x00
  ld a, #0xfe
  ldh (DIV), a                ; 0
  ldh (TIMA), a               ; 12
.endm

; TIMA read at 24 + 4 * delay.
.macro overflow_read delay
  overflow
  wait delay
  ldh a, (TIMA)
  report
.endm

; A register written at 32 + 4 * delay; then TIMA and the request.
.macro overflow_write register, value, delay
  overflow
  ld a, #value                ; 20
  wait delay
  ldh (register), a           ; 32 + 4 * delay
  ldh a, (TIMA)
  report
  ldh a, (IF)
  and #0x04
  report
.endm

entry
  ld de, #FINDINGS

  retac 0x07, 0x03, 0         ; bit 7 low at 36: disabling makes no edge
  retac 0x07, 0x03, 24        ; bit 7 high at 132: it does
  retac 0x07, 0x04, 24        ; from bit 7 to bit 9, high to low
  retac 0x07, 0x04, 8         ; both low at 68
  retac 0x03, 0x07, 24        ; enabling is a rising edge
  rediv 0x07, 0               ; bit 7 low at 28
  rediv 0x07, 26              ; high at 132
  rediv 0x03, 26              ; disabled

  overflow_read 25            ; 124: FF
  overflow_read 26            ; 128: 00
  overflow_read 27            ; 132: TMA
  overflow_write TIMA, 0x10, 24   ; at 128 the write wins, and no request
  overflow_write TIMA, 0x10, 25   ; at 132 TMA wins
  overflow_write TMA, 0x33, 25    ; at 132 the new TMA goes to TIMA
  overflow_write TMA, 0x33, 26    ; at 136 it waits for the next overflow

1$:
  jr 1$
