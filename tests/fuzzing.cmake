# The parsers of outside files are fuzzed by a second, small build made with
# clang (libFuzzer and its sanitizers need it), configured and built together
# with this one into build/fuzz; CTest runs each fuzzer for a few seconds.
find_program(MB_FUZZ_CXX NAMES clang++-14 clang++)
if(NOT MB_FUZZ_CXX)
  message(WARNING "clang++ was not found, so the parser fuzzers are left out; "
                  "tools/install-deps installs it")
  return()
endif()

include(ExternalProject)
set(MB_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
set(MB_FUZZ_ARGS
  -DCMAKE_CXX_COMPILER=${MB_FUZZ_CXX}
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DMB_SOURCE_DIR=${CMAKE_SOURCE_DIR})
if(CCACHE_PROGRAM)
  list(APPEND MB_FUZZ_ARGS -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM})
endif()
ExternalProject_Add(parser_fuzzers
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz
  BINARY_DIR ${MB_FUZZ_DIR}
  CMAKE_ARGS ${MB_FUZZ_ARGS}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel 2
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  TEST_COMMAND "")

# The fuzzers of MIME files, web pages, clipboard blocks, what a TWAIN
# source hands back, the text search and PDF files are named after what
# they read.
foreach(kind spool draw tiff bmp gif ini csv command_line hand_over mht_unpack html_charset
             html_text twain_container strip_copy clipboard_block search_expression search_match
             search_file pdf_text pdf_line pdf_inflate)
  if(kind MATCHES "^(mht|html|twain|strip|clipboard|search|pdf)_")
    set(test_name fuzz_${kind})
  else()
    set(test_name fuzz_${kind}_parser)
  endif()
  add_test(NAME ${test_name}
    COMMAND ${CMAKE_COMMAND}
      -DFUZZER=${MB_FUZZ_DIR}/${kind}_fuzzer
      -DSEEDS=${MB_FUZZ_DIR}/make_fuzz_seeds
      -DKIND=${kind}
      -DWORK=${MB_FUZZ_DIR}/run-${kind}
      -DDICTIONARY=${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${kind}.dict
      -DSECONDS=5
      -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run_fuzzer.cmake)
endforeach()
