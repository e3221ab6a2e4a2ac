# `make package`: a Debian package of the program and its desktop files.
# Packing installs only the program and its files, so it need not build the
# tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VENDOR Velmont)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music library and audio CD compiler and burner")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillora keeps MP3 and WAV files and web links in a category tree, compiles audio CDs from them\n\
against the 74-minute capacity of a disc, burns them on a CD recorder or as a CUE/BIN disc image,\n\
and plays the tracks. Its interface is in Spanish. quillora-cli offers the library, the conversion\n\
and the burning on the command line, without a display.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(QUILLORA_MAINTAINER "Velmont <quillora@velmont.example>" CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLORA_MAINTAINER}")
# Linked libraries come from dpkg-shlibdeps; what is loaded at run time is
# listed by hand: Qt's SQLite driver, mpg123's sound output modules and Qt's
# own Spanish texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, mpg123, qt6-translations-l10n")
include(CPack)
