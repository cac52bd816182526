# Fails when a function name is defined at namespace scope in the .cpp files
# of two folders of RAIZ (src/): fold the copies into the lowest folder that
# needs them, or give each meaning its own name.
include(${CMAKE_CURRENT_LIST_DIR}/nombres_reglas.cmake)
# Names that may stand in several folders, each with why it means one thing.
set(permitidos
    # The start of the program and the tests' mains.
    main
    # The shell's overload writes through the working connection with the
    # one writer of checks/.
    EscribirCuadPref)
zarvis_nombres_repetidos(${RAIZ} "${permitidos}" malos)
if(malos)
    string(REPLACE ";" "\n" texto "${malos}")
    message(FATAL_ERROR "Function names defined in the .cpp files of more than one folder:\n${texto}")
endif()
