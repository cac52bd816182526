#pragma once
// The web services of data exchange: where they are, the accounts they take,
// the school's codes and the requests they understand. Hosts, ports and user
// names are values of the user's settings ("registro.ini"); the passwords are
// kept apart, in "servicios.clave" of the configuration folder, readable only
// by the user.

#include "exchange/red.h"

#include <string>

struct ServiciosWeb {
    ExtremoRed http;            // the maker's web service ("HostServicio", port 80)
    ExtremoRed ftpNube;         // its FTP transfer folder (port 21), for the cloud and the publication
    ExtremoRed orvento;         // the web timetable service (port 80, no account)
    ExtremoRed ftpZarviControl; // the FTP server of ZarviControl (port 21)
};

// The values of the services. A password file that others may read is used
// all the same, and said once per run of the program.
ServiciosWeb LeerServiciosWeb();
std::string RutaClavesServicios();
// The next read warns again (a new start of the program).
void OlvidarAvisoClavesServicios();

// The school's code at the services ("IdCentro") and in ZarviControl ("IdCentroZC"); empty when unset.
std::string CodigoCentro();
std::string CodigoCentroZC();

// The paths and queries of the requests, their values percent-encoded.
std::string PeticionListaNube(const std::string& codigo);
std::string PeticionSubeNube(const std::string& codigo, const std::string& fichero);
std::string PeticionBajaNube(const std::string& codigo, const std::string& fichero);
std::string PeticionBorraNube(const std::string& codigo, const std::string& fichero);
std::string PeticionZcExporta(const std::string& codigoZC, const std::string& curso, bool borrar);
std::string PeticionMiraProfes(const std::string& codigo);
