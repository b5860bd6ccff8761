include(GoogleTest)

# vantorra_test_suite(NAME SOURCES... LIBS...): one GoogleTest binary registered with ctest.
function(vantorra_test_suite name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT VANTORRA_TESTS OR NOT ARG_SOURCES)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/TestMain.cpp)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        VANTORRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VANTORRA_BINARY_DIR="${PROJECT_BINARY_DIR}")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# vantorra_fuzz_target(NAME SOURCES... LIBS... CORPUS dir): a libFuzzer target with clang and
# VANTORRA_FUZZ; otherwise a plain program that replays the seed corpus, run by ctest.
function(vantorra_fuzz_target name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT VANTORRA_TESTS)
        return()
    endif()
    if(VANTORRA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        add_executable(${name} ${ARG_SOURCES})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    else()
        add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayCorpusMain.cpp)
        add_test(NAME ${name}_corpus COMMAND ${name} ${ARG_CORPUS})
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
