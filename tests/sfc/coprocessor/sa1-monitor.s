; Lets a test use the SA-1's own bus. The test copies this into I-RAM, where it runs in emulation mode,
; and leaves requests in the first bytes of I-RAM.

.include "demo/console.inc"
.include "tests/sfc/coprocessor/sa1.inc"

address = $00
data    = $03
request = $04                 ; 1 reads, 2 writes; cleared when done
dots    = $05                 ; the time that a read took, counted twice over
irqs    = $06
nmis    = $07
causes  = $08                 ; CFR at the latest interrupt

.code
  bra reset
  bra irq
  bra nmi

reset:
  cli
next:
  lda request
  beq next
  lsr
  bcc store
  stz CTR
  lda [address]
  lda [address]
  ldx HCR
  stx dots
  sta data
  bra done
store:
  lda data
  sta [address]
done:
  stz request
  bra next

irq:
  inc irqs
  pha
  lda CFR
  sta causes
  put CIC, $f0
  pla
  rti

nmi:
  inc nmis
  rti

header "SA-1 MONITOR"
