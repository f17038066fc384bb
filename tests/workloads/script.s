; Performs a list of reads, writes and pauses, over and over. It runs from work RAM, so it does not mind what
; a chip does to the ROM. Whatever it reads is stirred into a sum, so one clock of difference shows in every
; later state. Whoever loads the image supplies the list, and the header of the board.

.include "demo/console.inc"

Actions = 4096

.zeropage
sum:    .res 2
target: .res 3

.code
reset:
  enter_native
  clear_registers
  rep #$20
  lda #$7fff
  ldx #$8000
  txy
  mvn #$00, #$7e
  stz sum
  jml again | $7e0000

again:
  ldx #0
next:
  rep #$20
  lda actions,x
  sta target
  lda actions + 2,x
  sep #$20
  sta target + 2
  xba
  ldy actions + 4,x
  bmi @pause
  beq @read
  sta [target]
  bra @done
@pause:
  ldy target
: dey
  bpl :-
  bra @done
@read:
  lda [target]
  rep #$20
  asl sum
  adc sum
  sta sum
@done:
  .repeat 6
    inx
  .endrepeat
  cpx #Actions * 6
  bne next
  bra again

nmi:
irq:
  rti

; Each is a long address, a byte to write, and a word: 0 to read, 1 to write, -1 to count the address down.
.rodata
  .res $100 - (irq + 1 - reset)
actions:
  .res Actions * 6

header "SCRIPT"
