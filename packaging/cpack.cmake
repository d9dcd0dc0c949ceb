# The Debian package: cpack -G DEB in the build folder gives vororuder_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vororuder)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop test tool for equipment on a serial port")
# CPack puts the summary first and indents the rest; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vororuder sends byte commands, typed as hexadecimal bytes or played from a
command list one line per timer tick (with an optional CRC-16 and loop), to
equipment on a serial port. It shows the real interval between ticks and the
bytes that come back, and writes two log files per connection.

The package also holds vororuder-sim, a simulated device on a
pseudo-terminal, for trying the program without equipment, and
vororuder-report, which makes one connection's two logs into a page of
its timing, answers and gaps.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries come from the programs themselves; the window's fonts do not: the Japanese face
# and the one that draws the control characters' symbols. The toolkit's own Japanese texts are
# welcome but not needed, and so is RealtimeKit, through which a desktop user's tick gets
# real-time priority.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-unifont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, rtkit")

# The settings file moves to /etc, where dpkg keeps the operator's changes across upgrades;
# the program's folder keeps a link to it.
set(CPACK_VOR_APPDIR ${VOR_INSTALL_APPDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/settings_to_etc.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
