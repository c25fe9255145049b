# The tool runs as a process from the build folder; the window's results are the reference.
add_dependencies(test_cli strovia-cli strovia-mdbread)
# The tool starts without the drawing libraries; the commands that draw load them.
add_test(NAME cli.StartsWithoutDrawingLibraries
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:strovia-cli> -P ${CMAKE_SOURCE_DIR}/cmake/CliLibraries.cmake)
