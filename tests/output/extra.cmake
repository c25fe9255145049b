# Chart files, printing and the month report are tested in the main window too.
target_sources(test_output PRIVATE ${CMAKE_SOURCE_DIR}/tests/app/MainWindowFixture.cpp)
