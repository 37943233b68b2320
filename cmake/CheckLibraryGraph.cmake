cmake_minimum_required(VERSION 3.25)

# Fails when the library graph in GRAPH has a cycle, naming the libraries around it.
# GRAPH holds one line per library: its name, then the libraries it links, separated by spaces.
# Run as: cmake -DGRAPH=<file> -P CheckLibraryGraph.cmake

if(NOT GRAPH OR NOT EXISTS "${GRAPH}")
  message(FATAL_ERROR "No library graph to check: '${GRAPH}'")
endif()

file(STRINGS "${GRAPH}" lines)
set(nodes "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" fields "${line}")
  list(POP_FRONT fields node)
  list(APPEND nodes ${node})
  set(edges_${node} ${fields})
endforeach()

# Depth-first search: a library met again while it is still on the path closes a cycle.
function(visit node path)
  if(node IN_LIST path)
    list(FIND path ${node} start)
    list(SUBLIST path ${start} -1 cycle)
    list(APPEND cycle ${node})
    string(REPLACE ";" " -> " cycle "${cycle}")
    message(NOTICE "The library graph has a cycle: ${cycle}")
    message(FATAL_ERROR "Every library must stand on the ones below it")
  endif()
  get_property(done GLOBAL PROPERTY visited_${node})
  if(done)
    return()
  endif()
  list(APPEND path ${node})
  foreach(next IN LISTS edges_${node})
    visit(${next} "${path}")
  endforeach()
  set_property(GLOBAL PROPERTY visited_${node} TRUE)
endfunction()

foreach(node IN LISTS nodes)
  visit(${node} "")
endforeach()
list(LENGTH nodes count)
message(STATUS "The library graph of ${count} libraries has no cycle")
