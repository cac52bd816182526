# Fails when a C++ source of the tree differs from what clang-format makes of it
# with the checked-in .clang-format.
find_program(CLANG_FORMAT clang-format REQUIRED)
set(fuentes "")
foreach(carpeta src tests bench data tools)
    file(GLOB_RECURSE encontrados ${RAIZ}/${carpeta}/*.h ${RAIZ}/${carpeta}/*.cpp)
    list(APPEND fuentes ${encontrados})
endforeach()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${fuentes}
    WORKING_DIRECTORY ${RAIZ} RESULT_VARIABLE resultado ERROR_VARIABLE salida)
if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "Unformatted sources (run clang-format -i on them):\n${salida}")
endif()
