# The Debian package, made by CPack from the install rules: cpack -G DEB in
# a build folder (the package preset) writes korva_VERSION_ARCH.deb there.

# Debian wants the changelog gzip-compressed, beside the copyright file.
korva_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog changelog.Debian.gz korva_changelog)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${korva_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korva)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Solvane toolchain team <sysop@solvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compiler, decompiler, checker and viewer of Solvane BBS display files")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Sysop tools for the Solvane bulletin-board system. Its display files are
text screens in which control bytes stand for what the BBS fills in or does
while it shows them (the caller's name, a pause, a clear screen), with ANSI
colours and cursor moves.
.
korva compiles a plain source file with bracket keywords such as
[USERNAME] or [RED] into a display file, and unkorva turns a display file
or ANSI art back into a source file. korvacheck reports, with line and
column, what both do silently. korvaview shows a display file as a caller
sees it: on the terminal, as a web page, as text or as a PNG image.
korva-lsp, a Language Server Protocol server, shows korvacheck's warnings
in an editor as the source is typed.]=])
# The libraries korvaview links (FreeType, libpng) and the C++ run time are
# found by dpkg-shlibdeps; the fonts are read at run time, so only
# recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-pc)
set(CPACK_STRIP_FILES ON)
# The folders an install makes follow the umask, which may close them to
# other users; in the package they are open.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/open_folders.cmake)
include(CPack)
