#include "platform/BatchProcess.h"

#include "platform/Errors.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::detail {

namespace {

// Runs the batch file's lines as the command interpreter would. The file's path comes in
// as $1, never as part of the script. "start ADDRESS" opens the address with the
// desktop's opener in the background, as "start" returns once the program is launched.
// The address is the argument of the opener, never shell code. The script ends with the
// status of the last failing line, 127 for a command not found and kOpenerMissing for a
// "start" without an opener (the script's 125).
constexpr int kOpenerMissing = 125;
constexpr const char* kInterpreter = R"sh(status=0
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%"$(printf '\r')"}
  case "$line" in
    start\ *)
      if command -v xdg-open >/dev/null 2>&1; then
        xdg-open "${line#start }" >/dev/null 2>&1 &
      else
        status=125
      fi ;;
    *) eval "$line" || status=$? ;;
  esac
done < "$1"
exit $status
)sh";

} // namespace

void writeBatchFile(const std::string& path, std::string_view content) {
    // O_NOFOLLOW: a link planted under the name is refused, its target stays untouched.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        throw fileError("otvaranje za upis", path, systemErrorText(errno));
    int err = 0;
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        throw fileError("upis", path, systemErrorText(err));
}

CommandEnd runBatchFile(const std::string& path) {
    const char* argv[] = {"/bin/sh", "-c", kInterpreter, "talupex", path.c_str(), nullptr};
    pid_t pid = 0;
    // The command gets the usual signal mask, not the one this program runs with.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    const int rc =
        posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0)
        throw ProcessError("Nije moguće pokrenuti " + pathForMessage(path) + ": " +
                           systemErrorText(rc));
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw ProcessError("Nije moguće sačekati kraj naredbe iz " + pathForMessage(path) +
                               ": " + systemErrorText(errno));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return {CommandEnd::Kind::NotFound, 127};
    if (WIFEXITED(status) && WEXITSTATUS(status) == kOpenerMissing)
        return {CommandEnd::Kind::OpenerNotFound, kOpenerMissing};
    if (WIFEXITED(status))
        return {CommandEnd::Kind::Exited, static_cast<unsigned long>(WEXITSTATUS(status))};
    return {CommandEnd::Kind::Killed, static_cast<unsigned long>(WTERMSIG(status))};
}

void removeBatchFile(const std::string& path) noexcept {
    (void)::unlink(path.c_str());
}

} // namespace platform::detail
