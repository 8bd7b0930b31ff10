# The Debian package (scripts/package): `cpack -G DEB` in the build folder
# makes pelmo_VERSION_ARCH.deb of what cmake/install.cmake installs, under
# /usr. The libraries the programs link are found by dpkg-shlibdeps; what
# they open at run time without linking it is listed by hand.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pelmo game studio")
set(CPACK_PACKAGE_CONTACT "Pelmo game studio <games@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D candy prize pusher game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pick one of nine machines, pay 100 coins and watch the pusher plate shove\n"
    "coins and candy prizes over the ledge into the catch tray. Every prize you\n"
    "catch joins your collection, and toppling a tower or dropping a weight\n"
    "opens the next machine.")
# The lines above are one text, not a list.
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PELMO_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libepoxy opens OpenGL and SDL2 the sound and video drivers by name; the
# text is drawn with Noto CJK; addresses open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates, dbus-user-session")
include(CPack)
