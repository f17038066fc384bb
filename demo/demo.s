; tovik's demo cartridge: a lake at dusk, and a boat to sail on it with the pad.
;
; The picture is in mode 1. HDMA cuts the layers into bands that scroll at their own speeds, and sways each
; line below the horizon:
;
;            BG1           BG2            BG3
;   sky      title         clouds         stars
;            shore         mountains      sun
;   lake     its image     their image    glitter
;            reeds
;
; The sky and the water themselves are the fixed colour, which HDMA changes on every line and colour math adds
; to BG3 and the black backdrop. The assembler draws all the artwork; see the files included at the end.

.include "demo/console.inc"
.include "demo/paint.inc"
.include "demo/upload.inc"

; The screen, in pixels
Lines     = 224
HighCloud = 40
LowCloud  = 80
Peaks     = 104
Treetops  = 128
Horizon   = 160
ReedTops  = 192
SunX      = 184
SunY      = 120

; Video memory, in words
SceneryTiles = $0000
LightTiles   = $4000
SpriteTiles  = $6000
Maps         = $7000

; The direction pad, in JOY1H
Right = 1
Left  = 2
Down  = 4
Up    = 8

EachLine = $80                ; in an HDMA table's line count: new data follows for every line

Gulls        = 3
StarPalettes = 6
SwellPhases  = 32

; Positions and speeds are in 1/256 pixel, so the high byte is the place on the screen.
.struct Axis
  position .word
  speed    .word
.endstruct

.struct Body
  across .tag Axis
  down   .tag Axis
.endstruct

.struct Object
  left       .byte
  top        .byte
  tile       .byte
  attributes .byte
.endstruct

; An HDMA entry for a layer's horizontal scroll.
.struct Band
  lines  .byte
  scroll .word
.endstruct

.zeropage
clock:      .res 2            ; counts frames
brightness: .res 1
facing:     .res 1            ; the boat's flip attribute
boat:       .tag Body
gulls:      .res Gulls * .sizeof(Body)
goal:       .res 2

.bss
objects:      .res 128 * .sizeof(Object)
object_sizes: .res 128 / 4

bg1_table:
title_band:       .tag Band
shore_band:       .tag Band
bg1_lake:         .res 1 + (ReedTops - Horizon) * 2
reed_band:        .tag Band
                  .res 1
bg2_table:
high_cloud_band:  .tag Band
low_cloud_band:   .tag Band
mountain_band:    .tag Band
bg2_lake:         .res 1 + (Lines - Horizon) * 2 + 1
bg3_table:
star_band:        .tag Band
sun_band:         .tag Band
bg3_lake:         .res 1 + (Lines - Horizon) * 2 + 1

.code
reset:
  enter_native
  clear_registers
  ldx #$1fff
: stz a:0,x
  dex
  bpl :-

  jsr upload_begin
  upload player, player_size, player_origin
  upload_end player_origin
  jsr load_picture
  jsr set_up_bands
  jsr set_up_objects
  jsr animate
  lda RDNMI
  put NMITIMEN, $81           ; NMI, and automatic reading of the pads

; A frame's work is done long before the beam reaches the lake, so the tables need no second copy.
@frame:
  wai
  jsr refresh
  jsr animate
  jsr steer
  bra @frame

nmi:
  bit RDNMI
irq:
  rti

.macro load_vram address, data, size
  put16 VMADDL, address
  dma 1, VMDATAL, data, size
.endmacro

.proc load_picture
  put VMAIN, $80
  load_vram SceneryTiles, scenery, scenery_size
  load_vram LightTiles, light, light_size
  load_vram SpriteTiles, sprites, sprites_size
  load_vram Maps, maps, maps_size
  dma 0, CGDATA, palettes, palettes_size
  put BGMODE, 1
  .repeat 3, layer
    put BG1SC + layer, >Maps + layer * 4
    put BG1VOFS + layer * 2, $ff  ; -1, as the screen begins at line 1
    sta BG1VOFS + layer * 2
  .endrepeat
  put BG12NBA, (SceneryTiles >> 12) * $11
  put BG34NBA, LightTiles >> 12
  put OBSEL, 3 << 5 | SpriteTiles >> 13  ; objects of 16 and 32 pixels
  put TM, %10111
  put CGADSUB, %100100
  rts
.endproc

