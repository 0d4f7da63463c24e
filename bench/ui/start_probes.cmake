# The start probes, one source for every system: the tool's window and two
# minimal windows, which take from the tool only the watch for the first
# frame.
function(tolvaro_add_start_probes)
  set(probe_source ${PROJECT_SOURCE_DIR}/bench/ui/start_probe.cpp)
  add_executable(tolvaro_start_probe ${probe_source})
  target_include_directories(tolvaro_start_probe PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(tolvaro_start_probe PRIVATE tolvaro_ui)
  target_compile_definitions(tolvaro_start_probe PRIVATE TOLVARO_PROBE_MAIN_WINDOW)
  foreach(probe minimal_start_probe minimal_text_start_probe)
    add_executable(${probe} ${probe_source} ${PROJECT_SOURCE_DIR}/ui/first_frame.cpp)
    target_include_directories(${probe} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${probe} PRIVATE Qt6::Widgets)
  endforeach()
  target_compile_definitions(minimal_text_start_probe PRIVATE MINIMAL_PROBE_WITH_TEXT)
endfunction()
