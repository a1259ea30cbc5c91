# The shipped programs: each role is built once per hardware build from the same sources.
# The entry file (what the program shell runs) is the only variant-specific unit; the variant
# comes from the target.
enable_language(RC)
set(QM_RES_DIR ${PROJECT_SOURCE_DIR}/res)

function(qm_program target variant entry library description level)
  if(variant STREQUAL "PS2")
    set(QM_VERSION_TEXT "7.0.PS2")
  else()
    set(QM_VERSION_TEXT "7.0.COM")
  endif()
  set(QM_TARGET ${target})
  set(QM_DESCRIPTION ${description})
  set(QM_EXECUTION_LEVEL ${level})
  set(QM_ICON ${QM_RES_DIR}/touch.ico)
  set(QM_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${QM_RES_DIR}/program.manifest.in ${QM_MANIFEST} @ONLY)
  configure_file(${QM_RES_DIR}/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  # The shell's WinMain and the lean runtime are objects of the program (not of a library):
  # WinMain calls what the entry file defines, and the lean runtime replaces the runtime's
  # own definitions instead of coming after them.
  add_executable(${target} WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/entry/${entry}
                                 ${CMAKE_CURRENT_SOURCE_DIR}/shell/win_main.cpp
                                 ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc
                                 ${CMAKE_CURRENT_SOURCE_DIR}/runtime/lean_runtime.cpp)
  target_compile_definitions(${target} PRIVATE QM_VARIANT_${variant})
  target_link_libraries(${target} PRIVATE ${library} qm_win32)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/programs)
endfunction()

qm_program(QMwS3ccp COM control_panel_main.cpp qm_control_panel "TouchScreen Control Panel" asInvoker)
qm_program(QMwS3pcp PS2 control_panel_main.cpp qm_control_panel "TouchScreen Control Panel" asInvoker)
qm_program(QMwS3cao COM startup_main.cpp qm_startup "TouchScreen Startup" asInvoker)
qm_program(QMwS3pao PS2 startup_main.cpp qm_startup "TouchScreen Startup" asInvoker)
qm_program(QMwS3crb COM right_button_main.cpp qm_right_button "TouchScreen Right Button" asInvoker)
qm_program(QMwS3prb PS2 right_button_main.cpp qm_right_button "TouchScreen Right Button" asInvoker)
qm_program(QMwS3cdi COM setup_finisher_main.cpp qm_setup_finisher "TouchScreen Setup" requireAdministrator)
qm_program(QMwS3pdi PS2 setup_finisher_main.cpp qm_setup_finisher "TouchScreen Setup" requireAdministrator)
qm_program(QMwS3cde COM removal_main.cpp qm_removal "TouchScreen Removal" requireAdministrator)
qm_program(QMwS3pde PS2 removal_main.cpp qm_removal "TouchScreen Removal" requireAdministrator)
qm_program(QMwS3reg PS2 registrar_main.cpp qm_registrar "TouchScreen Driver Registrar" requireAdministrator)

# Only the registrar installs devices: the device installation libraries go to it alone.
target_link_libraries(QMwS3reg PRIVATE setupapi newdev)
