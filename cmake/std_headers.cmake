# Every source of ours includes a good part of the standard library, and
# parsing it is most of what compiling a small file costs (about a third of
# the whole build under the sanitizers). Each library of more than a few
# sources parses these headers once, into a precompiled header of its own
# (one per library: they differ in their defines and flags).
set(TAV_STD_HEADERS
  <algorithm> <array> <atomic> <cstdint> <cstring> <functional> <map> <memory> <mutex>
  <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>)

function(tav_precompile_std_headers dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      continue()
    endif()
    get_target_property(existing ${target} PRECOMPILE_HEADERS)
    if(existing)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    list(LENGTH sources count)
    if(count GREATER 3)
      foreach(header ${TAV_STD_HEADERS})
        target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
      endforeach()
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    tav_precompile_std_headers(${child})
  endforeach()
endfunction()
