// tavrel-parity IN.json OUT.json: evaluates the read-only rules on every case of IN and writes the
// results to OUT. See Program.h for the file formats.
#include <string>
#include <vector>

#include "parity/Program.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return Tavrel::Parity::Program::Main(args);
}
