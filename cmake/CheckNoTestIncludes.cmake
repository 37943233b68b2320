cmake_minimum_required(VERSION 3.25)

# Fails when a source outside Tests/ includes a header of Tests/, naming each such include: what
# the tools and the engine share with the tests lives in Tools/Fixtures.
# Run as: cmake -DSOURCE=<source folder> -P CheckNoTestIncludes.cmake

set(folders Classes Game Kits Modules Platform Runtime ScriptingAPI Tools UI)
set(found "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources "${SOURCE}/${folder}/*.h" "${SOURCE}/${folder}/*.cpp" "${SOURCE}/${folder}/*.mm")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"Tests/")
    foreach(include IN LISTS includes)
      file(RELATIVE_PATH relative "${SOURCE}" "${source}")
      string(STRIP "${include}" include)
      list(APPEND found "${relative}: ${include}")
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" found)
  message(FATAL_ERROR "Sources outside Tests/ include test headers:\n${found}")
endif()
