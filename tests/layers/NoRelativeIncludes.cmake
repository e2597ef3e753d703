# cmake -DROOT=<source folder> -P NoRelativeIncludes.cmake: fails on any #include "../..." in the
# layered code (src/ and tools/; test folders may share their helpers).
file(GLOB_RECURSE files ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
set(found "")
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[.][.]/")
  if(lines)
    list(APPEND found "${file}: ${lines}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "includes that step out of the include roots:\n${text}")
endif()
