SECTIONS {
  .text 0 : { *(.text*) *(.rodata*) }
  /DISCARD/ : { *(.ARM.exidx*) }
}
