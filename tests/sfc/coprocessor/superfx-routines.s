; GSU routines that superfx.cpp starts by their number; routine n lies at $8000 + n * $40.
.include "demo/gsu.inc"

.segment "HEADER"
.code
.org $8000
gsu_begin

.macro routine number
  .res $8000 + number * $40 - *
.endmacro

.macro finish
  stop
  nop
.endmacro

routine 0                     ; Double: r1 = r1 * 2, from wherever it is copied to
  with r1
  add r1
  finish

routine 1                     ; ReadROM: r0 = the byte at r1:r2
  from r1
  romb
  move r14, r2
  getb
  finish

routine 2                     ; Exchange: r0 = the word at r2 in RAM bank r1, which becomes r3
  from r1
  ramb
  ldw (r2)
  from r3
  sbk
  finish

routine 3                     ; Plot: r12 pixels, given as x, y and colour from r14 on, with the options r3
  from r3
  cmode
  move r13, r15
  to r1
  getb
  inc r14
  to r2
  getb
  inc r14
  getc
  inc r14
  loop
  plot
  finish

routine 4                     ; ReadPixel
  rpix
  finish

; Endless loops that count r12 down. Entered one byte late, they do without the cache.
.macro timed number, first, second, third
  routine number
  cache
  color
  move r13, r15
  first
  second
  loop
  third
.endmacro

timed 5, nop, nop, nop
timed 6, inc r14, getb, nop
timed 7, stw (r1), ldw (r1), nop
timed 8, stw (r1), , nop
timed 9, fmult, mult r1, nop
timed 10, , , plot
timed 11, inc r2, , plot
timed 12, rpix, , nop

routine 13                    ; each long jump empties the cache
: iwt r0, #:-
  dec r12
  ljmp r8
  nop

routine 14                    ; the same endless loop over three lines of the cache
  cache
  color
  move r13, r15
.repeat 40
  nop
.endrepeat
  loop
  nop

routine 15                    ; a read of the ROM that ends while the cache runs on, before GETB wants it
  cache
  color
  move r13, r15
  inc r14
.repeat 6
  nop
.endrepeat
  getb
  loop
  nop

routine 16                    ; an endless loop that leaves the cache for the ROM each turn and comes back
  cache
  color
  move r13, r15
  iwt r15, #beyond
  nop
return:
  loop
  nop

routine 17                    ; an endless loop mostly of prefixes, which show in SFR
  cache
  color
  move r13, r15
.repeat 8
  with r1
.endrepeat
.repeat 8
  alt1
.endrepeat
.repeat 8
  alt2
.endrepeat
  loop
  nop

routine 24                    ; beyond the cache that routine 16 begins
beyond:
  iwt r15, #return
  nop

gsu_end
