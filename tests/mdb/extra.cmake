find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_mdb PRIVATE Qt6::Test)
# The reader starts the child program from the build folder.
add_dependencies(test_mdb strovia-mdbread)
# The whole-program import runs in the main window as the window tests start it.
target_sources(test_mdb PRIVATE ${CMAKE_SOURCE_DIR}/tests/app/MainWindowFixture.cpp)
