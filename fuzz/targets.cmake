# SPDX-License-Identifier: ISC
# The fuzz targets, fuzz_NAME built from fuzz/fuzz_NAME.cpp, and their tests.
# The fuzz preset's own tests and the test command's both register them here.
set(EXPTOOLS_FUZZ_TARGETS exp stackexp miniexp differential)
if(freestanding_exists)
  list(APPEND EXPTOOLS_FUZZ_TARGETS memory_routines)
endif()

# exptools_fuzz_tests(BUILD_DIR SECONDS [DEPENDS TEST]): a test fuzz.NAME for
# each target, run by fuzz/run.sh from BUILD_DIR for SECONDS, and the test
# fuzz.a_finding_fails, which runs a target that fails on every input and
# must fail. Status 77 is fuzz/run.sh's "not built", a skip; a finding is 1.
function(exptools_fuzz_tests build_dir seconds)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "DEPENDS" "")
  foreach(target ${EXPTOOLS_FUZZ_TARGETS} always_fails)
    set(test fuzz.${target})
    if(target STREQUAL "always_fails")
      set(test fuzz.a_finding_fails)
    endif()
    add_test(NAME ${test} COMMAND ${PROJECT_SOURCE_DIR}/fuzz/run.sh ${build_dir} ${seconds} fuzz_${target})
    set_tests_properties(${test} PROPERTIES LABELS fuzz SKIP_RETURN_CODE 77 TIMEOUT 600)
    if(arg_DEPENDS)
      set_tests_properties(${test} PROPERTIES DEPENDS ${arg_DEPENDS})
    endif()
  endforeach()
  set_tests_properties(fuzz.a_finding_fails PROPERTIES WILL_FAIL TRUE)
endfunction()
