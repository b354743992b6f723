# mode13-capture: the show on the offline backend, into a video file through FFmpeg.
add_executable(mode13-capture
  ${CMAKE_CURRENT_LIST_DIR}/capture_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/child_process.cpp)
target_include_directories(mode13-capture PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(mode13-capture PRIVATE mode13_core)
