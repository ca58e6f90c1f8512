# SPDX-License-Identifier: MIT
# Extracts the translatable texts from the sources afresh and fails when the
# committed template lacks any of them.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp)
list(SORT sources)
execute_process(
  COMMAND xgettext -k_ -kN_ --from-code=UTF-8 --add-comments=TRANSLATORS: --package-name=Lumbrake
          -o ${WORK_DIR}/fresh.pot ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE extracted)
if(NOT extracted EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
execute_process(
  COMMAND msgcmp --use-untranslated ${SOURCE_DIR}/resources/Lumbrake.pot ${WORK_DIR}/fresh.pot
  RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "resources/Lumbrake.pot is out of date: run scripts/update-catalog.sh")
endif()
