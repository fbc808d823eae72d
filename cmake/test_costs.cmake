# The longest tests and the seconds each took in a whole run on two cores
# (the sanitizer build, ctest -j 2), given to ctest as their COST: a test of
# higher cost starts first. A fresh clone has no timings of its own (ctest
# writes them to Testing/Temporary/CTestCostData.txt after a run), so without
# these ctest would start the tests in the order they are listed and could
# leave the longest to run alone at the end. A test not listed gets no COST:
# ctest orders it by the build folder's timings once there are some, else
# after the listed ones in the order they are listed (a listed cost outranks
# the folder's timings of that test). The fuzz targets are not
# listed: they run for the seconds tests/CMakeLists.txt gives them.
#
# To refresh: delete build/test/Testing/Temporary/CTestCostData.txt, run every
# test on two cores (taskset -c 0,1 ctest --test-dir build/test -j 2), and list
# the tests of 20 seconds or more:
#   awk '$3 >= 20 { printf "  %s %.0f\n", $1, $3 }' \
#     build/test/Testing/Temporary/CTestCostData.txt | sort -k2 -n -r
set(TAV_TEST_COSTS
  print/1of4 124
  program/Languages/WholeJourneyX11 122
  print/3of4 87
  print/4of4 86
  print/2of4 72
  program/DatabaseRecordsX11 59
  platform/OfficeCorpus 57
  dialogs/Millimetres/TextSheetRoundTrip 53
  dialogs/Inches/BarcodeSheetRoundTrip 44
  program/NewUserX11 42
  dialogs/Millimetres/BarcodeSheetRoundTrip 41
  dialogs/Inches/TextSheetRoundTrip 39
  dialogs/Millimetres/ParagraphSheetRoundTrip 39
  dialogs/Inches/ParagraphSheetRoundTrip 38
  program/ProgramJourney 36
  dialogs/Inches/ImageSheetRoundTrip 36
  dialogs/Millimetres/ImageSheetRoundTrip 34
  program/DataSourceDialogsX11 32
  image/FuzzGrownCorpus 32
  program/SheetKeyboardX11 30
  image/Tools/DecodeRoundTrip/2of2 27
  app/ProgramX11View 27
  image/Tools/DecodeRoundTrip/1of2 26
  datasource/OdbcBadInput 25
  program/Languages/DialogFitAsRun 24
  program/PrintDialogKeysX11 24
  program/RecordSelectX11 23
  datasource/DbBindingFaults 23
  platform/Scripts/GdiReference 22
  barcode/AllLevels/QrCodeFill 22
  dialogs/Inches/ShapeDialogsRoundTrip 22
  program/LanguageSwitch 21
  program/Languages/DialogTabOrder 20
  platform/SequenceReference 20
  image/RealKinds 20)

# tav_test_cost(<test name> <variable>): the test's listed seconds, or empty.
function(tav_test_cost name out)
  list(FIND TAV_TEST_COSTS "${name}" at)
  set(cost "")
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET TAV_TEST_COSTS ${at} cost)
  endif()
  set(${out} "${cost}" PARENT_SCOPE)
endfunction()
