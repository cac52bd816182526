#pragma once
// A disk that fills up: while it lives, no file of this process may grow past
// `bytes` (a longer write fails with EFBIG, as a full disk fails it with
// ENOSPC), so a write's failure path runs without filling a real disk.

#include <sys/resource.h>

#include <csignal>

class DiscoLleno {
public:
    explicit DiscoLleno(rlim_t bytes) {
        previaSenal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previo_);
        rlimit limite = previo_;
        limite.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~DiscoLleno() {
        ::setrlimit(RLIMIT_FSIZE, &previo_);
        std::signal(SIGXFSZ, previaSenal_);
    }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

private:
    rlimit previo_{};
    void (*previaSenal_)(int) = nullptr;
};
