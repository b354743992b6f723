# mode13-data DIR: the default data set. The build writes it into build/data.
add_executable(mode13-data ${CMAKE_CURRENT_LIST_DIR}/mode13_data.cpp)
target_link_libraries(mode13-data PRIVATE mode13_song)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/raw5.xm
  COMMAND mode13-data ${CMAKE_BINARY_DIR}/data
  DEPENDS mode13-data
  COMMENT "Writing the default data set")
add_custom_target(mode13_default_data ALL DEPENDS ${CMAKE_BINARY_DIR}/data/raw5.xm)
