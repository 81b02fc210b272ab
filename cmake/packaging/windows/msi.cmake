# cmake -P script: builds the Windows Installer package of one bitness with wixl.
#
#   -DARCH=x86|x64 -DVERSION=1.2.3 -DSTAGE=<the bitness's install tree> -DREADME=<README.txt>
#   -DROWS_PROGRAM=<registry_rows> -DUPGRADE_CODE={…} -DSHARED_COMPONENT={…}
#   -DMANUFACTURER=… -DDESCRIPTION=… -DWIXL=<wixl> -DWORK_DIR=<scratch> -DOUTPUT=<file.msi>
#
# The package installs into Program Files\Tessary (Program Files (x86)\Tessary for x86) the DLL,
# its assembly manifest, the type library, the headers and the README, and writes the
# registration as registry rows. Component and product codes are derived from the bitness's
# UpgradeCode, so the same version always gives the same package and a new version a new
# product code, which a major upgrade needs.

foreach(name ARCH VERSION STAGE README ROWS_PROGRAM UPGRADE_CODE SHARED_COMPONENT MANUFACTURER
             DESCRIPTION WIXL WORK_DIR OUTPUT)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "msi.cmake needs -D${name}=…")
    endif()
endforeach()

string(REGEX REPLACE "[{}]" "" namespace "${UPGRADE_CODE}")
function(derived_guid name out)
    string(UUID guid NAMESPACE ${namespace} NAME "${name}" TYPE SHA1 UPPER)
    set(${out} "{${guid}}" PARENT_SCOPE)
endfunction()

if(ARCH STREQUAL "x64")
    set(PROGRAM_FILES ProgramFiles64Folder)
    set(win64 yes)
    set(PRODUCT_NAME "Tessary (64-bit)")
else()
    set(PROGRAM_FILES ProgramFilesFolder)
    set(win64 no)
    set(PRODUCT_NAME "Tessary (32-bit)")
endif()
derived_guid("product ${VERSION}" PRODUCT_CODE)
derived_guid("registration" registration_component)

# The install image, laid out as the package installs it; wixl takes sources relative to the
# folder it runs in.
set(image ${WORK_DIR}/image)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${image})
file(COPY ${STAGE}/bin/tessary.dll ${STAGE}/bin/Tessary.SxS.manifest ${STAGE}/lib/tessary.tlb
          ${README} ${STAGE}/include DESTINATION ${image})

# Folder and file identifiers: the relative path with every other character made "_". The DLL's
# file identifier is "tessary.dll", which the registry rows name as [#tessary.dll].
function(identifier path out)
    string(REGEX REPLACE "[^A-Za-z0-9_.]" "_" id "${path}")
    set(${out} "${id}" PARENT_SCOPE)
endfunction()

# Appends to `out` the components of the files in image/<dir> and the folders below it.
function(describe_folder dir indent out)
    set(xml "")
    file(GLOB entries RELATIVE ${image} ${image}/${dir}*)
    list(SORT entries)
    foreach(entry IN LISTS entries)
        identifier("${entry}" id)
        get_filename_component(name "${entry}" NAME)
        if(IS_DIRECTORY ${image}/${entry})
            describe_folder("${entry}/" "${indent}  " inner)
            string(APPEND xml "${indent}<Directory Id=\"dir_${id}\" Name=\"${name}\">\n"
                   "${inner}${indent}</Directory>\n")
        else()
            derived_guid("file ${entry}" guid)
            string(APPEND xml "${indent}<Component Id=\"${id}\" Guid=\"${guid}\" Win64=\"${win64}\">\n"
                   "${indent}  <File Id=\"${id}\" Name=\"${name}\" Source=\"${entry}\" KeyPath=\"yes\"/>\n"
                   "${indent}</Component>\n")
            set_property(GLOBAL APPEND_STRING PROPERTY tessary_msi_refs
                         "      <ComponentRef Id=\"${id}\"/>\n")
        endif()
    endforeach()
    set(${out} "${xml}" PARENT_SCOPE)
endfunction()
describe_folder("" "          " FILES)
get_property(COMPONENT_REFS GLOBAL PROPERTY tessary_msi_refs)
string(REGEX REPLACE "\n$" "" FILES "${FILES}")
string(REGEX REPLACE "\n$" "" COMPONENT_REFS "${COMPONENT_REFS}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/tessary.wxs.in ${WORK_DIR}/tessary.wxs @ONLY)
execute_process(COMMAND ${ROWS_PROGRAM} ${ARCH} "[#tessary.dll]" "[INSTALLDIR]"
                        ${registration_component} ${SHARED_COMPONENT}
                OUTPUT_FILE ${WORK_DIR}/registry_rows.wxs RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ROWS_PROGRAM} failed (${status})")
endif()
execute_process(COMMAND ${WIXL} -a ${ARCH} -o ${OUTPUT} ${WORK_DIR}/tessary.wxs
                        ${WORK_DIR}/registry_rows.wxs
                WORKING_DIRECTORY ${image} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "wixl failed (${status}):\n${errors}")
endif()
message(STATUS "${OUTPUT}: ${PRODUCT_NAME} ${VERSION}, product code ${PRODUCT_CODE}")
