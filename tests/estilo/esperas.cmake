# Fails when a test outside tests/support/ waits with the Qt test library's
# retrying macros or for a fixed time.
include(${CMAKE_CURRENT_LIST_DIR}/esperas_reglas.cmake)
zarvis_esperas_fijas(${RAIZ} malos)
if(malos)
    string(REPLACE ";" "\n" texto "${malos}")
    message(FATAL_ERROR "Waits outside tests/support/ (use EsperarA of support/esperar_prueba.h):\n${texto}")
endif()
