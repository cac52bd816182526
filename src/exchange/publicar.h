#pragma once
// Publishing the timetable to the web timetable service: the own exchange
// database is written, uploaded to the school's transfer folder under the
// name "zarvisexim.db", registered, and the service is asked to take it.

#include <functional>
#include <string>

// `exportar` writes the exchange database at `archivo` and says whether it
// did (it tells its own failures). A failed export, upload or request is
// told and ends the command without the closing "Proceso terminado", which
// is shown only when every step was done, with what was sent where and
// `nota` (the export's line on the exchange-database tool) last. True then.
bool PublicarOrvento(const std::function<bool()>& exportar, const std::string& archivo, const std::string& nota = {});
