; Writes random values to the Game Boy's registers and memories at random times. Whatever it reads, and when
; each interrupt comes, goes into a checksum, so that a single late event shows in every later state.

.include "hardware.inc"
.area ROM (ABS)

SUM = 0x80                    ; two bytes of high RAM

.irp vector, 0x40, 0x48, 0x50, 0x58, 0x60
.org vector
  push af
  ld a, #vector
  jp interrupt
.endm

.org 0x0100
  jp start

.org 0x0147
  .db 0x02, 0x00, 0x02        ; MBC1 with 8 KiB of RAM

; The workload's number decides these.
.org 0x0150
seed: .dw 1
pace: .db 0                   ; a mask for the length of the pauses

start:
  ld hl, #seed
  ld e, (hl)
  inc hl
  ld d, (hl)
  ld hl, #0x8000
  ld b, #0x84
  call fill_random
  ld hl, #0x9400
  ld b, #0x9a
  call fill_random
  ld hl, #0xc000
  ld b, #0xc1
  call fill_random
  ei

next:
  call random
  ld hl, #pace
  and (hl)
  inc a
1$:
  dec a
  jr nz, 1$

  call random
  and #0x1e
  ld c, a
  ld b, #0
  ld hl, #actions
  add hl, bc
  ld a, (hl+)
  ld h, (hl)
  ld l, a
  call random
  ld c, a
  ldh a, (SUM)                ; two bytes alone would tell the generator's next
  xor e
  call perform
  jr next

perform:
  jp (hl)

; Each takes random bytes in A and C.
actions:
  .dw write_sound, write_sound, write_sound, write_picture, write_picture, write_picture
  .dw write_system, write_tiles, write_objects, write_memory, start_dma, rare
  .dw read_register, read_register, read_timing, read_objects

write_sound:
  ld b, a
  ld a, c
  and #0x3f
  cp #0x30
  jr c, 1$
  and #0x0f
1$:
  add #NR10
  ld c, a
  cp #NR52
  ld a, b
  jr nz, write
  or #0x80
write:
  ldh (c), a
  ret

; The display stays on and LY is left alone, or few frames would be finished.
write_picture:
  ld b, a
  ld a, c
  and #0x0f
  cp #0x0c
  jr c, 1$
  and #0x03
1$:
  add #LCDC
  ld c, a
  cp #LY
  ret z
  cp #LCDC
  ld a, b
  jr nz, write
  or #0x80
  jr write

; The joypad, the serial port and the timer. TMA leaves time between interrupts.
write_system:
  ld b, a
  ld a, c
  and #0x07
  ld c, a
  cp #TMA
  ld a, b
  jr nz, write
  and #0xbf
  jr write

write_tiles:
  ld b, a
  and #0x1f
  or #0x80
write_page:
  ld h, a
  ld l, c
  ld (hl), b
  ret

write_objects:
  ld b, a
  ld a, #0xfe
  jr write_page

; The bank controller, cartridge RAM and work RAM, any of which a DMA may be reading.
write_memory:
  ld b, a
  and #0xe0
  jr write_page

start_dma:
  bit 0, c
  ret z
  ld b, a
  and #0xe0
  bit 1, c
  jr z, 1$
  bit 2, c
  jr z, 1$
  ld a, b
  or #0xfe                    ; from OAM itself, or from the registers
1$:
  ldh (DMA), a
  ret

rare:
  ld b, a
  ld a, c
  cp #0x60
  jr c, 1$
  cp #0xc0
  jr c, 2$
  cp #0xd0
  jr c, sleep
  cp #0xd8
  jr c, 3$
  cp #0xdc
  jr c, 4$
  cp #0xff
  ret nz
  ldh (LCDC), a
  ld a, b
  ldh (LCDC), a
  put LCDC, 0xe3
  ret
1$:
  ld a, b
  ldh (IE), a
  ret
2$:
  ld a, b
  ldh (IF), a
  ret
3$:
  ld a, b
  ldh (NR52), a
  ret
4$:
  ldh (LY), a
  ret

sleep:
  put TAC, 0x05
  ld a, b
  or #0x04
  ldh (IE), a
  halt
read_timing:
  ldh a, (STAT)
  call note
  ldh a, (TIMA)
  call note
  ldh a, (IF)
  call note
  ldh a, (NR52)
  jr note

read_register:
  and #0x4f
  bit 0, c
  jr z, 1$
  or #0x30
1$:
  ld c, a
  ldh a, (c)
  jr note

read_objects:
  ld b, #0xfe
  ld a, (bc)

; Adds A to the checksum.
note:
  push hl
  ld hl, #0xff00+SUM
  add (hl)
  rlca
  ld (hl+), a
  adc (hl)
  ld (hl), a
  pop hl
  ret

; Changing the sources keeps any one of them from taking all the time. The timer stays, to end a HALT.
interrupt:
  call note
  ldh a, (TIMA)
  call note
  or #0x04
  ldh (IE), a
  pop af
  reti

.include "random.inc"
