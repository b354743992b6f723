# The song's further sources, its renderer and the tool that renders it for review.
target_sources(mode13_song PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/synth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/song_instruments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/song_plan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/song_score.cpp
  ${CMAKE_CURRENT_LIST_DIR}/song_syncs.cpp)

add_library(mode13_song_render STATIC ${CMAKE_CURRENT_LIST_DIR}/song_render.cpp)
target_link_libraries(mode13_song_render PUBLIC mode13_core)

add_executable(mode13-song-render ${CMAKE_CURRENT_LIST_DIR}/song_render_main.cpp)
target_link_libraries(mode13-song-render PRIVATE mode13_song mode13_song_render)
