; LY and STAT through the first two lines after the display is switched on. For each delay n from 0 to 226,
; the program switches the display off and on, and reads LY in the machine cycle that ends 4 * (n + 3) clocks
; after the write: from the third cycle, the first that an instruction after the write can read in, to the
; second of the third line, which shows the first. Then it does the same with STAT. Of each it notes the low
; three bits: all of LY, which stays below 8, and the match and the mode of STAT.

.include "hardware.inc"
.area ROM (ABS)

FINDINGS = 0xc000
DELAYS = 227

entry
  ld sp, #0xdfff
  ld de, #FINDINGS
  ld c, #LY
  call sample
  ld c, #STAT
  call sample
1$:
  jr 1$

; Reads the register at C after each delay in turn.
sample:
  ld b, #0
next:
  into_sled sled_end
  put LCDC, 0x00
  put LCDC, 0x80              ; on at the end of the machine cycle that counts as 0
  jp (hl)                     ; 1, then n of the sled
sled:
  wait DELAYS
sled_end:
  ldh a, (c)                  ; read in n + 3
  and #0x07
  report
  inc b
  ld a, b
  cp #DELAYS
  jp nz, next
  ret
