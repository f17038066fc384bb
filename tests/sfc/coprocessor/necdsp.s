; Keeps a DSP-1 board at work without pause, asking firmware/necdsp-program.asm for one gain after another.
; The answer for the gain n * $0101 is the word at 0200 + 2n, and the backdrop shows the latest.
CHIPSET = $03
.include "demo/console.inc"

DSP_DATA   = $208000
DSP_STATUS = $20c000

.macro await_dsp
: lda DSP_STATUS
  bpl :-
.endmacro

.bss
answers: .res 512

.code
reset:
  enter_native
  clear_registers
  put INIDISP, $0f

again:
  ldx #0
  txy
ask:
  await_dsp
  tya
  sta DSP_DATA
  sta DSP_DATA
  stz CGADD
  await_dsp
  .repeat 2
    lda DSP_DATA
    sta answers,x
    sta CGDATA
    inx
  .endrepeat
  iny
  cpy #256
  bne ask
  bra again

nmi:
irq:
  rti

header "DSP-1 SUMS"
