; The processor beside an object DMA from work RAM. It starts the DMA from ROM and goes on in high RAM, where it
; reads ROM and work RAM, which share the DMA's bus, video RAM on the other bus, high RAM and object memory,
; and writes to work RAM. The findings go to work RAM once the DMA is over.

.include "hardware.inc"
.area ROM (ABS)

FINDINGS = 0xc000
SOURCE   = 0xc100             ; byte n is FF - n
PAIR     = 0xd000             ; 22 23 66, read by POP and written
NOTES    = 0xe0               ; in high RAM, during the DMA
KNOWN    = 0xf0               ; 55, in high RAM

entry
  put LCDC, 0x00
  ld hl, #SOURCE
  ld a, #0xff
1$:
  ld (hl+), a
  dec a
  cp #0x5f
  jr nz, 1$
  store PAIR, 0x22
  store PAIR+1, 0x23
  store PAIR+2, 0x66
  store 0x9000, 0x44
  store 0xff00+KNOWN, 0x55

  to_high_ram beside, beside_end

  ld sp, #PAIR
  ld hl, #0xff80
  ld a, #>SOURCE
  ldh (DMA), a                ; in machine cycle D
  jp (hl)                     ; fetched in D+1, while the DMA starts

; Run from FF80. The comments give the machine cycle of each access on a bus.
beside:
  pop bc                      ; D+3 and D+4: bytes 1 and 2
  ld a, (rom_byte)            ; D+8: byte 6
  ldh (NOTES+0), a
  ld a, (0x9000)              ; D+15
  ldh (NOTES+1), a
  ldh a, (KNOWN)              ; D+21
  ldh (NOTES+2), a
  ld a, (0xfe00)              ; D+28
  ldh (NOTES+3), a
  ld a, #0x77
  ld (PAIR+2), a              ; D+37
  ld a, c
  ldh (NOTES+4), a
  ld a, b
  ldh (NOTES+5), a
  ld sp, #PAIR
  ld b, #27                   ; 109 cycles
3$:
  dec b
  jr nz, 3$
  nop
  nop
  pop bc                      ; D+161: byte 159; D+162, when the DMA is over: the byte itself
  ld a, c
  ldh (NOTES+6), a
  ld a, b
  ldh (NOTES+7), a
  jp after
beside_end:

after:
  ld de, #FINDINGS
  ld hl, #0xff00+NOTES
  ld b, #8
1$:
  ld a, (hl+)
  report
  dec b
  jr nz, 1$
  ld a, (PAIR+2)
  report
  ld a, (0xfe00)
  report
  ld a, (0xfe01)
  report
  ld a, (0xfe9f)
  report
  ld a, (rom_byte)
  report
2$:
  jr 2$

rom_byte:
  .db 0x11
