# Installing both programs as a Linux desktop program: the executables in bin/, their data
# in share/mirvale/ (where each program looks from ../share/mirvale/ beside its own bin/),
# desktop entries, the shared-mime-info packages, hicolor icons and AppStream metainfo; and
# a Debian package of the same files through CPack (cpack -G DEB in the build folder).
include(GNUInstallDirs)

set(MIRVALE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(MIRVALE_APP_IDS com.korwen.Mirval com.korwen.mirscope)

install(TARGETS Mirval mirscope RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mirvale)
install(FILES ${MIRVALE_PACKAGING_DIR}/mirvale.xml ${MIRVALE_PACKAGING_DIR}/mirscope.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${MIRVALE_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(id IN LISTS MIRVALE_APP_IDS)
  install(FILES ${MIRVALE_PACKAGING_DIR}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${MIRVALE_PACKAGING_DIR}/${id}.metainfo.xml ${PROJECT_BINARY_DIR}/packaging/${id}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

# What a Debian package carries beside the programs: its copyright, its changelog and a
# manual page for each program, compressed as the policy asks (gzip -9n: the same bytes on
# every build).
find_program(MIRVALE_GZIP gzip REQUIRED)
set(MIRVALE_COMPRESSED_DOCS)
foreach(document IN ITEMS changelog Mirval.1 mirscope.1)
  set(configured ${PROJECT_BINARY_DIR}/packaging/${document})
  configure_file(${MIRVALE_PACKAGING_DIR}/${document} ${configured} @ONLY)
  add_custom_command(OUTPUT ${configured}.gz COMMAND ${MIRVALE_GZIP} -9nc ${configured} > ${configured}.gz
    DEPENDS ${configured})
  list(APPEND MIRVALE_COMPRESSED_DOCS ${configured}.gz)
endforeach()
add_custom_target(package_changelog ALL DEPENDS ${MIRVALE_COMPRESSED_DOCS})
install(FILES ${MIRVALE_PACKAGING_DIR}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mirvale)
install(FILES ${PROJECT_BINARY_DIR}/packaging/Mirval.1.gz ${PROJECT_BINARY_DIR}/packaging/mirscope.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME mirvale)
set(CPACK_PACKAGE_VENDOR Korwen)
set(CPACK_PACKAGE_CONTACT "Korwen <mirvale@korwen.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "home interior planner with a 3D viewer")
set(CPACK_PACKAGE_DESCRIPTION "Mirvale draws the walls of one or more floors, finds the rooms they
enclose and furnishes them from object libraries, with colours, materials and
textures. It measures, prints at true scale, writes PDF files, web pages and
object lists, and exports the home as a VRML 97 scene that its viewer mirscope
shows in 3D.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.korwen.com/mirvale/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tool buttons' standard pictures come from this icon theme where the desktop names
# none of its own; the program draws the rest itself.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adwaita-icon-theme")
# Loaded at run time by name, so no link records them: sound, Ogg Vorbis sound files and
# QR codes are there when these are installed, and quietly absent when not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libopenal1, libvorbisfile3, libqrencode4")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_GENERATOR DEB)
include(CPack)
