# Fails when a source of RAIZ (src/) includes a header of a folder above its own.
include(${CMAKE_CURRENT_LIST_DIR}/capas_reglas.cmake)
string(REPLACE "|" ";" capas "${CAPAS}")
zarvis_includes_prohibidos(${RAIZ} "${capas}" malos)
if(malos)
    string(REPLACE ";" "\n" texto "${malos}")
    message(FATAL_ERROR "Includes against the stack order (${CAPAS}):\n${texto}")
endif()
