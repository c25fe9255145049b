# The reader starts the child program from the build folder.
add_dependencies(test_mdb strovia-mdbread)
