// Stands in for a database server's installer (built as fb254.exe and 7z90.exe): appends
// its name and its arguments, one line, to installers.log in the current directory.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    std::ofstream log("installers.log", std::ios::app | std::ios::binary);
    log << STAND_IN_NAME;
    for (int i = 1; i < argc; ++i)
        log << ' ' << argv[i];
    log << '\n';
    return log ? 0 : 1;
}
