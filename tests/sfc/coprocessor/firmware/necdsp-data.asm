; Fractions of both signs, none like its neighbour.
.repeat 1024, index
  .word (index * index * 37 + $8123) & $ffff
.endrepeat
