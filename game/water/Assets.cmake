# Water content copied into the assets folder: the colour template (colors.json), the pictures of
# content/art (Art/, with their subfolders, such as the glass skins' Cosmetics/Glasses and
# Cosmetics/Faces) and the sounds of content/sounds (Sounds/).
set(water_asset_outputs "")
set(out ${BRIMFUL_ASSETS_DIR}/colors.json)
add_custom_command(OUTPUT ${out}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/content/colors.json ${out}
  DEPENDS ${PROJECT_SOURCE_DIR}/content/colors.json
  COMMENT "Copying the colour template"
  VERBATIM)
list(APPEND water_asset_outputs ${out})
file(GLOB_RECURSE water_art CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/art/*.svg)
file(GLOB water_sounds CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/sounds/*.wav)
foreach(f ${water_art} ${water_sounds})
  get_filename_component(name ${f} NAME)
  get_filename_component(ext ${f} LAST_EXT)
  if(ext STREQUAL ".svg")
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR}/content/art ${f})
    set(out ${BRIMFUL_ASSETS_DIR}/Art/${name})
  else()
    set(out ${BRIMFUL_ASSETS_DIR}/Sounds/${name})
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out}
    DEPENDS ${f}
    COMMENT "Copying ${name}"
    VERBATIM)
  list(APPEND water_asset_outputs ${out})
endforeach()
add_custom_target(water_assets ALL DEPENDS ${water_asset_outputs})
