#pragma once
// The platform's own globals back to their start values: the INI files'
// cached copies (read again from disk at their next use), the count of
// characters the conversions to Latin-1 replaced and the safe writes' test
// hook. The installed user interface stays: the program and the test mains
// install it themselves.
void RestablecerGlobalesPlataforma();
