#pragma once
// One of the Python helpers beside this file (the fake server, the
// recording proxy), run for the life of the object: it listens on a
// loopback port of its own and writes what it sees into a capture file.
#include <sys/types.h>

#include <string>
#include <vector>

namespace prueba {

class ProgramaPython {
public:
    // script: a file name in tests/apoyo; its first line of output is the port.
    ProgramaPython(const std::string& script, const std::vector<std::string>& argumentos);
    ~ProgramaPython();
    ProgramaPython(const ProgramaPython&) = delete;
    ProgramaPython& operator=(const ProgramaPython&) = delete;
    int Puerto() const { return puerto_; }

private:
    pid_t pid_ = -1;
    int puerto_ = 0;
};

} // namespace prueba
