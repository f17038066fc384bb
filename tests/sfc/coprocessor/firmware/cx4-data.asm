; Numbers whose three bytes all differ.
.repeat 1024, index
  .faraddr (index * index * 1237 + $030201) & $ffffff
.endrepeat
