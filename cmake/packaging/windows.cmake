# The Windows packages: both bitnesses built as sub-builds of this tree, a zip of their install
# trees, and an installer package (MSI) per bitness made with wixl from the same staged trees.
include(${PROJECT_SOURCE_DIR}/cmake/windows-builds.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/windows-target.cmake)

foreach(arch x86 x64)
    tessary_windows_build(${arch} ${PROJECT_BINARY_DIR}/windows-${arch} TESTS OFF)
endforeach()
set(tessary_windows_projects
    "${PROJECT_BINARY_DIR}/windows-x86;tessary;ALL;/x86;${PROJECT_BINARY_DIR}/windows-x64;tessary;ALL;/x64")
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/README.txt
               ${PROJECT_BINARY_DIR}/windows-package/README.txt @ONLY)

# Identities of the installer packages, fixed for good: the UpgradeCode of each bitness (a later
# version of a package replaces an earlier one with the same code) and the component of the
# registry rows that both bitnesses share, which has this GUID in both packages.
set(TESSARY_MSI_UPGRADE_CODE_x64 "{62F4E692-C258-40FA-9E63-FAA454EA0E22}")
set(TESSARY_MSI_UPGRADE_CODE_x86 "{E297A930-4169-4785-81FA-1886A1CF32A3}")
set(TESSARY_MSI_SHARED_COMPONENT "{8BD6C76F-ECA7-4EF9-BAA2-634554F6D69C}")
find_program(TESSARY_WIXL wixl REQUIRED)

# The registry rows come from the DLL's own registration table, compiled natively with the GUIDs
# that widl generated for the x64 DLL.
set(tessary_windows_guids ${PROJECT_BINARY_DIR}/windows-x64/src/com/generated/tessary_i.c)
set_source_files_properties(${tessary_windows_guids} PROPERTIES GENERATED ON LANGUAGE CXX)
add_executable(tessary_registry_rows ${PROJECT_SOURCE_DIR}/src/com/registry_rows.cpp
                                     ${tessary_windows_guids})
target_include_directories(tessary_registry_rows PRIVATE ${PROJECT_SOURCE_DIR}/src/com/native
                                                         ${PROJECT_SOURCE_DIR}/src/com)
target_compile_definitions(tessary_registry_rows PRIVATE ${TESSARY_REGISTRATION_DEFINITIONS})
target_link_libraries(tessary_registry_rows PRIVATE tessary_warnings)
add_dependencies(tessary_registry_rows tessary_windows_x64)

configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/CPackWindowsConfig.cmake.in
               ${PROJECT_BINARY_DIR}/CPackWindowsConfig.cmake.configured @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/CPackWindowsConfig.cmake
     INPUT ${PROJECT_BINARY_DIR}/CPackWindowsConfig.cmake.configured)
