find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_import PRIVATE Qt6::Test)
# The whole-program import runs in the main window as the window tests start it.
target_sources(test_import PRIVATE ${CMAKE_SOURCE_DIR}/tests/app/MainWindowFixture.cpp)
