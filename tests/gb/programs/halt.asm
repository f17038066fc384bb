; HALT with and without interrupts, and with a request already waiting. The findings go to work RAM, a byte
; each; the timer interrupt counts in C.

.include "hardware.inc"
.area ROM (ABS)

FINDINGS = 0xc000

.org 0x0050
  inc c
  reti

entry
  put BOOT, 0x01              ; for the vector
  ld sp, #0xdfff
  ld de, #FINDINGS
  ld c, #0
  put IE, 0x04

  ; With interrupts off and a request waiting, HALT goes straight on, and the next byte is read twice.
  put IF, 0x04
  ld b, #0
  halt
  inc b
  ld a, b
  report                      ; 2
  halt
  ld a, #0x3c                 ; LD A,0x3E, then INC A
  report                      ; 0x3f

  ; With interrupts off, a new request ends HALT and stays unserved.
  put IF, 0x00
  put TIMA, 0xf0
  put TAC, 0x05
  halt
  ldh a, (IF)
  and #0x04
  report                      ; 4
  ld a, c
  report                      ; 0

  ; With interrupts on, it is served, and the program goes on after the HALT.
  put IF, 0x00
  put TIMA, 0xf0
  ei
  halt
  di
  ld a, c
  report                      ; 1

  ; Straight after EI a waiting request still finds interrupts off: the interrupt is taken after the HALT but
  ; returns to it, and the HALT waits for the next overflow.
  ld c, #0
  put IF, 0x04
  ei
  halt
  di
  ld a, c
  report                      ; 2

1$:
  jr 1$
