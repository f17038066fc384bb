; For the Game Boy Color: doubles its speed, and copies its first 64 bytes to video RAM, half at once and half
; in the horizontal blanks.

.include "hardware.inc"
.area ROM (ABS)

.org 0x0100
  put BOOT, 0x11
  put KEY1, 0x01
  stop

  put HDMA1, 0x01
  put HDMA2, 0x0f
  put HDMA3, 0xe1             ; the top three bits do not count
  put HDMA4, 0x00
  put HDMA5, 0x01
  put HDMA5, 0x81
  put LCDC, 0x80
  halt
