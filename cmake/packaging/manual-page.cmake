# The manual page of tessary-compose, made by help2man from the program's own --help output: one
# source for both, so a changed option shows in the page with the next build. (help2man reads
# what the program prints; scdoc or pandoc would need a second, hand-kept text.)
find_program(TESSARY_HELP2MAN help2man REQUIRED)
include(GNUInstallDirs)

set(tessary_manual_page ${PROJECT_BINARY_DIR}/tessary-compose.1)
add_custom_command(
    OUTPUT ${tessary_manual_page}
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
            ${TESSARY_HELP2MAN} --no-info --no-discard-stderr
            --version-string=${PROJECT_VERSION}
            "--name=take SQL statements apart into clauses and put them back together"
            --output=${tessary_manual_page} $<TARGET_FILE:tessary-compose>
    DEPENDS tessary-compose
    COMMENT "Writing the manual page of tessary-compose from its --help"
    VERBATIM)
add_custom_target(tessary_compose_manual_page ALL DEPENDS ${tessary_manual_page})
install(FILES ${tessary_manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT tessary_tools)
