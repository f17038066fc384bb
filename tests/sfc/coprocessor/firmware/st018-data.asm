; Words whose sum needs all 32 bits.
.repeat 8192, index
  .dword index * index * 29 + $1234
.endrepeat
