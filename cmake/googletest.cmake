# SPDX-License-Identifier: ISC
# GoogleTest for a cross build, built from source as a part of it: the
# target has no GoogleTest to find, so a find_package(GTest) is answered with
# Debian's sources (package googletest, /usr/src/googletest) built into the
# build folder. Given as CMAKE_PROJECT_TOP_LEVEL_INCLUDES, as the cross
# presets do.
set(EXPTOOLS_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for the target in a cross build")

function(exptools_add_googletest)
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)  # nothing of it goes into an installation or a package
  add_subdirectory(${EXPTOOLS_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(library gtest gtest_main)
    # Another project's code: the warnings this project turns into errors are
    # not its own.
    set_property(TARGET ${library} PROPERTY COMPILE_WARNING_AS_ERROR OFF)
    set_property(TARGET ${library} APPEND PROPERTY COMPILE_OPTIONS -w)
  endforeach()
endfunction()

macro(exptools_provide_googletest method package)
  if("${package}" STREQUAL "GTest")
    if(NOT TARGET GTest::gtest AND EXISTS ${EXPTOOLS_GOOGLETEST_SOURCE}/CMakeLists.txt)
      exptools_add_googletest()
    endif()
    if(TARGET GTest::gtest)
      set(GTest_FOUND TRUE)
    else()
      message(WARNING "GoogleTest's sources are not in ${EXPTOOLS_GOOGLETEST_SOURCE} (Debian: googletest)")
    endif()
  endif()
endmacro()
cmake_language(SET_DEPENDENCY_PROVIDER exptools_provide_googletest SUPPORTED_METHODS FIND_PACKAGE)
