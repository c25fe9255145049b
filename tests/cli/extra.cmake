find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_cli PRIVATE Qt6::Test)
# The tool runs as a process from the build folder; the window's results are the reference.
add_dependencies(test_cli strovia-cli strovia-mdbread)
target_sources(test_cli PRIVATE ${CMAKE_SOURCE_DIR}/tests/app/MainWindowFixture.cpp)
