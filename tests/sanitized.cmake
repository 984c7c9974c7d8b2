# The transfer tests of the TWAIN library and its SANE manager (and the
# library's hot button and preview placement), and the scanner dialog's
# previews (blocks two of them share, freed when it stops), run once more under
# AddressSanitizer and UndefinedBehaviorSanitizer: a second build of the
# project with MB_SANITIZE into build/sanitized, configured and built
# together with this one, of those two test programs only.
include(ExternalProject)
set(MB_SANITIZED_DIR ${CMAKE_BINARY_DIR}/sanitized)
# Unoptimised with line tables only: the test programs compile in less than
# half the time, and the runs stay short.
set(MB_SANITIZED_ARGS
  -G Ninja
  -DCMAKE_BUILD_TYPE=Debug
  -DCMAKE_CXX_FLAGS_DEBUG=-g1
  -DMB_SANITIZE=ON
  -DMB_WERROR=OFF)
if(CCACHE_PROGRAM)
  list(APPEND MB_SANITIZED_ARGS -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM})
endif()
ExternalProject_Add(sanitized_transfer_tests
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${MB_SANITIZED_DIR}
  CMAKE_ARGS ${MB_SANITIZED_ARGS}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel 2
    --target twainport_test twaindsm_test scanfront_scanner_dlg_test scanfront_dialog_scans_test
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  TEST_COMMAND "")

# Leaks are not looked for: Qt and SANE keep their process-wide state.
set(MB_SANITIZED_ENVIRONMENT
  QT_QPA_PLATFORM=offscreen
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
  UBSAN_OPTIONS=print_stacktrace=1)
add_test(NAME sanitized_twainport_transfers
  COMMAND ${MB_SANITIZED_DIR}/tests/twainport_test
    --gtest_filter=MemoryTransferTest.*:TwainReadTest.*:HotButtonTest.*:StripPreviewTest.*:ImageConversionsTest.*:ImageEdgeTest.*:DibPaletteTest.*)
add_test(NAME sanitized_twaindsm_transfers
  COMMAND ${MB_SANITIZED_DIR}/tests/twaindsm_test
    --gtest_filter=TransferTest.*:LibraryOverSaneTest.*:InjectedReadStatusTest.*:AutomaticScanTest.*)
set_tests_properties(sanitized_twainport_transfers sanitized_twaindsm_transfers PROPERTIES
  ENVIRONMENT "${MB_SANITIZED_ENVIRONMENT}"
  TIMEOUT 300)
add_test(NAME sanitized_scanner_dialog_previews
  COMMAND ${MB_SANITIZED_DIR}/tests/scanfront_scanner_dlg_test
    --gtest_filter=ScannerDlgTest.APrescan*:ScannerDlgTest.EndSaves*)
add_test(NAME sanitized_dialog_scan_previews
  COMMAND ${MB_SANITIZED_DIR}/tests/scanfront_dialog_scans_test
    --gtest_filter=PreviewImagesTest.*:DialogScansTest.*Prescan*:AutomaticAreaTest.*)
set_tests_properties(sanitized_scanner_dialog_previews sanitized_dialog_scan_previews PROPERTIES
  ENVIRONMENT "${MB_SANITIZED_ENVIRONMENT}"
  TIMEOUT 300)