.proc set_up_bands
  put title_band, Treetops - 1
  put shore_band, Horizon - Treetops + 1
  put bg1_lake, EachLine + ReedTops - Horizon
  put reed_band, Lines - ReedTops
  put high_cloud_band, LowCloud
  put low_cloud_band, Peaks - LowCloud
  put mountain_band, Horizon - Peaks
  put bg2_lake, EachLine + Lines - Horizon
  put star_band, Horizon / 2
  put sun_band, Horizon / 2
  put bg3_lake, EachLine + Lines - Horizon
  hdma 1, 2, BG1HOFS, bg1_table
  hdma 2, 2, BG2HOFS, bg2_table
  hdma 3, 2, BG3HOFS, bg3_table
  hdma 4, 2, COLDATA, red_and_green
  hdma 5, 0, COLDATA, blue
  rts
.endproc

.proc set_up_objects
  lda #Lines                  ; below the screen
  ldx #128 * .sizeof(Object) - 1
: sta objects,x
  dex
  bpl :-
  put object_sizes, %1010     ; the boat and its reflection are large
  put boat + Body::across + 1, 108
  put boat + Body::down + 1, Horizon - 4
  .repeat ::Gulls, gull
    put gulls + gull * .sizeof(Body) + Body::across + 1, 100 - gull * 24
    put gulls + gull * .sizeof(Body) + Body::down + 1, Peaks
  .endrepeat
  rts
.endproc

; What has to be done in the vertical blank.
.proc refresh
  put16 OAMADDL, 0
  dma 0, OAMDATA, objects, 128 * .sizeof(Object) + 128 / 4
  put HDMAEN, %111110
  lda brightness
  sta INIDISP
  cmp #15
  beq :+
  inc brightness
:
  rep #$20
  lda clock
  lsr
  lsr
  and #7 * 2
  tax
  sep #$20
  .repeat ::StarPalettes, star
    put CGADD, (2 + star) * 4 + 3
    .repeat 2, half
      lda twinkle + (star * 3 & 7) * 2 + half,x
      sta CGDATA
    .endrepeat
  .endrepeat
  rts
.endproc

.proc animate
  rep #$20
  inc clock
  jsr scroll_bands
  jsr ripple
  jsr fly
  sep #$20
  jmp draw_objects
.endproc

; Each band moves half as fast as the one before it.
.a16
.proc scroll_bands
  lda clock
  lsr
  sta reed_band + Band::scroll
  lsr
  sta shore_band + Band::scroll
  lsr
  sta high_cloud_band + Band::scroll
  lsr
  sta low_cloud_band + Band::scroll
  lsr
  sta mountain_band + Band::scroll
  rts
.endproc

; Sweeps each line of the lake aside by its swell.
.proc ripple
  lda clock
  and #(SwellPhases - 1) * 4
  .repeat 5                   ; a phase lasts 4 frames and takes 128 bytes
    asl
  .endrepeat
  tay
  ldx #0
line:
  lda swell,y
  sta bg3_lake + 1,x
  clc
  adc mountain_band + Band::scroll
  sta bg2_lake + 1,x
  cpx #(ReedTops - Horizon) * 2
  bcs :+
  lda swell,y
  adc shore_band + Band::scroll
  sta bg1_lake + 1,x
: iny
  iny
  inx
  inx
  cpx #(Lines - Horizon) * 2
  bne line
  rts
.endproc

; Divides A by a power of two, keeping its sign.
.macro shift_down places
  .repeat places
    cmp #$8000
    ror
  .endrepeat
.endmacro

; Moves an axis a part of the way to the position in A.
.macro follow axis, laziness
  lsr
  sta goal
  lda axis
  lsr
  eor #$ffff
  sec
  adc goal
  shift_down laziness
  clc
  adc axis
  sta axis
.endmacro

; Each gull keeps to its own place in the sky near the boat, and the later ones lag more.
.proc fly
  .repeat ::Gulls, gull
    lda boat + Body::across
    clc
    adc #(38 - gull * 19) * 256
    follow gulls + gull * .sizeof(Body) + Body::across, 4 + gull
    lda boat + Body::down
    sec
    sbc #(54 - (gull * 17) .mod 27) * 256
    follow gulls + gull * .sizeof(Body) + Body::down, 4 + gull
  .endrepeat
  rts
.endproc

; The pad pushes the boat along an axis, the water slows it, and it stops at the limits.
.macro sail axis, less, more, push, least, most
  .local stop, done
  lda axis + Axis::speed
  shift_down 4
  eor #$ffff
  sec
  adc axis + Axis::speed
  tax
  bmi :+
  beq :+
  dex                         ; the shift rounds down, and would leave a slow drift
: lda JOY1H
  and #less | more
  tay
  txa
  cpy #less
  bne :+
  sbc #push
: cpy #more
  bne :+
  adc #push - 1               ; and the carry
: sta axis + Axis::speed
  clc
  adc axis + Axis::position
  cmp #(least) * 256
  bcc stop
  cmp #(most) * 256
  bcs stop
  sta axis + Axis::position
  bra done
