; The sound processor reads its three timers at ever different times and sends what they counted to the S-CPU,
; which shows it as colours (see handshakes.inc). Now and then it waits for a count in a loop that polls,
; changes a timer's period, or changes the wait states of TEST for a few rounds, some of them with the
; timers halted or stopped.

.include "tests/workloads/handshakes.inc"

.rodata
spc_begin talker, $0200
  round = $00
  counter = $01
  Normal = $0a               ; TEST: RAM writable, timers running, no wait states

  str round, #0
  str counter, #0
  str T0DIV, #3
  str T1DIV, #7
  str T2DIV, #5
  str CONTROL, #$07

next_round:
  lda CPUIO0
  sta CPUIO3
  lda T0OUT
  adc counter
  sta counter
  sta CPUIO1
  lda T2OUT
  xcn
  eor T1OUT
  sta CPUIO2
  inc round

  lda round
  and #3
  bne no_poll
: lda T1OUT
  beq :-
no_poll:
  lda round
  and #7
  bne same_period
  lda counter
  sta T2DIV
same_period:

  ; One round in sixteen under another TEST, and a delay that differs from round to round by a cycle or more.
  lda round
  and #15
  bne same_waits
  lda round
  xcn
  and #7
  tax
  lda waits, x
  sta TEST
  bra delay
same_waits:
  str TEST, #Normal
delay:
  lda round
  and #31
  lsr
  bcc even
  ldy counter
even:
  tax
  inx
: dex
  bne :-
  bra next_round

waits:
  .byte $1a, $4a, $0b, $3a, $8a, $02, $ca, $5a
spc_end talker

header "SOUND TIMERS"
