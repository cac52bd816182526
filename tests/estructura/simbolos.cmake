# Fails when a built library of src/ needs a symbol that only a library it may
# not use defines: an upward call that the include test cannot see (a
# declaration written by hand) and that links only by the luck of the order.
include(${CMAKE_CURRENT_LIST_DIR}/simbolos_reglas.cmake)
string(REPLACE "|" ";" capas "${CAPAS}")
string(REPLACE "|" ";" bibliotecas "${BIBLIOTECAS}")
zarvis_simbolos_hacia_arriba(${NM} "${capas}" "${bibliotecas}" malos)
if(malos)
    string(REPLACE ";" "\n" texto "${malos}")
    message(FATAL_ERROR "Symbols needed against the stack order (${CAPAS}):\n${texto}")
endif()
