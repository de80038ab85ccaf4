# The interface's resources, compiled into velmora_ui and registered before main runs (Qt links
# their objects straight into every program that links velmora_ui):
#   views   at /Ui:        every .qml and .js file under Ui/ (found by a glob, so a new view is
#                          picked up by adding its file), compiled ahead of time by the QML cache
#                          compiler: the program loads their byte code and native code instead of
#                          compiling every view at each start; with them the qmldir files, and the
#                          translation catalogues Localization/Translations/translation_<code>.qm
#                          compiled from the .ts files beside Strings.qml (a resource of their own);
#   assets  at /Ui/Assets: the two committed fonts, and the placeholder pictures that
#                          velmora_artwork paints from tools/artwork.txt into the build tree.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

# Views, each at its path below Ui/.
file(GLOB_RECURSE velmora_view_files CONFIGURE_DEPENDS
  RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
  Ui/*.qml Ui/*.js)
file(GLOB_RECURSE velmora_qmldir_files CONFIGURE_DEPENDS
  RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
  Ui/qmldir Ui/*/qmldir)
list(FILTER velmora_view_files EXCLUDE REGEX "^Ui/Assets/")
foreach(file IN LISTS velmora_view_files velmora_qmldir_files)
  string(REGEX REPLACE "^Ui/" "" path "${file}")
  set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${path}")
endforeach()

# Translations: the languages other than English, whose texts are the source texts.
set(velmora_languages da de es fi fr it ja nl no pt se)
set(velmora_ts_files "")
foreach(code IN LISTS velmora_languages)
  list(APPEND velmora_ts_files "Ui/Localization/Translations/translation_${code}.ts")
endforeach()
# Their own output folder: the tests compile a catalogue of the same name.
set_source_files_properties(${velmora_ts_files} PROPERTIES OUTPUT_LOCATION "${CMAKE_CURRENT_BINARY_DIR}/translations")
qt_add_lrelease(velmora_ui
  TS_FILES ${velmora_ts_files}
  QM_FILES_OUTPUT_VARIABLE velmora_qm_files)
# `cmake --build <dir> --target velmora_ui_lupdate` refreshes the .ts files from Strings.qml.
qt_add_lupdate(velmora_ui
  TS_FILES ${velmora_ts_files}
  SOURCES Ui/Localization/Strings.qml
  NO_GLOBAL_TARGET)

# The views as the QML module "Ui" at qrc:/Ui, backed by velmora_ui itself: no plugin, and the
# committed qmldir files (the folders' singletons) instead of generated ones. The views import
# each other by folder, and the program registers its C++ types itself (qml/QmlTypes.cpp).
qt_add_qml_module(velmora_ui
  URI Ui
  VERSION 1.0
  RESOURCE_PREFIX /
  NO_PLUGIN
  NO_GENERATE_QMLDIR
  NO_GENERATE_QMLTYPES
  NO_LINT
  NO_IMPORT_SCAN
  OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/qml/Ui"
  QML_FILES ${velmora_view_files}
  RESOURCES ${velmora_qmldir_files})

# The catalogues beside the views, at /Ui/Localization/Translations. They are made by the build, so
# they are not module resources: a module copies its resources into its folder while it is
# configured, before any catalogue exists.
foreach(qm IN LISTS velmora_qm_files)
  get_filename_component(qm_name "${qm}" NAME)
  set_source_files_properties("${qm}" PROPERTIES QT_RESOURCE_ALIAS "Localization/Translations/${qm_name}")
endforeach()
qt_add_resources(velmora_ui "translations"
  PREFIX "/Ui"
  FILES ${velmora_qm_files})

# Assets: fonts.
set(velmora_font_files Ui/Assets/Fonts/Poppins-Regular.ttf Ui/Assets/Fonts/Poppins-Bold.ttf)
foreach(font IN LISTS velmora_font_files)
  get_filename_component(font_name "${font}" NAME)
  set_source_files_properties("${font}" PROPERTIES QT_RESOURCE_ALIAS "Fonts/${font_name}")
endforeach()

# Assets: pictures, painted at build time from the one table.
add_executable(velmora_artwork tools/ArtworkGenerator.cpp)
target_link_libraries(velmora_artwork PRIVATE Qt6::Gui)
set(velmora_artwork_table "${CMAKE_CURRENT_SOURCE_DIR}/tools/artwork.txt")
set(velmora_artwork_dir "${CMAKE_CURRENT_BINARY_DIR}/assets")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${velmora_artwork_table}")
file(STRINGS "${velmora_artwork_table}" velmora_artwork_lines REGEX "^[^# \t]")
set(velmora_artwork_files "")
foreach(line IN LISTS velmora_artwork_lines)
  string(REGEX MATCH "^[^ \t]+" picture "${line}")
  list(APPEND velmora_artwork_files "${velmora_artwork_dir}/Images/${picture}")
endforeach()
add_custom_command(
  OUTPUT ${velmora_artwork_files}
  # The painter runs offscreen; under the sanitizers the leak check is for our tests, not for the
  # font and image libraries a build tool loads.
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:velmora_artwork> "${velmora_artwork_table}" "${velmora_artwork_dir}/Images"
          "${CMAKE_CURRENT_SOURCE_DIR}/Ui/Assets/Fonts/Poppins-Bold.ttf"
  DEPENDS velmora_artwork "${velmora_artwork_table}"
  COMMENT "Painting the interface's placeholder pictures"
  VERBATIM)

qt_add_resources(velmora_ui "assets"
  PREFIX "/Ui/Assets"
  BASE "${velmora_artwork_dir}"
  FILES ${velmora_font_files} ${velmora_artwork_files})
