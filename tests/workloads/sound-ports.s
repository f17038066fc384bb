; The S-CPU and the sound processor pass counts through the ports in tight loops, all frame long (see
; handshakes.inc). Between two handshakes the sound processor sends on ports 1 and 2 a count of its own, mixed
; with what the S-CPU sent it, in a run of writes that is one round longer each time; every fourth round it
; waits for the S-CPU's next count in a loop that polls.

.include "tests/workloads/handshakes.inc"

.rodata
spc_begin talker, $0200
  round = $00
  counter = $01
  seen = $02

  str round, #0
  str counter, #0
next_round:
  lda CPUIO0
  sta CPUIO3
  sta seen
  adc counter, CPUIO1
  inc round
  lda round
  and #3
  bne run
  lda seen
: cmp CPUIO0
  beq :-

run:
  lda round
  and #15
  tax
  inx
write:
  inc counter
  lda counter
  sta CPUIO1
  eor CPUIO2
  sta CPUIO2
  dex
  bne write
  bra next_round
spc_end talker

header "SOUND PORTS"
