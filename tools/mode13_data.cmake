# mode13-data DIR: the default data set. The build writes it into build/data.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
add_library(mode13_data_kit STATIC
  ${CMAKE_CURRENT_LIST_DIR}/pcx_writer.cpp ${CMAKE_CURRENT_LIST_DIR}/tds_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster.cpp ${CMAKE_CURRENT_LIST_DIR}/glyphs.cpp ${CMAKE_CURRENT_LIST_DIR}/art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures_opening.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_glow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures_tunnels.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_scenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures_closing.cpp ${CMAKE_CURRENT_LIST_DIR}/meshes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_set.cpp ${CMAKE_CURRENT_LIST_DIR}/contact_sheet.cpp)
target_include_directories(mode13_data_kit PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(mode13_data_kit PUBLIC mode13_core PkgConfig::FREETYPE)

add_executable(mode13-data ${CMAKE_CURRENT_LIST_DIR}/mode13_data.cpp)
target_link_libraries(mode13-data PRIVATE mode13_song mode13_data_kit)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/raw5.xm
  COMMAND mode13-data ${CMAKE_BINARY_DIR}/data
  DEPENDS mode13-data
  COMMENT "Writing the default data set")
add_custom_target(mode13_default_data ALL DEPENDS ${CMAKE_BINARY_DIR}/data/raw5.xm)
