# The desktop files, the installed tree and the package, checked with Debian's own tools.
set(check ${CMAKE_SOURCE_DIR}/tests/desktop/check.sh)
if(TARGET strovia-cli)
  set(with_cli 1)
else()
  set(with_cli 0)
endif()
add_test(NAME desktop.EntryIsValid
  COMMAND ${check} entry ${CMAKE_SOURCE_DIR}/desktop/${STROVIA_APP_ID}.desktop)
add_test(NAME desktop.MetainfoIsValid
  COMMAND ${check} metainfo ${CMAKE_BINARY_DIR}/desktop/${STROVIA_APP_ID}.metainfo.xml)
add_test(NAME desktop.MimeTypeIsValid
  COMMAND ${check} mime ${CMAKE_SOURCE_DIR}/desktop/${STROVIA_APP_ID}.mime.xml)
add_test(NAME desktop.InstalledProgramStartsWithAMonthFile
  COMMAND ${check} install ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${with_cli})
add_test(NAME desktop.HelpAndVersionWithoutDisplay
  COMMAND ${check} terminal $<TARGET_FILE:strovia> ${PROJECT_VERSION})
add_test(NAME desktop.DemoLeavesTheUsersFilesAlone COMMAND ${check} demo $<TARGET_FILE:strovia>)
if(with_cli)
  add_test(NAME desktop.BashCompletesCommandsAndOptions
    COMMAND ${check} completion ${CMAKE_SOURCE_DIR}/desktop/strovia-cli.bash-completion
      $<TARGET_FILE:strovia-cli>)
endif()
add_test(NAME desktop.PackageHasNoLintianErrors COMMAND ${check} package ${CMAKE_BINARY_DIR})
set_tests_properties(desktop.InstalledProgramStartsWithAMonthFile desktop.PackageHasNoLintianErrors
  desktop.DemoLeavesTheUsersFilesAlone
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
