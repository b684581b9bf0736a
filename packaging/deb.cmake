# The Debian package: cpack -G DEB in a build configured for /usr (README, Installing).
# Its version is the project's; its dependencies are read from the program by
# dpkg-shlibdeps, and Qt's translations added.

file(STRINGS packaging/changelog torvane_changelog_top LIMIT_COUNT 1)
if(NOT torvane_changelog_top MATCHES "^torvane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog has no entry for version ${PROJECT_VERSION} at its top")
endif()
set(torvane_docdir ${CMAKE_INSTALL_DATADIR}/doc/torvane)
configure_file(packaging/changelog packaging/changelog COPYONLY)
torvane_gzip(packaging/changelog changelog)
install(FILES packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${torvane_docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvane)
set(CPACK_PACKAGE_CONTACT "The Torvane developers <maintainers@users.noreply.c-seed-48abb4ca.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own translations, loaded beside ours so that a box's buttons speak the same
# language: data, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The synopsis without its article, as Debian writes them.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture quiz about famous cars, with a slideshow")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Torvane shows the picture of a famous car and asks for its make, its model,
its manufacturer or the decade its production began. Choose the answer from
a list and see at once whether it was right, with a running score over 20
questions.

The slideshow shows every car of the catalogue with its model name, on a
timer of one to three seconds that can be paused, resumed and stopped. The
package holds 64 sample cars; the desktop menu entry starts the quiz on them.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
