# Install rules of the Windows component: tessary.dll with its assembly manifest (bin), the
# standalone type library, the interface header tessary_com.h and its GUIDs (tessary_i.c), the C
# interface's tessary.h and the DLL's import library.
include(GNUInstallDirs)

install(TARGETS tessary_com
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tessary_runtime
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tessary_development)
install(FILES ${generated}/Tessary.SxS.manifest
        DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tessary_runtime)
install(FILES ${generated}/tessary.tlb
        DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT tessary_development)
install(FILES ${generated}/tessary_com.h ${generated}/tessary_i.c
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT tessary_development)
install(FILES ${PROJECT_SOURCE_DIR}/include/tessary/tessary.h
              ${PROJECT_SOURCE_DIR}/include/tessary/export.h
              ${PROJECT_SOURCE_DIR}/include/tessary/property_table.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tessary COMPONENT tessary_development)
