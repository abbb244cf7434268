# Every folder of src/ is one module: a static library of the .cpp files
# below it. A folder's CMakeLists.txt says only its name and what it needs,
# so folders can be worked on apart without touching a shared list.
#
#   pv_module(<target> [QT] [DEPENDS <targets>...] [LIBS <libs>...])
#
# QT links Qt privately: only platform modules may, so application code
# cannot include a Qt header (its include paths are not given to users).
function(pv_module target)
  cmake_parse_arguments(ARG "QT" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  # Each module's headers are reachable only through an include root of its
  # own that holds just its folder, and only the roots of the modules a
  # target links reach it: including a header of a module not named in
  # DEPENDS fails to compile rather than building by luck.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/module_include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  set_property(GLOBAL PROPERTY PV_MODULE_DEPENDS_${target} "${ARG_DEPENDS}")
  set_property(GLOBAL PROPERTY PV_MODULE_FOLDER_${target} "${folder}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  if(ARG_LIBS)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  endif()
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE Qt6::Widgets Qt6::Gui Qt6::Core Qt6::PrintSupport Qt6::Svg)
  endif()
  set_property(GLOBAL APPEND PROPERTY PV_MODULES ${target})
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, but those named
# in the arguments.
function(pv_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(leaf ${child} NAME)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt AND NOT leaf IN_LIST ARGN)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Seconds a test program may run: sanitizer builds run several times slower.
if(PV_ASAN)
  set(PV_TEST_TIMEOUT 1200)
else()
  set(PV_TEST_TIMEOUT 300)
endif()

# One test program per folder of tests/:
#   pv_test(<name> [DEPENDS <targets>...] [QT] [PROGRAMS <programs>...])
# It runs under CTest with the offscreen platform; the shared test main
# gives every program its own temporary HOME and XDG_CONFIG_HOME. PROGRAMS
# names the outside programs it runs (including those our libraries start,
# such as Ghostscript for GraphicsMagick): the test main stops with one line
# naming the package to install when one is not on the PATH.
function(pv_test name)
  cmake_parse_arguments(ARG "QT" "" "DEPENDS;LIBS;PROGRAMS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(JOIN ARG_PROGRAMS " " programs)
  set(programsSource ${CMAKE_CURRENT_BINARY_DIR}/${name}_required_programs.cpp)
  file(CONFIGURE OUTPUT ${programsSource} CONTENT
       "#include \"support/required_programs.h\"\nconst char* const pvtest::kRequiredPrograms = \"@programs@\";\n"
       @ONLY)
  add_executable(${name} ${sources} ${programsSource})
  target_link_libraries(${name} PRIVATE pv_testsupport ${ARG_DEPENDS} ${ARG_LIBS})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Gui Qt6::Core Qt6::PrintSupport Qt6::Test)
  endif()
  target_compile_definitions(${name} PRIVATE
    PV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PV_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  pv_add_resources(${name})
  pv_add_test_resources(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${PV_TEST_TIMEOUT})
endfunction()

# One Google Benchmark program per file of bench/: pv_bench(<name> <source> [DEPENDS ...])
function(pv_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPENDS} ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY PV_BENCHES ${name})
endfunction()

# One fuzz target per file of fuzz/: pv_fuzz(fuzz_<name> <source> [DEPENDS ...] [LIBS ...]).
# With PV_FUZZ a libFuzzer program. In the everyday build the same source is
# linked with the seed runner instead and is the test fuzz_<name>, which runs
# the target on each seed of fuzz/corpus/<name>/: every build compiles every
# target, and every test run checks it against its seeds.
function(pv_fuzz name source)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} ${ARG_LIBS})
  if(PV_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE pv_fuzz_seed_runner)
    string(REGEX REPLACE "^fuzz_" "" seeds ${name})
    add_test(NAME ${name} COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${seeds})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${PV_TEST_TIMEOUT})
  endif()
  set_property(GLOBAL APPEND PROPERTY PV_FUZZERS ${name})
endfunction()

# The resource tables and artwork of res/ are compiled into each program
# that runs the application's code (the program and the test programs), so
# ":/res/..." paths work everywhere without an explicit resource init.
function(pv_add_resources target)
  pv_add_resource_tree(${target} ${PROJECT_SOURCE_DIR} "pv_res_${target}")
endfunction()

# Tables only the tests use live in tests/data/res/, laid out as res/ is;
# pv_test adds them to test programs only, under the same ":/res/..." names.
function(pv_add_test_resources target)
  pv_add_resource_tree(${target} ${PROJECT_SOURCE_DIR}/tests/data "pv_testres_${target}")
endfunction()

# Compiles <base>/res/* (but CMakeLists.txt and README.md) into `target`
# as ":/res/...".
function(pv_add_resource_tree target base resourceName)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${base} ${base}/res/*)
  list(FILTER files EXCLUDE REGEX "(CMakeLists.txt|README.md)$")
  # Relative names would be looked up below the calling folder.
  list(TRANSFORM files PREPEND "${base}/")
  if(files)
    qt_add_resources(${target} ${resourceName} PREFIX "/" BASE ${base} FILES ${files})
  endif()
endfunction()
