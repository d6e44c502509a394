# Adds every .cpp of src/<sub> (not its qt/ subfolder) to kvocore.
function(kvo_glob_core_sources sub)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${sub}/*.cpp)
  if(srcs)
    target_sources(kvocore PRIVATE ${srcs})
  endif()
endfunction()

# One test executable per folder of tests/: tests/<sub>/*.cpp -> test_<sub>.
# Files under tests/<sub>/tsan/ form test_<sub>_tsan (label tsan, also built in
# the ThreadSanitizer build); files under tests/<sub>/qt/ form test_<sub>_qt
# (label gui, linked with the Qt side).
function(kvo_test_folder sub)
  set(dir ${CMAKE_SOURCE_DIR}/tests/${sub})
  file(GLOB plain CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB tsan CONFIGURE_DEPENDS ${dir}/tsan/*.cpp)
  file(GLOB gui CONFIGURE_DEPENDS ${dir}/qt/*.cpp)
  # A subsystem's own library outside the core, registered as KVO_LIBRARY_<sub>.
  get_property(library GLOBAL PROPERTY KVO_LIBRARY_${sub})
  if(plain AND NOT KVO_TSAN)
    kvo_make_test(test_${sub} "" ${plain})
    if(library)
      target_link_libraries(test_${sub} PRIVATE ${library})
    endif()
  endif()
  if(tsan)
    kvo_make_test(test_${sub}_tsan "tsan" ${tsan})
  endif()
  if(gui AND KVO_GUI AND NOT KVO_TSAN)
    kvo_make_test(test_${sub}_qt "gui" ${gui})
    target_link_libraries(test_${sub}_qt PRIVATE kvoqt)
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
  if(label)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES LABELS ${label}
                         DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
