# `cmake --install BUILD [--prefix DIR]` lays the game out the way a Linux
# desktop expects (PREFIX is /usr/local unless told otherwise):
#   bin/pelmo, bin/pelmo-server            the game and the maker's web server
#   share/pelmo/scenes, templates          the scenes and their shared parts
#   share/pelmo/generated                  what the asset tool draws at build time
#   share/pelmo/server                     a content folder for pelmo-server --content
#   share/applications, share/metainfo     the menu entry and the software centre's page
#   share/icons/hicolor/NxN/apps           the icon in each size
#   share/man/man6, man1                   the manual pages
# The installed game finds its data from where its program is (app/data_location.h).

set(PELMO_STORE_PAGE "https://example.com/store/pelmo-candy-tower" CACHE STRING
    "The store page the promotion picture of the installed server opens")

install(TARGETS pelmo pelmo-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/scenes ${CMAKE_SOURCE_DIR}/assets/templates
        DESTINATION ${PELMO_DATA_DIR})
# The server's picture goes to its content folder below, not twice.
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/ DESTINATION ${PELMO_DATA_DIR}/generated
        PATTERN server EXCLUDE)

set(packaging ${CMAKE_BINARY_DIR}/packaging)
file(WRITE ${packaging}/pelmo.txt "${PELMO_STORE_PAGE},\n")
install(FILES ${CMAKE_BINARY_DIR}/generated/server/app/pelmo.png ${packaging}/pelmo.txt
        DESTINATION ${PELMO_DATA_DIR}/server/app)

configure_file(${CMAKE_SOURCE_DIR}/packaging/pelmo.desktop.in ${packaging}/${PELMO_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/pelmo.metainfo.xml.in
               ${packaging}/${PELMO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaging}/${PELMO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${PELMO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${PELMO_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/generated/icons/pelmo-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${PELMO_APP_ID}.png)
endforeach()

# Manual pages are installed compressed, as Debian's are.
find_program(GZIP gzip REQUIRED)
set(man_pages)
foreach(page pelmo.6 pelmo-server.1)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${page} ${packaging}/${page} @ONLY)
  add_custom_command(OUTPUT ${packaging}/${page}.gz
                     COMMAND ${GZIP} -9nf -k ${packaging}/${page}
                     DEPENDS ${packaging}/${page} VERBATIM)
  list(APPEND man_pages ${packaging}/${page}.gz)
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${packaging}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(pelmo_man_pages ALL DEPENDS ${man_pages})
