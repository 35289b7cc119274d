#include "platform/BatchCommand.h"

#include "platform/Paths.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace platform {

namespace {

constexpr std::string_view kBatchName = "a.bat";

[[noreturn]] void ioFailure(const std::string& what, const std::string& path, int err) {
    throw IoError("Greška pri radu sa datotekom (" + what + "): " + path + ": " +
                  std::strerror(err));
}

void writeBatch(const std::string& path, std::string_view commandLine) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        ioFailure("otvaranje za upis", path, errno);
    std::string content(commandLine);
    content += "\r\n";
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    int err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok)
        ioFailure("upis", path, err);
}

#ifndef _WIN32
// The interpreter's "start" returns as soon as the program has been launched; the
// desktop opener does the same when it runs in the background.
std::string shellScript(const std::string& batchPath) {
    return "while IFS= read -r line || [ -n \"$line\" ]; do\n"
           "  line=${line%\"$(printf '\\r')\"}\n"
           "  case \"$line\" in\n"
           "    start\\ *) xdg-open \"${line#start }\" >/dev/null 2>&1 & ;;\n"
           "    *) eval \"$line\" ;;\n"
           "  esac\n"
           "done < '" +
           batchPath + "'\n";
}
#endif

} // namespace

void RunBatchCommand(std::string_view commandLine) {
    const std::string path = inCurrentDirectory(kBatchName);
    writeBatch(path, commandLine);
#ifdef _WIN32
#error "Windows process start not built on this platform yet"
#else
    std::string script = shellScript(path);
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ);
    if (rc != 0)
        throw ProcessError("Nije moguće pokrenuti " + path + ": " + std::strerror(rc));
    int status = 0;
    // Poll like the original loop: sleep a millisecond, ask again.
    while (waitpid(pid, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
    std::remove(path.c_str());
}

} // namespace platform
