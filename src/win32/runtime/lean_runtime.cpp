// Linked into every shipped program: what the C++ runtime of this toolchain would otherwise
// bring in although the programs never use it.
//
// - The runtime's default handler for an exception nobody catches prints the exception's
//   demangled type name to standard error, which a GUI program does not have, and brings in
//   the demangler and a full printf. The programs catch what they throw at the entry file;
//   what still gets here ends the program as the default handler would, without the text.
// - The runtime is built for POSIX threads and takes a few locks through them (the exception
//   allocation pool, the unwinder's tables, static locals, emulated thread-local storage).
//   Linking the thread library for that costs tens of kilobytes and imports GetTickCount64,
//   which Windows Server 2003 does not have, so no program would start there. The programs
//   run a single thread, so these calls are served here as one thread needs them.
//
// This file is an object of each program, not part of a library: the runtime's own
// definitions are then never pulled from its archives.
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

extern "C" {

int pthread_mutex_init(void*, const void*) { return 0; }
int pthread_mutex_destroy(void*) { return 0; }
int pthread_mutex_lock(void*) { return 0; }
int pthread_mutex_unlock(void*) { return 0; }

// A wait can only be asked for when another thread holds what is wanted; with one thread
// that is a static initialised from within its own initialisation, which would hang.
int pthread_cond_wait(void*, void*) { std::abort(); }
int pthread_cond_broadcast(void*) { return 0; }

int pthread_once(long* once, void (*init)(void)) {
    if (*once == 0) {
        *once = 1;
        init();
    }
    return 0;
}

namespace {
constexpr unsigned kKeys = 16;
unsigned keysUsed = 0;
void* keyValues[kKeys] = {};
}  // namespace

int pthread_key_create(unsigned* key, void (*)(void*)) {
    if (keysUsed == kKeys) return EAGAIN;
    *key = keysUsed++;
    return 0;
}
void* pthread_getspecific(unsigned key) { return key < keysUsed ? keyValues[key] : nullptr; }
int pthread_setspecific(unsigned key, const void* value) {
    if (key >= keysUsed) return EINVAL;
    keyValues[key] = const_cast<void*>(value);
    return 0;
}

}  // extern "C"
