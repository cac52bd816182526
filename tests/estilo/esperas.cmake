# Fails when a test outside tests/support/ pauses for a fixed time or gives a
# wait a fixed limit of its own, naming each and the wait that fits there.
include(${CMAKE_CURRENT_LIST_DIR}/esperas_reglas.cmake)
zarvis_esperas_fijas(${RAIZ} malos tipos)
if(malos)
    zarvis_esperas_texto("${malos}" texto)
    list(LENGTH tipos n)
    message("${texto}")
    message(FATAL_ERROR "${n} fixed wait(s) outside tests/support/, above, each with the wait that fits there.")
endif()
