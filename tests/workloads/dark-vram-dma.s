; With the display off, 16 KiB go to video memory at the start of every vertical blank, and the program then
; waits for the next one. The DMA lasts a third of a frame, so every frame ends inside it.

.include "demo/console.inc"

.code
reset:
  enter_native
  clear_registers
  put VMAIN, $80
@frame:
  stz VMADDL
  stz VMADDH
  dma 1, VMDATAL, $7e0000, $4000
: bit HVBJOY
  bmi :-
: bit HVBJOY
  bpl :-
  bra @frame

nmi:
irq:
  rti

header "DARK VRAM DMA"
