; Shows the still picture that a test has put into the cartridge's other banks, then joins the idle loop.
.include "demo/console.inc"
header "STILL PICTURE"

Palette  = $018000
Objects  = Palette + 512
Settings = Objects + 544      ; pairs of a register's low address byte and a value, until a 0
Video    = $028000            ; two banks
IdleLoop = $4400

.code
reset:
  enter_native
  clear_registers
  put VMAIN, $80
  dma 1, VMDATAL, Video, $8000
  dma 1, VMDATAL, Video + $10000, $8000
  dma 0, CGDATA, Palette, 512
  dma 0, OAMDATA, Objects, 544

  ldx #0
  lda #>INIDISP
  xba
@setting:
  lda f:Settings,x
  beq @show
  tay
  lda f:Settings + 1,x
  sta a:0,y
  inx
  inx
  bra @setting

@show:
  lda RDNMI
: lda RDNMI
  bpl :-
  put INIDISP, $0f
  jmp IdleLoop

nmi:
irq:
  rti
