find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_check PRIVATE Qt6::Test)
# The check window runs in the main window as the window tests start it.
target_sources(test_check PRIVATE ${CMAKE_SOURCE_DIR}/tests/app/MainWindowFixture.cpp)
