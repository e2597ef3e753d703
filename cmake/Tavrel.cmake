# Shared build helpers. Every library globs its own folder, so adding a unit never touches a build file.

# Warnings are errors on our code in every build type. The compiler's known false alarms are turned
# off here and nowhere else, each with the reason it is false.
function(tavrel_warnings target)
  set(gcc12 "$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>")
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    # g++ reports the moves of a std::variant as maybe-uninitialized from -O2 on: the flow analysis
    # does not follow the index that says which alternative is alive.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>
    # g++ 12 at -O3 reports std::string's own insert and operator+ (a literal prepended to a string)
    # as a memcpy whose ranges may overlap by some 2^63 bytes: it follows a path the length checks of
    # basic_string rule out (GCC bug 105329, fixed in g++ 13).
    $<${gcc12}:-Wno-restrict>)
endfunction()

# The layers: the Tavrel libraries each target may use. A layered target compiles against the
# headers of itself and of these only (each library exposes its own folder's headers and nothing
# else), and configure fails when a target links a Tavrel library its row does not name, so a wrong
# include fails the build. An entry lib(folder/Header.h) grants that one header of lib (and shows it
# to the target's users too, since the target's own headers may include it).
# Folders not built yet have their rows already.
set(TAVREL_USES_tavrel_core "")                                   # src/core
set(TAVREL_USES_tavrel_loc tavrel_core)                           # src/loc
set(TAVREL_USES_tavrel_rules tavrel_core tavrel_loc)              # src/rules
# src/quillset: the standard library, and the platform's text and font interfaces: the text
# component and its scene object (QuillFont sits next to it), the font assets and font files; for
# the diagnostics report the scene, an image, a button and the log; and what those headers include.
set(TAVREL_USES_quillset)
foreach(header Label FontAsset FontFile Component Object Space Affine Align Color Graphic Handle LayoutSource Rect
               LayoutController FadeGroup RectMask
               Scene Input Routines Routine Screen Time TimeSource Image Sprite Button PointerHandler PointerEvent Log
               RectTransform RichText TextLayout Textual Texture Vec2)
  list(APPEND TAVREL_USES_quillset "tavrel_platform(platform/${header}.h)")
endforeach()
# src/platform: third-party libraries. Of the core it sees the JSON values (the desktop plugin and
# the preference file read and write JSON) and the log sink, which it writes to its log with the
# text library's warnings; nothing else of either.
set(TAVREL_USES_tavrel_platform "tavrel_core(core/Json.h)" "tavrel_core(core/Sink.h)" "quillset(quillset/QuillLog.h)")
set(TAVREL_USES_tavrel_demo tavrel_platform quillset)             # src/platform/demo
# src/ui and src/app call each other (the host's services and the shell), one link unit in effect.
set(TAVREL_USES_tavrel_ui tavrel_core tavrel_loc tavrel_rules quillset tavrel_platform tavrel_app)
set(TAVREL_USES_tavrel_app tavrel_core tavrel_loc tavrel_rules tavrel_platform tavrel_ui)
set(TAVREL_USES_tavrel_screens tavrel_core tavrel_loc tavrel_rules quillset tavrel_platform tavrel_ui tavrel_app)
# src/app/desktop: the app on the desktop, over every layer; the process links it.
set(TAVREL_USES_tavrel_desktop tavrel_core tavrel_loc tavrel_rules quillset tavrel_platform tavrel_ui tavrel_app
    tavrel_screens)
set(TAVREL_USES_tavrel_parity tavrel_core tavrel_loc tavrel_rules) # tools/parity
set(TAVREL_USES_tavrel-parity tavrel_parity)
set(TAVREL_USES_tavrel-texts tavrel_core tavrel_loc)               # tools/texts
# tools/service: the stand-in service speaks JSON and escapes links as the client does.
set(TAVREL_USES_tavrel_service tavrel_core "tavrel_platform(platform/Uri.h)")
set(TAVREL_USES_tavrel-service tavrel_service)
set(TAVREL_LAYERED tavrel_core tavrel_loc tavrel_rules quillset tavrel_platform tavrel_demo tavrel_ui tavrel_app
    tavrel_screens tavrel_desktop tavrel_parity tavrel-parity tavrel-texts tavrel_service tavrel-service)

