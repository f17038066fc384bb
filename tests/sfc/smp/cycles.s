; Measures the sound processor's bus cycles with its own timers, and leaves one byte for each measurement at
; `Results`: what a timer had counted when the program looked. Then it writes `Done` to port 3 and sleeps.
;
; Timer 0 counts once every 128 cycles and timer 2 once every 16, both with a period of 1. Each measurement
; first waits for a count, so that it starts within the few cycles of that wait after one.

.include "tests/sfc/smp/measure.inc"

.rodata
spc_begin measure, $0200

slot = $10     ; where the next result goes
spare = $20    ; RAM that nothing else uses

; Just after a count of the timer, with the count taken.
.macro after_count counter
  lda counter
: lda counter
  beq :-
.endmacro

; Takes 6 x `loops` cycles.
.macro delay loops
  ldx #loops
: dex
  bne :-
.endmacro

.macro keep
  ldy slot
  sta Results, y
  inc slot
.endmacro

; What timer 0 has counted by some 3.2 counts after the last one, once the instruction has run: reading the
; counter takes the count, and so does a store that reads its target first.
.macro access_counter instruction, x_value
  after_count T0OUT
  delay 68
  .ifnblank x_value
    ldx #x_value
  .endif
  instruction
  lda T0OUT
  keep
.endmacro

; Timer 2's count after `count` runs of the instruction with TEST set to `setting`.
.macro timed setting, count, instruction
  after_count T2OUT
  str TEST, #setting
  .repeat count
    instruction
  .endrepeat
  lda T2OUT
  str TEST, #Normal
  keep
.endmacro

; Timer 0's count after TEST has held `setting` from 6 x `lead` cycles after a count for 6 x `length`
; cycles.
.macro gated setting, lead, length
  after_count T0OUT
  delay lead
  str TEST, #setting
  delay length
  str TEST, #Normal
  lda T0OUT
  keep
.endmacro

  clp
  str slot, #0
  str T0DIV, #1
  str T2DIV, #1
  str CONTROL, #$05

  access_counter {nop}
  access_counter {sta T0OUT}
  access_counter {str T0OUT, #0}
  access_counter {cmp T0OUT, #0}
  access_counter {str T0OUT, spare}
  access_counter {sta (x)}, T0OUT
  access_counter {sta (x++)}, T0OUT

  timed Normal, 5, {mul}
  timed $3a, 2, {mul}
  timed $ca, 4, {mul}
  timed $3a, 4, {xcn}
  timed $ca, 8, {cmp AUXIO4, #0}
  timed $ca, 6, {cmp AUXIO4, AUXIO5}
  timed $ca, 8, {lda AUXIO4}
  timed $fa, 3, {sei}

  gated Normal, 3, 64
  gated Normal | $01, 3, 64
  gated Normal & ~$08, 3, 64
  gated Normal | $01, 15, 54
  gated Normal & ~$08, 15, 54

  str CPUIO3, #Done
  wai

spc_end measure

header "SMP CYCLES"
