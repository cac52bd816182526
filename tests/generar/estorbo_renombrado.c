/* A hostile writer for the bench tools' tests, loaded with LD_PRELOAD: at
 * the first rename onto $ZARVIS_ESTORBO_DESTINO, right before it happens, it
 * puts at that name what $ZARVIS_ESTORBO_TIPO says ("fifo", "carpeta",
 * "enlace" to $ZARVIS_ESTORBO_ENLACE, or "enlace-roto"), as another program
 * could between a tool's last check and its rename. Built without the
 * sanitizers: it only stands in front of the C library's renames. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int hecho = 0;

static void Estorbar(const char* nuevo) {
    const char* destino = getenv("ZARVIS_ESTORBO_DESTINO");
    const char* tipo = getenv("ZARVIS_ESTORBO_TIPO");
    if (hecho || !destino || !tipo || !nuevo || strcmp(nuevo, destino) != 0) return;
    hecho = 1;
    unlink(destino);
    if (strcmp(tipo, "fifo") == 0)
        mkfifo(destino, 0600);
    else if (strcmp(tipo, "carpeta") == 0)
        mkdir(destino, 0700);
    else if (strcmp(tipo, "enlace") == 0 && getenv("ZARVIS_ESTORBO_ENLACE"))
        symlink(getenv("ZARVIS_ESTORBO_ENLACE"), destino);
    else if (strcmp(tipo, "enlace-roto") == 0)
        symlink("no-existe/destino", destino);
}

int rename(const char* viejo, const char* nuevo) {
    int (*real)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    Estorbar(nuevo);
    return real(viejo, nuevo);
}

int renameat(int dirViejo, const char* viejo, int dirNuevo, const char* nuevo) {
    int (*real)(int, const char*, int, const char*) =
        (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
    Estorbar(nuevo);
    return real(dirViejo, viejo, dirNuevo, nuevo);
}

int renameat2(int dirViejo, const char* viejo, int dirNuevo, const char* nuevo, unsigned int flags) {
    int (*real)(int, const char*, int, const char*, unsigned int) =
        (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
    Estorbar(nuevo);
    return real(dirViejo, viejo, dirNuevo, nuevo, flags);
}
