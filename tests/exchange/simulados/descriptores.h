#pragma once
// What a stand-in got from the program that started it: it writes to
// "descriptores.txt" of its working folder the descriptors it holds, one a
// line, and "grupo propio" when it leads a process group of its own.

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>

inline void EscribirDescriptores() {
    std::string texto;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            // The listing's own descriptor was not inherited.
            if (std::atoi(e->d_name) == dirfd(d)) continue;
            texto += std::string(e->d_name) + "\n";
        }
        closedir(d);
    }
    if (getpgrp() == getpid()) texto += "grupo propio\n";
    {
        std::ofstream f("descriptores.txt.tmp", std::ios::binary);
        f << texto;
    }
    std::rename("descriptores.txt.tmp", "descriptores.txt");
}
