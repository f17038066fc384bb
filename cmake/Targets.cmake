# The two kinds of thing that the product is made of: layers of code, and cartridges.

# tovik_layer(<folder> [USES <target>...])
# Makes the sources under a folder one static library, named after the folder's last component.
function(tovik_layer folder)
  cmake_parse_arguments(arg "" "" "USES" ${ARGN})
  cmake_path(GET folder FILENAME name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.S)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_USES})
  # Batches change what the compiler inlines before the link, and with it the shipped library's speed: they are
  # for builds that are not shipped, such as the sanitizers', where reading the headers is half the work.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${TOVIK_UNITY})
endfunction()

# tovik_cartridge(<image> <source> [<dependency>...])
# Assembles a 65816 source into a cartridge image. The layout is LoROM, unless the source has a linker script
# of its own name beside it.
function(tovik_cartridge image source)
  cmake_path(ABSOLUTE_PATH source)
  cmake_path(REPLACE_EXTENSION source .cfg OUTPUT_VARIABLE layout)
  if(NOT EXISTS ${layout})
    set(layout ${PROJECT_SOURCE_DIR}/demo/lorom.cfg)
  endif()
  cmake_path(GET image PARENT_PATH folder)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(
    OUTPUT ${image}
    COMMAND ca65 --cpu 65816 -I ${PROJECT_SOURCE_DIR} --create-dep ${image}.d -o ${image}.o ${source}
    COMMAND sed -i "s|^${image}.o:|${image}:|" ${image}.d
    COMMAND ld65 -C ${layout} -o ${image} ${image}.o
    DEPENDS ${source} ${layout} ${ARGN}
    DEPFILE ${image}.d
    VERBATIM)
endfunction()
