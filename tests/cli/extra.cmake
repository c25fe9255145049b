# The tool runs as a process from the build folder; the window's results are the reference.
add_dependencies(test_cli strovia-cli strovia-mdbread)
