# The wheel of the Python package, tessary-<version>-<python tag>-<abi tag>-<platform>.whl in the
# build directory, packed by setuptools (setup.py) from the module this build staged, and the test
# that installs it, and the source tree, into fresh virtual environments.
execute_process(
    COMMAND ${Python_EXECUTABLE} -c
            "import sys, sysconfig; t = f'cp{sys.version_info[0]}{sys.version_info[1]}'; print(f'{t}-{t}-' + sysconfig.get_platform().replace('-', '_').replace('.', '_'))"
    OUTPUT_VARIABLE tessary_wheel_tags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(TESSARY_WHEEL ${PROJECT_BINARY_DIR}/tessary-${PROJECT_VERSION}-${tessary_wheel_tags}.whl)

add_custom_command(OUTPUT ${TESSARY_WHEEL}
    COMMAND ${CMAKE_COMMAND} -E env TESSARY_PYTHON_STAGE=${TESSARY_PYTHON_PACKAGE}
            TESSARY_SETUP_BUILD=${CMAKE_CURRENT_BINARY_DIR}/wheel-build
            ${Python_EXECUTABLE} -m pip wheel --no-build-isolation --no-index --no-deps
            --no-cache-dir --quiet --wheel-dir ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
    DEPENDS tessary_python_package ${TESSARY_PYTHON_PACKAGE}/__init__.pyi
            ${PROJECT_SOURCE_DIR}/setup.py ${PROJECT_SOURCE_DIR}/pyproject.toml
            ${CMAKE_CURRENT_SOURCE_DIR}/README.md
    COMMENT "Packing the Python wheel")
add_custom_target(tessary_wheel ALL DEPENDS ${TESSARY_WHEEL})

add_test(NAME Python.Wheel
         COMMAND ${Python_EXECUTABLE} -m pytest -q -p no:cacheprovider
                 ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_wheel.py)
set_tests_properties(Python.Wheel PROPERTIES
    ENVIRONMENT "TESSARY_WHEEL=${TESSARY_WHEEL};TESSARY_SOURCE_DIR=${PROJECT_SOURCE_DIR};CMAKE_BUILD_PARALLEL_LEVEL=4"
    TIMEOUT 600)
