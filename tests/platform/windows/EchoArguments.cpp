// Stands in for the admin tool in the test support's own test: writes each argument as the
// tool reads it (platform::commandLineArguments), one per line in brackets, then the
// current folder, to standard output; copies standard input to standard error; exits 7.
#include "platform/Arguments.h"
#include "platform/Paths.h"

#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    for (const std::string& arg : platform::commandLineArguments(argc, argv))
        std::cout << '[' << arg << "]\n";
    std::cout << platform::currentDirectory() << '\n';
    std::cerr << std::string(std::istreambuf_iterator<char>(std::cin), {});
    return 7;
}
