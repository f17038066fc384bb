; Wave RAM while the wave channel plays. The RAM holds 80 81 ... 8F, and the channel runs at a period of
; 7 of its clocks (14 of the processor's): it fetches a sample 20 clocks after a trigger, and then every 14.
; Only an access at the end of the channel's clock that fetches reaches the RAM, and then the byte fetched.

.include "hardware.inc"
.area ROM (ABS)

FINDINGS = 0xc000

.macro trigger
  ld a, #0x87
  ldh (NR34), a               ; 0
.endm

; Stops the channel, which lets go of the RAM.
.macro silence
  xor a
  ldh (NR30), a
  ld a, #0x80
  ldh (NR30), a
.endm

; The first byte, read at 12 + 4 * delay.
.macro sample delay
  trigger
  wait delay
  ldh a, (WAVE)
  report
  silence
.endm

; 5A written at 8 + 4 * delay; then the first two bytes.
.macro overwrite delay
  call fill
  trigger
  wait delay
  ld (hl), b
  silence
  ld a, (WAVE + 0xff00)
  report
  ld a, (WAVE + 0xff01)
  report
.endm

entry
  ld sp, #0xdfff
  ld de, #FINDINGS
  put NR52, 0x80
  put NR30, 0x80
  put NR32, 0x20
  ld a, #0xf9
  ldh (NR33), a
  call fill

  sample 0
  sample 1
  sample 2                    ; 20: the first fetch, of byte 0
  sample 3
  sample 4
  sample 5
  sample 6
  sample 7
  sample 8
  sample 9                    ; 48: the third, of byte 1

  ld b, #0x5a
  overwrite 3                 ; 20
  overwrite 4                 ; 24

1$:
  jr 1$

; Wave RAM 80 81 ... 8F, and HL at its start.
fill:
  ld hl, #0xff30
  ld a, #0x80
1$:
  ld (hl+), a
  inc a
  cp #0x90
  jr nz, 1$
  ld l, #WAVE
  ret
