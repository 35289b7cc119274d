#include "platform/BatchCommand.h"

#include "platform/Paths.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace platform {

namespace {

constexpr std::string_view kBatchName = "a.bat";

[[noreturn]] void ioFailure(const std::string& what, const std::string& path, int err) {
    throw IoError("Greška pri radu sa datotekom (" + what + "): " + path + ": " +
                  std::strerror(err));
}

// Never through a link planted under the batch file's name: its target stays untouched.
void writeBatch(const std::string& path, std::string_view commandLine) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        ioFailure("otvaranje za upis", path, errno);
    std::string content(commandLine);
    content += "\r\n";
    std::string_view rest = content;
    int err = 0;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        ioFailure("upis", path, err);
}

#ifndef _WIN32
// Runs the batch file's lines as the command interpreter would. The file's path comes in
// as $1, never as part of the script. "start ADDRESS" opens the address with the
// desktop's opener in the background, as "start" returns once the program is launched.
// The script ends with the status of the last failing line, 127 for one not found.
constexpr const char* kInterpreter = R"sh(status=0
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%"$(printf '\r')"}
  case "$line" in
    start\ *)
      if command -v xdg-open >/dev/null 2>&1; then
        xdg-open "${line#start }" >/dev/null 2>&1 &
      else
        status=127
      fi ;;
    *) eval "$line" || status=$? ;;
  esac
done < "$1"
exit $status
)sh";

[[noreturn]] void commandFailed(std::string_view commandLine, int status) {
    std::string what = "Naredba \"" + std::string(commandLine) + "\" ";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        what += "nije izvršena: program nije pronađen.";
    else if (WIFEXITED(status))
        what += "nije uspela (izlazni status " + std::to_string(WEXITSTATUS(status)) + ").";
    else
        what += "je prekinuta (signal " + std::to_string(WTERMSIG(status)) + ").";
    throw ProcessError(what);
}
#endif

} // namespace

void RunBatchCommand(std::string_view commandLine) {
    const std::string path = inCurrentDirectory(kBatchName);
    writeBatch(path, commandLine);
#ifdef _WIN32
#error "Windows process start not built on this platform yet"
#else
    const char* argv[] = {"/bin/sh", "-c", kInterpreter, "talupex", path.c_str(), nullptr};
    pid_t pid = 0;
    // The command gets the usual signal mask, not the one this program runs with.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    int rc = posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0)
        throw ProcessError("Nije moguće pokrenuti " + path + ": " + std::strerror(rc));
    // Wait by asking every millisecond; the caller stays blocked until the command ends.
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
    std::remove(path.c_str());
#ifndef _WIN32
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        commandFailed(commandLine, status);
#endif
}

} // namespace platform
