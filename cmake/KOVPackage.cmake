include(CMakePackageConfigHelpers)

install(EXPORT KOVL3dModelerTargets
        NAMESPACE KOV::
        FILE KOVL3dModelerTargets.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KOVL3dModeler)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KOVL3dModelerConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/KOVL3dModelerConfig.cmake
                              INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KOVL3dModeler)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/KOVL3dModelerConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/KOVL3dModelerConfig.cmake
              ${CMAKE_BINARY_DIR}/KOVL3dModelerConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KOVL3dModeler)
