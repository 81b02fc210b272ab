# Run by CPack's External generator once each install component is staged in a folder of its
# own: makes the Debian packages with debhelper, as a Debian package build does after its
# install step. Each component's tree becomes the /usr of its package; debhelper adds the
# copyright and changelog, compresses, strips, writes the shlibs file and the ldconfig trigger
# of the library, computes each package's dependencies from its binaries (dpkg-shlibdeps), and
# builds the .deb files.
set(source ${CPACK_TOPLEVEL_DIRECTORY}/debian-source)
set(output ${CPACK_TOPLEVEL_DIRECTORY}/debian-packages)
file(REMOVE_RECURSE ${source} ${output})
file(MAKE_DIRECTORY ${source} ${output})
file(COPY ${CPACK_TESSARY_DEBIAN_DIR} DESTINATION ${source})

foreach(entry IN LISTS CPACK_TESSARY_DEBIAN_PACKAGES)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 component)
    list(GET pair 1 package)
    file(MAKE_DIRECTORY ${source}/debian/${package}/usr)
    file(COPY ${CPACK_TEMPORARY_DIRECTORY}/${component}/
         DESTINATION ${source}/debian/${package}/usr)
endforeach()

# The order of dh's own sequence for these steps. The build has no debug information, so there
# is no -dbgsym package to make.
foreach(step dh_installdocs dh_installchangelogs dh_compress dh_fixperms dh_strip
             dh_makeshlibs dh_shlibdeps dh_installdeb dh_gencontrol dh_md5sums)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_OPTIONS=noautodbgsym ${step} -a
                    WORKING_DIRECTORY ${source} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${step} failed (${status})")
    endif()
endforeach()
execute_process(COMMAND dh_builddeb -a --destdir=${output}
                WORKING_DIRECTORY ${source} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dh_builddeb failed (${status})")
endif()
file(GLOB CPACK_EXTERNAL_BUILT_PACKAGES ${output}/*.deb)
