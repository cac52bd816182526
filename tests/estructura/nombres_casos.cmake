# The rule of one name on small trees: each case writes two files and says
# whether the rule lets them through ("%" stands for ";", which would split
# the list).
include(${CMAKE_CURRENT_LIST_DIR}/nombres_reglas.cmake)
set(uno "model/a.cpp")
set(casos
    # file|text of the second file|expected; the first is model/a.cpp with Igual and Propia.
    "checks/b.cpp|bool Igual(int n) {\n    return n > 0%\n}\n|no"
    "checks/b.cpp|bool Igual(int n, int tope = {}) {\n    return n > tope%\n}\n|no"
    "checks/b.cpp|bool Igual(const std::string& a,\n    const std::vector<int>& v = {1, 2}) {\n}\n|no"
    "checks/b.cpp|void Vacia() {}\nbool Igual(int n) {\n    return n > 0%\n}\n|no"
    "checks/b.cpp|namespace {\n\nstatic bool Igual(int n) {\n    return n > 0%\n}\n\n} // namespace\n|no"
    "checks/gui/b.cpp|const RegAsignatura* Igual(\n    int n,\n    int m) const {\n}\n|no"
    "model/gui/b.cpp|template <typename T> T& Igual(T& x) {\n    return x%\n}\n|no"
    "model/b.cpp|bool Igual(int n) {\n    return n > 0%\n}\n|si"
    "checks/b.cpp|bool Igual(int n)%\n|si"
    "checks/b.cpp|bool Clase::Igual(int n) {\n    return n > 0%\n}\n|si"
    "checks/b.cpp|    bool Igual(int n) {\n        return n > 0%\n    }\n|si"
    "checks/b.cpp|bool Otra(int n) {\n    return Igual(n)%\n}\n|si"
    "checks/b.cpp|bool Permitida(int n) {\n    return n > 0%\n}\n|si"
    "checks/b.h|inline bool Igual(int n) {\n    return n > 0%\n}\n|si")
set(fallos "")
foreach(caso ${casos})
    string(REPLACE "|" ";" partes "${caso}")
    list(GET partes 0 archivo)
    list(GET partes 1 texto)
    list(GET partes 2 esperado)
    string(REPLACE "\\n" "\n" texto "${texto}")
    string(REPLACE "%" ";" texto "${texto}")
    set(raiz ${DIR}/caso)
    file(REMOVE_RECURSE ${raiz})
    file(WRITE ${raiz}/${uno} "#include \"model/a.h\"\n\nbool Igual(int n) {\n    return n != 0;\n}\n\nvoid Permitida(int) {\n}\n")
    file(WRITE ${raiz}/${archivo} "#include \"model/a.h\"\n\n${texto}")
    zarvis_nombres_repetidos(${raiz} "Permitida" malos)
    if(malos)
        set(obtenido no)
    else()
        set(obtenido si)
    endif()
    if(NOT obtenido STREQUAL esperado)
        list(APPEND fallos "${archivo} with \"${texto}\": expected ${esperado}, got ${obtenido} (${malos})")
    endif()
endforeach()
file(REMOVE_RECURSE ${DIR}/caso)
if(fallos)
    string(REPLACE ";" "\n" texto "${fallos}")
    message(FATAL_ERROR "${texto}")
endif()
