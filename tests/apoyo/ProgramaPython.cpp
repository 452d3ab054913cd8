/*
 * Runs a Python script as a child process, takes its port from the first number it prints, and
 * stops it with SIGTERM on destruction.
 */
#include "tests/apoyo/ProgramaPython.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace prueba {

ProgramaPython::ProgramaPython(const std::string& script, const std::vector<std::string>& argumentos) {
    const std::string ruta = std::string(CV_APOYO) + "/" + script;
    std::vector<std::string> todo{"python3", ruta};
    todo.insert(todo.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (auto& a : todo) argv.push_back(a.data());
    argv.push_back(nullptr);

    int tubo[2];
    if (::pipe(tubo) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        ::dup2(tubo[1], 1);
        ::close(tubo[0]);
        ::close(tubo[1]);
        ::execvp("python3", argv.data());
        ::_exit(127);
    }
    ::close(tubo[1]);
    FILE* salida = ::fdopen(tubo[0], "r");
    // The parent's write end is closed by now, so a child that exits without printing gives end of
    // file here instead of an endless wait.
    if (!salida || std::fscanf(salida, "%d", &puerto_) != 1 || puerto_ <= 0) {
        if (salida) std::fclose(salida);
        throw std::runtime_error("no arranca " + ruta);
    }
    std::fclose(salida);
}

ProgramaPython::~ProgramaPython() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

} // namespace prueba