stop:
  stz axis + Axis::speed
done:
.endmacro

.a8
.proc steer
: lda HVBJOY                  ; the pads are still being read
  lsr
  bcs :-
  lda JOY1H
  and #Left | Right
  beq :+
  and #Left
  .repeat 5
    asl
  .endrepeat
  sta facing
: rep #$20
  sail boat + Body::across, Left, Right, 24, 4, 216
  sail boat + Body::down, Up, Down, 12, Horizon - 26, Lines - 40
  sep #$20
  rts
.endproc

; Leaves in X the step, of eight, that an animation has reached, which takes 2^`pace` frames over each.
.macro animation pace, lead
  rep #$20
  lda clock
  clc
  adc #lead
  shift_down pace
  and #7
  tax
  sep #$20
.endmacro

.proc draw_objects
  hull  = objects
  image = objects + .sizeof(Object)
  lda boat + Body::across + 1
  sta hull + Object::left
  sta image + Object::left
  animation 4, 0
  lda boat + Body::down + 1
  clc
  adc bobbing,x
  sta hull + Object::top
  adc #32
  sta image + Object::top
  put hull + Object::tile, BoatTile
  animation 3, 0
  lda rippling,x
  sta image + Object::tile
  lda facing
  ora #2 << 4                 ; behind the reeds
  sta hull + Object::attributes
  ora #1 << 1                 ; in the lake's colours
  sta image + Object::attributes

  .repeat ::Gulls, gull
    .scope
      bird = objects + (2 + gull) * .sizeof(Object)
      lda gulls + gull * .sizeof(Body) + Body::across + 1
      sta bird + Object::left
      animation 3, gull * 21
      lda gulls + gull * .sizeof(Body) + Body::down + 1
      sec
      sbc bobbing,x
      sta bird + Object::top
      lda flapping,x
      sta bird + Object::tile
      put bird + Object::attributes, 2 << 4
    .endscope
  .endrepeat
  rts
.endproc

.rodata
bobbing:
  .byte 0, 0, 0, 1, 1, 1, 1, 0
flapping:
  .repeat 8, step
    .byte GullTile + (.strat("01232111", step) - '0') * 2
  .endrepeat
rippling:
  .repeat 8, step
    .byte ReflectionTile + step .mod 4 * 4
  .endrepeat

; Twice over, so that each palette can start at its own place.
twinkle:
  .repeat 2
    ramp $e0d8c0, $505058, 4
    ramp $707070, $ffffe8, 4
  .endrepeat

; How far each line of the lake is swept aside, for each phase. The waves grow longer and taller as they near.
swell:
  .repeat SwellPhases, moment
    .scope
      .repeat ::Lines - ::Horizon, line
        sine sway, 36000 / (line + 24) + moment * 4, ::SwellPhases * 4, 1 + line / 16
        .word .loword(sway)
      .endrepeat
    .endscope
  .endrepeat

.include "demo/sound.inc"

.segment "BANK1"
scenery:
  tiles Blank, 8, 8, 4, peek
  .include "demo/title.inc"
  .include "demo/landscape.inc"
scenery_size = * - scenery

.segment "BANK2"
light:
  next_tile .set 0
  new_canvas
  tiles Darkness, 8, 8, 2, peek
  .include "demo/light.inc"
light_size = * - light

sprites:
  .include "demo/sprites.inc"
sprites_size = * - sprites

gradient_tables

maps:
  new_canvas                  ; BG1
  place Title, 6, 2, 2 * Palette
  caption "SUPER FAMICOM EMULATOR", 10, 2 * Palette
  place Shore, 0, Treetops / 8, 5 * Palette
  place Shore, 0, Horizon / 8, 7 * Palette | Upturned
  place Reeds, 0, ReedTops / 8, 5 * Palette | InFront
  tile_map

  new_canvas                  ; BG2
  place Clouds, 0, HighCloud / 8, 3 * Palette
  place Mountains, 0, Peaks / 8, 4 * Palette
  place Mountains, 0, Horizon / 8, 6 * Palette | Upturned
  tile_map

  new_canvas                  ; BG3
  place_stars
  place Sun, SunX / 8 - 6, SunY / 8 - 6, 0
  place Glitter, 0, Horizon / 8, 1 * Palette
  tile_map
maps_size = * - maps

.macro reflected palette
  tint .set $301c70
  tint_percent .set 34
  palette
  tint_percent .set 0
.endmacro

palettes:
  light_palettes
  title_palette
  cloud_palette
  mountain_palette
  shore_palette
  reflected mountain_palette
  reflected shore_palette
  sprite_palette
  reflected sprite_palette
palettes_size = * - palettes

header "TOVIK DEMO"
