; Counts the rounds of a loop under each wait setting of TEST, each time from a count of timer 0 to the next:
; with a period of 256, that is 65,536 of the timer's ticks. A round makes twelve cycles that read or write
; RAM, five idle ones and one that reads a register. The counts go to `Results`, a word each in the order of
; `settings`; then the program writes `Done` to port 3 and sleeps.

.include "tests/sfc/smp/measure.inc"

.rodata
spc_begin measure, $0200

count = $10    ; rounds, a word
index = $12    ; of the setting

  clp
  str T0DIV, #0
  str CONTROL, #$01
  str index, #0

next:
  str count, #0
  str count + 1, #0
  lda T0OUT
: lda T0OUT
  beq :-
  ldx index
  lda settings, x
  sta TEST

round:
  inw count        ; 6 cycles in RAM
  xcn              ; 2 in RAM, 3 idle
  lda T0OUT        ; 2 in RAM, 1 in the registers
  beq round        ; 2 in RAM, 2 idle

  str TEST, #Normal
  lda index
  asl
  tax
  lda count
  sta Results, x
  lda count + 1
  sta Results + 1, x
  inc index
  cmp index, #settings_count
  bne next

  str CPUIO3, #Done
  wai

settings:
  .byte $0a, $1a, $2a, $3a, $4a, $5a, $6a, $7a, $ca, $da, $ea, $fa
settings_count = * - settings

spc_end measure

header "SMP WAITS"
