#pragma once
// The operations of the engine. Their names are the texts the commands,
// the generation wizard and the runner use.

#include <string>

enum class Operacion {
    Ninguna, // no operation: a run regenerates and calls no driver
    PonerTodas,
    PonerNoColocadas,
    PonerAsigMarcadas,
    PonerEditada,
    PonerDesplazadas,
    MoverNoCondic,
    MoverMarcadas,
    MoverActual,
    MoverEditada,
    Optimizar,
};

// "PonerTodas" ...; "" for Ninguna.
const char* NombreOperacion(Operacion o);
// The operation of a name; Ninguna for any other text.
Operacion OperacionDeNombre(const std::string& nombre);
// The operations that move placed sessions (their names contain "Mover").
bool EsOperacionMover(Operacion o);
// The operations of one session, whose run window offers only "&Salir" after a failure.
bool EsOperacionDeUnaSesion(Operacion o);
