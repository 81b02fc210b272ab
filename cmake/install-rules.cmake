# Install rules of the native library: headers, libtessary.so and libtessary.a, the CMake package
# (find_package(tessary) giving tessary::tessary) and tessary.pc.
include(CMakePackageConfigHelpers)

set(tessary_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/tessary)

# The public headers are exactly the contents of include/tessary/.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/tessary
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT tessary_development)

install(TARGETS tessary tessary_static EXPORT tessaryTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tessary_runtime
                NAMELINK_COMPONENT tessary_development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tessary_development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tessary_runtime)

install(EXPORT tessaryTargets NAMESPACE tessary:: DESTINATION ${tessary_package_dir}
        COMPONENT tessary_development)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/tessaryConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/tessaryConfig.cmake
                              INSTALL_DESTINATION ${tessary_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tessaryConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tessaryConfig.cmake
              ${PROJECT_BINARY_DIR}/tessaryConfigVersion.cmake
        DESTINATION ${tessary_package_dir} COMPONENT tessary_development)

# The .pc file finds the prefix from its own place, so an install under another prefix
# (cmake --install --prefix, DESTDIR, a moved tree) stays valid.
set(tessary_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE ${tessary_pc_dir})
    set(tessary_pc_prefix ${CMAKE_INSTALL_PREFIX})
else()
    file(RELATIVE_PATH tessary_pc_up /${tessary_pc_dir} /)
    string(REGEX REPLACE "/$" "" tessary_pc_up "${tessary_pc_up}")
    set(tessary_pc_prefix "\${pcfiledir}/${tessary_pc_up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE ${CMAKE_INSTALL_${dir}})
        set(tessary_pc_${dir} ${CMAKE_INSTALL_${dir}})
    else()
        set(tessary_pc_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
    endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/tessary.pc.in ${PROJECT_BINARY_DIR}/tessary.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tessary.pc
        DESTINATION ${tessary_pc_dir} COMPONENT tessary_development)
