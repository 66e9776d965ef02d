# The manual page and the bash completion of slo, made from its help texts
# once slo is built (so they never drift from it), and the README, docs/ and
# the sample list for share/doc. Included where slo is defined.
set(SLO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/konwerter)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/data/slowa-win.txt DESTINATION ${SLO_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${SLO_DOC_DIR})

if(CMAKE_CROSSCOMPILING)
  return()  # the help texts come from running slo
endif()
set(sloManual ${CMAKE_CURRENT_BINARY_DIR}/slo.1)
set(sloCompletion ${CMAKE_CURRENT_BINARY_DIR}/slo.bash-completion)
set(helpScripts ${PROJECT_SOURCE_DIR}/scripts/slo-help-items.sh ${PROJECT_SOURCE_DIR}/scripts/make-manual.sh
                ${PROJECT_SOURCE_DIR}/scripts/make-completion.sh)
add_custom_command(OUTPUT ${sloManual} ${sloManual}.gz ${sloCompletion}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-manual.sh $<TARGET_FILE:slo> ${sloManual}
  COMMAND gzip -9nkf ${sloManual}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-completion.sh $<TARGET_FILE:slo> ${sloCompletion}
  DEPENDS slo ${helpScripts}
  COMMENT "Manual page and bash completion of slo from its help texts")
add_custom_target(slo_help_pages ALL DEPENDS ${sloManual}.gz ${sloCompletion})
install(FILES ${sloManual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${sloCompletion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME slo)
