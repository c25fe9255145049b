# Strovia on a Linux desktop: what `cmake --install` puts where (GNUInstallDirs), the icons
# made from the SVG, and the Debian package (CPack). Read at the end of the top-level
# CMakeLists.txt (deferred), when every program target exists.
include(GNUInstallDirs)

set(STROVIA_APP_ID de.tarnwick.Strovia)
set(STROVIA_RELEASE_DATE 2026-12-21)
set(STROVIA_RELEASE_DATE_RFC "Mon, 21 Dec 2026 12:00:00 +0000")
set(STROVIA_ICON_SIZES 16 32 48 64 128 256)
set(desktop_src ${CMAKE_SOURCE_DIR}/desktop)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
set(STROVIA_LIBEXEC_FULL ${CMAKE_INSTALL_FULL_LIBEXECDIR}/strovia)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The reader child is looked up relative to the running program, so that an installed tree
# works wherever its prefix is.
file(RELATIVE_PATH STROVIA_LIBEXEC_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${STROVIA_LIBEXEC_FULL})
set_property(SOURCE platform/MdbReader.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  STROVIA_LIBEXEC_FROM_BIN="${STROVIA_LIBEXEC_FROM_BIN}")

# The tool's drawing plugin beside the reader child: private to the program, no ldconfig.
set_property(SOURCE cli/DrawPlugin.cpp TARGET_DIRECTORY strovia_cli APPEND PROPERTY
  COMPILE_DEFINITIONS STROVIA_PLUGIN_FROM_BIN="${STROVIA_LIBEXEC_FROM_BIN}")

# Programs.
install(TARGETS strovia RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET strovia-cli)
  install(TARGETS strovia-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS strovia-draw LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/strovia)
endif()
install(TARGETS strovia-mdbread RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/strovia)

# Icons: the SVG is the one source; the PNGs of the hicolor theme and the window icon are
# rendered from it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_svg ${desktop_src}/${STROVIA_APP_ID}.svg)
set(icon_pngs "")
foreach(size ${STROVIA_ICON_SIZES})
  set(png ${desktop_out}/icons/${size}/${STROVIA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons/${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_svg}
    DEPENDS ${icon_svg}
    COMMENT "Rendering the ${size} px icon" VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
qt_add_resources(strovia_app strovia_icons PREFIX /icons BASE ${desktop_out}/icons
  FILES ${icon_pngs})

# Desktop entry, file type, AppStream metadata.
install(FILES ${desktop_src}/${STROVIA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_src}/${STROVIA_APP_ID}.mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${STROVIA_APP_ID}.xml)
configure_file(${desktop_src}/${STROVIA_APP_ID}.metainfo.xml.in
  ${desktop_out}/${STROVIA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${desktop_out}/${STROVIA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Completion of the tool's commands, options and sensors in bash.
install(FILES ${desktop_src}/strovia-cli.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME strovia-cli)

# The systemd user unit of the smart-meter recorder; the instance is the device.
if(TARGET strovia-cli)
  configure_file(${desktop_src}/strovia-record@.service.in
    ${desktop_out}/strovia-record@.service @ONLY)
  install(FILES ${desktop_out}/strovia-record@.service DESTINATION lib/systemd/user)
endif()

# Manual pages and the package's documents, compressed as Debian wants them (no time stamp).
find_program(GZIP gzip REQUIRED)
set(desktop_gz "")
function(strovia_gzip source name destination)
  configure_file(${source} ${desktop_out}/gz/${name} @ONLY)
  add_custom_command(OUTPUT ${desktop_out}/gz/${name}.gz
    COMMAND ${GZIP} -9nkf ${desktop_out}/gz/${name}
    DEPENDS ${desktop_out}/gz/${name} VERBATIM)
  install(FILES ${desktop_out}/gz/${name}.gz DESTINATION ${destination})
  set(desktop_gz ${desktop_gz} ${desktop_out}/gz/${name}.gz PARENT_SCOPE)
endfunction()
strovia_gzip(${desktop_src}/strovia.1 strovia.1 ${CMAKE_INSTALL_MANDIR}/man1)
strovia_gzip(${desktop_src}/strovia-cli.1 strovia-cli.1 ${CMAKE_INSTALL_MANDIR}/man1)
strovia_gzip(${desktop_src}/changelog.in changelog ${CMAKE_INSTALL_DATADIR}/doc/strovia)
install(FILES ${desktop_src}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/strovia)
# The help is compiled into the program; this copy is for reading in a browser.
install(FILES ${CMAKE_SOURCE_DIR}/resources/help/strovia.html
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/strovia)
add_custom_target(strovia_desktop_files ALL DEPENDS ${desktop_gz} ${icon_pngs})

# The Debian package: `scripts/package` builds it into build-package/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME strovia)
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_CONTACT "Tarnwick <info@tarnwick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Messwerte des Energiemonitors EM1000 anzeigen und auswerten")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Strovia verwaltet die Messwerte eines Energiemonitors EM1000 mit bis zu 23"
  "Sensoren für Strom, Gas und Wasser: eine Monatsdatei je Sensor und Monat,"
  "Diagramme der Leistung und des Verbrauchs, eine Tabelle aller Messwerte,"
  "Importe aus den Textexporten der Gerätesoftware und aus EnergyProfessional-"
  "Datenbanken sowie CSV-Export. Das Kommandozeilenprogramm strovia-cli"
  "bearbeitet dieselben Monatsdateien ohne Fenster.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins and the translations of its own dialogs are loaded at run time, so
# the library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

if(STROVIA_TESTS)
  include(${CMAKE_SOURCE_DIR}/tests/desktop/tests.cmake)
endif()
