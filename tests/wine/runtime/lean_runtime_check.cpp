// What the shipped programs rely on from the C++ runtime, run with the lean runtime linked in
// as the programs link it (no thread library): exceptions thrown and caught across frames and
// while another is being handled, the runtime's own throws, static locals, thread-local
// storage. The exit code is 0 when all of it works, else the number of the first check that
// failed.
#include <windows.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Counted {
    static int alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

int Deep(int n) {
    Counted c;
    if (n == 0) throw std::runtime_error("deep");
    return Deep(n - 1) + 1;
}

int Initialised() {
    static const std::string text = std::string(40, 'x') + "y";  // guarded initialisation
    return static_cast<int>(text.size());
}

thread_local int perThread = 7;

int Checks() {
    // 1: an exception from deep frames, every frame's object destroyed on the way.
    try {
        Deep(20);
        return 1;
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()) != "deep" || Counted::alive != 0) return 1;
    }
    // 2: the runtime's own throw (index outside a vector).
    try {
        std::vector<int> v(3);
        (void)v.at(5);
        return 2;
    } catch (const std::out_of_range&) {
    }
    // 3: a throw and catch while another exception is being handled.
    try {
        try {
            throw 1;
        } catch (int) {
            try {
                throw std::string("inner");
            } catch (const std::string& s) {
                if (s != "inner") return 3;
            }
            throw;
        }
    } catch (int i) {
        if (i != 1) return 3;
    }
    // 4: an allocation the system refuses.
    try {
        std::vector<char> huge(static_cast<std::size_t>(-1) / 2);
        return 4;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // 5: static locals, once.
    if (Initialised() != 41 || Initialised() != 41) return 5;
    // 6: thread-local storage (emulated by the runtime).
    if (perThread != 7) return 6;
    perThread = 9;
    if (perThread != 9) return 6;
    // 7: many exceptions in a row (the allocation pool and its lock).
    int caught = 0;
    for (int i = 0; i < 1000; ++i) {
        try {
            throw std::logic_error(std::to_string(i));
        } catch (const std::exception&) {
            ++caught;
        }
    }
    if (caught != 1000) return 7;
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return Checks();
    } catch (...) {
        return 100;
    }
}
