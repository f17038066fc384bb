; Writes one byte, reads another, and turns the screen green if that is the one expected. A test fills in the
; orders, and gives the image the header of the board that it wants.
.include "demo/console.inc"
header "BOARDS"

pointer = $00

.macro point_at address
  .repeat 3, index
    lda address + index
    sta pointer + index
  .endrepeat
.endmacro

.code
  .res 32                     ; room for the Sufami Turbo's signature
target:   .faraddr 0
data:     .byte 0
source:   .faraddr 0
expected: .byte 0

reset:
  enter_native
  clear_registers
  point_at target
  lda data
  sta [pointer]
  point_at source
  lda [pointer]
  cmp expected
  bne done
  put CGDATA, $e0
  put CGDATA, $03
  put INIDISP, $0f
done:
  bra done

nmi:
irq:
  rti
