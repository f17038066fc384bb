# tovik_game_boy_image(<image> <source> <size>)
function(tovik_game_boy_image image source size)
  set(includes ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/programs)
  cmake_path(GET source STEM name)
  set(work ${PROJECT_BINARY_DIR}/programs/gb/${name})
  cmake_path(GET image PARENT_PATH folder)
  file(MAKE_DIRECTORY ${folder} ${PROJECT_BINARY_DIR}/programs/gb)
  add_custom_command(
    OUTPUT ${image}
    COMMAND sdasgb -I${includes} -o ${work}.rel ${source}
    COMMAND sdldgb -n -i ${work}.ihx ${work}.rel
    COMMAND makebin -s ${size} ${work}.ihx ${image}
    DEPENDS ${source} ${includes}/hardware.inc ${includes}/random.inc
    VERBATIM)
endfunction()

set(here ${CMAKE_CURRENT_LIST_DIR})
set(programs ${PROJECT_BINARY_DIR}/programs/gb)
set(game_boy_images ${programs}/color.gbc)
tovik_game_boy_image(${programs}/color.gbc ${here}/programs/color.asm 32768)
foreach(source IN ITEMS programs/scene programs/self-test ../workloads/busy ../workloads/scramble)
  cmake_path(GET source FILENAME name)
  tovik_game_boy_image(${programs}/${name}.gb ${here}/${source}.asm 32768)
  list(APPEND game_boy_images ${programs}/${name}.gb)
endforeach()
add_custom_target(game-boy-programs DEPENDS ${game_boy_images})

# With these, the build's "standins" serves as a system folder in which Game Boy games can be played.
set(standins ${PROJECT_BINARY_DIR}/standins/SGB.sfc)
tovik_cartridge(${programs}/super-game-boy.sfc ${here}/../standins/program.s)
add_custom_command(
  OUTPUT ${standins}/program.rom
  COMMAND ${CMAKE_COMMAND} -E copy ${programs}/super-game-boy.sfc ${standins}/program.rom
  DEPENDS ${programs}/super-game-boy.sfc)
tovik_game_boy_image(${standins}/sgb1.boot.rom ${here}/../standins/boot.asm 256)
add_custom_target(standins ALL DEPENDS ${standins}/program.rom ${standins}/sgb1.boot.rom)
