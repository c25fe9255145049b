find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_charts PRIVATE Qt6::Test)
# The chart pages are tested in the main window as the window tests start it.
target_sources(test_charts PRIVATE ${CMAKE_SOURCE_DIR}/tests/app/MainWindowFixture.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/plot/PlotTestUtil.cpp)
