# The Debian package konwerter_<version>_amd64.deb (`cpack -G DEB` in the
# build folder, or scripts/package-deb.sh): both programs, their manual
# pages, the desktop entry, the icon, the AppStream metadata and the files
# Debian wants under share/doc; the dependencies come from dpkg-shlibdeps.
configure_file(${PROJECT_SOURCE_DIR}/packaging/konwerter.metainfo.xml.in konwerter.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/konwerter.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME org.example.sylabator.konwerter.metainfo.xml)

add_custom_command(OUTPUT changelog.gz
  COMMAND gzip -9n -c changelog > changelog.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog)
add_custom_target(package_changelog ALL DEPENDS changelog.gz)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/konwerter)

# The licences of what the programs link, as the Debian packages of those
# libraries state them (the Independent JPEG Group's credit in libjpeg's).
foreach(linked wxWidgets:libwxgtk3.2-1 libjpeg-turbo:libjpeg62-turbo libpng:libpng16-16 zlib:zlib1g)
  string(REPLACE ":" ";" linked ${linked})
  list(GET linked 0 name)
  list(GET linked 1 debianPackage)
  if(EXISTS /usr/share/doc/${debianPackage}/copyright)
    install(FILES /usr/share/doc/${debianPackage}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/konwerter/licences
            RENAME ${name}.txt)
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME konwerter)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME konwerter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "konwerter developers <${SLO_CONTACT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dictionary converter for the word game Ornik's Sylabator PL")
set(CPACK_PACKAGE_DESCRIPTION
    "Turns a word list (Windows-1250, one word per line) into the .slo dictionary\n"
    "file that the word game Ornik's Sylabator PL reads, byte for byte in the\n"
    "game's format: the desktop program konwerter runs the three stages one by\n"
    "one, the command-line tool slo runs them in one go and lists, finds,\n"
    "compares and checks the words of a dictionary.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's Polish texts (its catalog); the libraries come from shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS wx3.2-i18n)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SLO_PROJECT_PAGE}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
