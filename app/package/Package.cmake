# The desktop package: `cmake --build --preset release --target package` makes a Debian package
# that installs the program, its data, a desktop entry and an icon. The installed program finds
# its data beside itself (bin/../share/bunstack/assets), so the tree works wherever it is unpacked;
# its saved game lives in the player's data folder ($XDG_DATA_HOME/Bunstack).
include(GNUInstallDirs)

install(TARGETS bunstack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bunstack/assets)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/bunstack.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is the game's logo on the page's square brown plate, as the web build's icons are.
file(READ ${PROJECT_SOURCE_DIR}/assets/art/logo.svg logo)
string(FIND "${logo}" "<svg" svg_at)
string(SUBSTRING "${logo}" ${svg_at} -1 logo)
string(FIND "${logo}" ">" open_end)
math(EXPR body_at "${open_end} + 1")
string(SUBSTRING "${logo}" ${body_at} -1 body)
string(FIND "${body}" "</svg>" close_at REVERSE)
string(SUBSTRING "${body}" 0 ${close_at} body)
set(icon ${CMAKE_BINARY_DIR}/package/bunstack.svg)
file(WRITE ${icon}
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 -128 512 512\">"
     "<rect x=\"0\" y=\"-128\" width=\"512\" height=\"512\" fill=\"#3b2414\"/>${body}</svg>\n")
install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bunstack)
set(CPACK_PACKAGE_VENDOR "Bunstack")
set(CPACK_PACKAGE_CONTACT "Bunstack <bunstack@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual restaurant-serving game played with one finger")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Customers sit at a counter and show their orders: make the ingredients, grill the patties, "
    "stack the plate in the right order and serve it with drinks and candy. A career of 24 "
    "levels, freeplay, a shop and coin packs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libsqlite3-0, libstdc++6, fonts-wqy-microhei")
set(CPACK_STRIP_FILES ON)
include(CPack)
