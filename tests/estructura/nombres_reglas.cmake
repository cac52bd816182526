cmake_policy(VERSION 3.22)
# One name, one meaning: a function defined at namespace scope in the .cpp
# files of one folder of RAIZ must not be defined again, under the same name,
# in a .cpp file of another folder (a copy to fold, or another meaning that
# wants a name of its own). A folder is the directory of the file (checks/
# and checks/gui/ are two). Definitions are read as text: a line starting at
# the first column with a return type, the name and its parameters (whose
# default arguments may hold braces, "= {}"), and a body opening before any
# ";". Member functions (Clase::Nombre) and declarations are not definitions
# here; headers are not read.

# The names defined in more than one folder, as "name: file;file", each
# file the first of its folder.
function(zarvis_nombres_repetidos raiz permitidos resultado)
    file(GLOB_RECURSE fuentes RELATIVE ${raiz} ${raiz}/*.cpp)
    list(SORT fuentes)
    set(nombres "")
    foreach(f ${fuentes})
        get_filename_component(carpeta ${f} DIRECTORY)
        file(READ ${raiz}/${f} texto)
        string(REGEX MATCHALL "\n[A-Za-z_][^\n;(){}=/#]*[ *&][A-Za-z_][A-Za-z0-9_]*\\(([^;{}]|=[ ]*\\{[^;{}]*\\})*\\)[^;{}()]*\\{" defs
            "\n${texto}")
        foreach(d ${defs})
            string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)\\(" m "${d}")
            set(n ${CMAKE_MATCH_1})
            if(n IN_LIST permitidos)
                continue()
            endif()
            if(NOT "${carpeta}" IN_LIST "carpetas_${n}")
                list(APPEND "carpetas_${n}" "${carpeta}")
                list(APPEND "archivos_${n}" "${f}")
                list(APPEND nombres ${n})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES nombres)
    set(malos "")
    foreach(n ${nombres})
        list(LENGTH "carpetas_${n}" k)
        if(k GREATER 1)
            string(REPLACE ";" ", " donde "${archivos_${n}}")
            list(APPEND malos "${n}: ${donde}")
        endif()
    endforeach()
    set(${resultado} "${malos}" PARENT_SCOPE)
endfunction()