# tavrel_layer(target FOLDER dir): gives target the include root of its own headers (dir's *.h, as
# "<dir below src/ or tools/>/Name.h") and links what its row of the table allows.
function(tavrel_layer target)
  cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
  if(NOT target IN_LIST TAVREL_LAYERED)
    message(FATAL_ERROR "${target} has no row in the layer table (cmake/Tavrel.cmake)")
  endif()
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  if(ARG_FOLDER)
    file(RELATIVE_PATH prefix ${CMAKE_SOURCE_DIR} ${ARG_FOLDER})
    string(REGEX REPLACE "^(src|tools)/" "" prefix ${prefix})
    file(GLOB headers CONFIGURE_DEPENDS ${ARG_FOLDER}/*.h)
    file(MAKE_DIRECTORY ${root}/own/${prefix})
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/own/${prefix}/${name} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root}/own)
  endif()
  foreach(use ${TAVREL_USES_${target}})
    if(use MATCHES "^([^(]+)[(](.+)[)]$")
      # One header of a library, named as it is included; the library may come later in the build.
      set(lib ${CMAKE_MATCH_1})
      set(rel ${CMAKE_MATCH_2})
      set(header "")
      foreach(base src tools)
        if(EXISTS ${CMAKE_SOURCE_DIR}/${base}/${rel})
          set(header ${CMAKE_SOURCE_DIR}/${base}/${rel})
        endif()
      endforeach()
      if(NOT header)
        message(FATAL_ERROR "layers: ${target} is granted ${use}, which does not exist")
      endif()
      get_filename_component(reldir ${rel} DIRECTORY)
      file(MAKE_DIRECTORY ${root}/granted/${reldir})
      file(CREATE_LINK ${header} ${root}/granted/${rel} SYMBOLIC)
      target_include_directories(${target} PUBLIC ${root}/granted)
      target_link_libraries(${target} PRIVATE $<LINK_ONLY:$<TARGET_NAME_IF_EXISTS:${lib}>>)
    else()
      # A library of a folder not built yet is simply absent.
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_libraries(${target} PRIVATE $<TARGET_NAME_IF_EXISTS:${use}>)
      else()
        target_link_libraries(${target} PUBLIC $<TARGET_NAME_IF_EXISTS:${use}>)
      endif()
    endif()
  endforeach()
endfunction()

# Fails configure when a layered target links a Tavrel library its row of the table does not name,
# however the link was made. The top-level CMakeLists.txt runs it once every folder is in.
function(tavrel_check_layers)
  foreach(target ${TAVREL_LAYERED})
    if(NOT TARGET ${target})
      continue()
    endif()
    set(allowed "")
    foreach(use ${TAVREL_USES_${target}})
      string(REGEX REPLACE "[(].*[)]$" "" use ${use})
      list(APPEND allowed ${use})
    endforeach()
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link ${links} ${interface})
      foreach(unwrap 1 2)
        string(REGEX REPLACE "^[$]<(LINK_ONLY|TARGET_NAME_IF_EXISTS):(.*)>$" "\\2" link "${link}")
      endforeach()
      if(link IN_LIST TAVREL_LAYERED AND NOT link IN_LIST allowed AND NOT link STREQUAL target)
        message(FATAL_ERROR "layers: ${target} may not use ${link} (its row in cmake/Tavrel.cmake: ${allowed})")
      endif()
    endforeach()
  endforeach()
endfunction()

# tavrel_library(name [DEPS lib...]): a static library of every .cpp in the calling folder, using
# the Tavrel libraries its row of the layer table names and the third-party libraries DEPS names.
function(tavrel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tavrel_library(${name}): unknown ${ARG_UNPARSED_ARGUMENTS}; the Tavrel libraries it "
                        "uses are its row of the layer table in cmake/Tavrel.cmake")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  tavrel_layer(${name} FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  tavrel_warnings(${name})
endfunction()

# The Unicode Character Database every generated Unicode table is made from.
set(TAVREL_UCD_DIR /usr/share/unicode CACHE PATH "Unicode Character Database (Debian package unicode-data)")

# tavrel_ucd_table(target GENERATOR name.py OUTPUT file INPUTS file...): runs scripts/ucd/name.py on
# TAVREL_UCD_DIR into the calling folder's build folder and builds the output into target. INPUTS
# are the database files it reads, so a new database regenerates it.
function(tavrel_ucd_table target)
  cmake_parse_arguments(ARG "" "GENERATOR;OUTPUT" "INPUTS" ${ARGN})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(generator ${CMAKE_SOURCE_DIR}/scripts/ucd/${ARG_GENERATOR})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT})
  list(TRANSFORM ARG_INPUTS PREPEND ${TAVREL_UCD_DIR}/)
  add_custom_command(
    OUTPUT ${output}
    COMMAND Python3::Interpreter ${generator} ${TAVREL_UCD_DIR} ${output}
    DEPENDS ${generator} ${CMAKE_SOURCE_DIR}/scripts/ucd/ucd.py ${TAVREL_UCD_DIR}/ReadMe.txt ${ARG_INPUTS}
    COMMENT "Generating ${ARG_OUTPUT} from the Unicode Character Database"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# tavrel_tests(name LIBS lib...): one GoogleTest binary of every *Test.cpp in the calling folder.
function(tavrel_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TAVREL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    TAVREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tavrel_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
