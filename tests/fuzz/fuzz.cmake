# The fuzzing targets: a short pass among the tests, and the two programs that scripts/fuzz runs at length.

set(here ${CMAKE_CURRENT_LIST_DIR})

add_library(fuzz-targets OBJECT ${here}/console.cpp ${here}/damage.cpp ${here}/games.cpp ${here}/loading.cpp
                                ${here}/programs.cpp ${here}/watchdog.cpp)
target_link_libraries(fuzz-targets PUBLIC test-machine importer host)
target_compile_definitions(fuzz-targets PUBLIC $<$<BOOL:${TOVIK_SANITIZE}>:TOVIK_SANITIZE>)
target_compile_options(fuzz-targets PUBLIC -O1 -fno-lto)

add_executable(test-fuzz ${here}/endurance.cpp ${here}/pass.cpp)
target_link_libraries(test-fuzz PRIVATE fuzz-targets GTest::gtest_main)
gtest_discover_tests(test-fuzz DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)

add_executable(tovik-fuzz ${here}/main.cpp)
target_link_libraries(tovik-fuzz PRIVATE fuzz-targets)
tovik_link_plainly(test-fuzz tovik-fuzz)

# libFuzzer needs the parsers compiled anew, with its counters.
if(TOVIK_SANITIZE)
  add_executable(tovik-fuzz-parsers EXCLUDE_FROM_ALL ${here}/parsers.cpp $<TARGET_PROPERTY:kesl,SOURCES>
                                                     $<TARGET_PROPERTY:importer,SOURCES>)
  target_include_directories(tovik-fuzz-parsers PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(tovik-fuzz-parsers PRIVATE -fsanitize=fuzzer)
  target_link_options(tovik-fuzz-parsers PRIVATE -fsanitize=fuzzer)
endif()
