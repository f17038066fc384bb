; A second trigger of the playing wave channel, at every machine cycle of a whole pass through its samples.
; Wave RAM holds 00 11 22 ... FF, and the channel runs at a period of 8 of its clocks (four machine cycles):
; after a trigger it fetches sample s (1, 2, ... 31, then 0) in its clock 3 + 8 * s. For each delay n from
; 0 to 129, the program triggers it, triggers it again n + 4 machine cycles later, stops it, and notes the
; 16 bytes of wave RAM.

.include "hardware.inc"
.area ROM (ABS)

FINDINGS = 0xc000
DELAYS = 130

entry
  ld sp, #0xdfff
  ld de, #FINDINGS
  put NR52, 0x80
  put NR32, 0x20
  ld a, #0xf8
  ldh (NR33), a
  ld b, #0

next:
  call fill
  into_sled sled_end
  ld a, #0x87
  ldh (NR34), a               ; the trigger, in the machine cycle that counts as 0
  jp (hl)                     ; 1, then n of the sled
sled:
  wait DELAYS
sled_end:
  ldh (NR34), a               ; n + 4
  xor a
  ldh (NR30), a               ; the channel stops, and lets go of the RAM
  call dump
  inc b
  ld a, b
  cp #DELAYS
  jp nz, next

1$:
  jr 1$

; Wave RAM 00 11 ... FF, written while the channel is off; then its output stage is switched on again.
fill:
  xor a
  ldh (NR30), a
  ld hl, #0xff30
1$:
  ld (hl+), a
  add a, #0x11
  jr nc, 1$
  put NR30, 0x80
  ret

dump:
  ld hl, #0xff30
  ld c, #16
1$:
  ld a, (hl+)
  report
  dec c
  jr nz, 1$
  ret
