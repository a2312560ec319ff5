# `cpack -G DEB` in the build folder makes quendra_<version>_<arch>.deb from
# the install rules. The libraries' packages come from dpkg-shlibdeps; what is
# loaded at run time without a link is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendra)
set(CPACK_PACKAGE_VENDOR "Quendra")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korean credit- and check-card information")
# The long description under the summary line.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "카드정보 '퀜드라': a card catalogue to search by keyword and options, with\n"
       "card details, and my cards: monthly spending, stages and benefits against\n"
       "their limits. Includes quendra-sample-backend, a local stand-in for the card\n"
       "back-end.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quendra developers <dev@quendra.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Korean glyphs, Qt's own dialogs in Korean and libcrypto (opened when a
# request is first signed), which no library link reveals.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n, libssl3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core")
include(CPack)
