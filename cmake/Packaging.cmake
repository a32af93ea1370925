# Installing and packing: included from CMakeLists.txt once the program target exists.

# Installing: the program with its manual page, menu entry, icon and AppStream
# metadata, and the copyright and changelog every Debian package carries. Only
# the program target has an install rule: tests, benchmarks, the fuzz target
# and the screenshot tool stay in the build folder.
include(GNUInstallDirs)
set(STRINGSEARCH_APP_ID org.stringsearch.stringsearch)
# The program needs only the system's libraries: no run path into the prefix,
# where a stray library could stand in for Qt's.
set_target_properties(stringsearch PROPERTIES INSTALL_RPATH "")
install(TARGETS stringsearch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(FILES data/${STRINGSEARCH_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
install(FILES data/${STRINGSEARCH_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT Runtime)
install(FILES data/${STRINGSEARCH_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT Runtime)

# Debian wants the changelog and the manual page compressed with gzip -9n: no
# name or time stamp in them, so that the same sources give the same package.
# Compressed when CMake configures, and again whenever the source changes.
function(stringsearch_gzip source compressed)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    execute_process(COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source}
                    OUTPUT_FILE ${PROJECT_BINARY_DIR}/${compressed} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "could not compress ${source} with gzip")
    endif()
endfunction()
stringsearch_gzip(data/changelog changelog.gz)
install(FILES data/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Runtime)
stringsearch_gzip(data/stringsearch.1 stringsearch.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/stringsearch.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)

# The Debian package (cpack -G DEB, or scripts/package). It holds the Runtime
# component alone, whatever else may ever get an install rule.
set(STRINGSEARCH_MAINTAINER "The stringsearch developers <stringsearch@stringsearch.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stringsearch)
set(CPACK_PACKAGE_VENDOR "The stringsearch developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare three exact string-search algorithms")
set(CPACK_PACKAGE_DESCRIPTION
"stringsearch is a desktop program that times a naive (brute-force) search,
Knuth-Morris-Pratt and Boyer-Moore-Horspool on a message and a pattern that
you type or load from files, for the first match or for every match. The
window shows each algorithm's time to the first match and its position, and
saves a report of the figures of all three to a file of your choice.

Every search also writes a detailed log to standard error: start the program
from a terminal to read it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/COPYING)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Runtime;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${STRINGSEARCH_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the SVG plugins that draw the window's icon only at run time, where
# dpkg-shlibdeps cannot see them; the libraries it finds are added to these.
# Qt Charts draws the growth window's charts: named here too, so that the
# package says so whatever dpkg-shlibdeps makes of it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libqt6charts6")
include(CPack)
