# kvo_core_library(name sub deps...): the .cpp files of src/<sub> (not its qt/
# subfolder) as static library name, linking deps publicly.
function(kvo_core_library name sub)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${sub}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  add_dependencies(${name} kvo_layers)
endfunction()

# The include order of src/: every file may include only its own folder and
# the folders of the layers below it (see cmake/CheckLayers.cmake). The check
# runs whenever a file of src/ changes and fails the build on a violation.
function(kvo_layer_check)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/kvo_layers.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking the include layers of src/")
  add_custom_target(kvo_layers ALL DEPENDS ${stamp})
endfunction()

# One test executable per folder of tests/: tests/<sub>/*.cpp -> test_<sub>.
# Files under tests/<sub>/tsan/ form test_<sub>_tsan (label tsan, also built in
# the ThreadSanitizer build); files under tests/<sub>/qt/ form test_<sub>_qt
# (label gui, linked with the Qt side); files under tests/<sub>/gl/ form
# test_<sub>_gl (label gl: OpenGL tests, run on a real X display such as
# xvfb-run, with leak detection off since Mesa leaks at exit). A folder's own
# library, registered as KVO_LIBRARY_<sub>, is linked into all of them; its GL
# library, registered as KVO_GL_LIBRARY_<sub>, into the gl tests.
function(kvo_test_folder sub)
  set(dir ${CMAKE_SOURCE_DIR}/tests/${sub})
  file(GLOB plain CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB tsan CONFIGURE_DEPENDS ${dir}/tsan/*.cpp)
  file(GLOB gui CONFIGURE_DEPENDS ${dir}/qt/*.cpp)
  file(GLOB gl CONFIGURE_DEPENDS ${dir}/gl/*.cpp)
  get_property(library GLOBAL PROPERTY KVO_LIBRARY_${sub})
  if(plain AND NOT KVO_TSAN)
    kvo_make_test(test_${sub} "" ${plain})
    if(library)
      target_link_libraries(test_${sub} PRIVATE ${library})
    endif()
  endif()
  get_property(gl_library GLOBAL PROPERTY KVO_GL_LIBRARY_${sub})
  if(gl AND gl_library AND KVO_GUI AND NOT KVO_TSAN)
    kvo_make_test(test_${sub}_gl "gl" ${gl})
    target_link_libraries(test_${sub}_gl PRIVATE kvoqt ${gl_library})
  endif()
  if(tsan)
    kvo_make_test(test_${sub}_tsan "tsan" ${tsan})
    target_link_libraries(test_${sub}_tsan PRIVATE ${library})
  endif()
  if(gui AND KVO_GUI AND NOT KVO_TSAN)
    kvo_make_test(test_${sub}_qt "gui" ${gui})
    target_link_libraries(test_${sub}_qt PRIVATE kvoqt ${library})
    # A subsystem's window library, registered as KVO_WINDOW_LIBRARY_<sub>.
    get_property(window GLOBAL PROPERTY KVO_WINDOW_LIBRARY_${sub})
    if(window)
      target_link_libraries(test_${sub}_qt PRIVATE ${window})
    endif()
  endif()
endfunction()

function(kvo_make_test name label)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kvocore kvotestsupport GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Tests find the program folder (starter tileset) through KVO_TEST_BIN_DIR.
  target_compile_definitions(${name} PRIVATE KVO_TEST_BIN_DIR="${KVO_BIN_DIR}")
  if(label STREQUAL "gl")
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES LABELS ${label}
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1" DISCOVERY_TIMEOUT 60)
  elseif(label)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES LABELS ${label}
                         DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
