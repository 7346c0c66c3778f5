/*
 * Forks and executes one program with the requested arguments, environment, standard input and
 * working directory, and captures its two output streams and its exit status. Each stream runs
 * through a Channel, opened before the fork so that both processes hold it: the child end becomes
 * descriptor 1 or 2 of the child, and the parent drains the read end with poll. The parent gives
 * up its own child ends before reading and reaps the child only after the reading loop.
 */
#include "CommandRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/// One end the parent reads: a pipe, or the master side of a pseudo-terminal.
struct Channel {
    int readEnd = -1;
    int childEnd = -1;
    bool terminal = false;
};

bool OpenChannel(Channel &channel, bool terminal) {
    channel.terminal = terminal;
    if (terminal) {
        int master, slave;
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
            return false;
        // Raw mode: the terminal must hand the bytes over unchanged (no LF to CR LF).
        struct termios mode;
        tcgetattr(slave, &mode);
        cfmakeraw(&mode);
        tcsetattr(slave, TCSANOW, &mode);
        channel.readEnd = master;
        channel.childEnd = slave;
        return true;
    }
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    channel.readEnd = ends[0];
    channel.childEnd = ends[1];
    return true;
}

}  // namespace

bool PseudoTerminalsWork() {
    int master, slave;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return false;
    close(master);
    close(slave);
    return true;
}

CommandResult RunCommand(const std::string &program, const std::string &workingDirectory,
                         const CommandRun &run) {
    CommandResult result;
    // Standard input comes from a temporary file: no writer to keep alive while reading.
    char inputPath[] = "/tmp/tintworks-input-XXXXXX";
    const int inputFd = mkstemp(inputPath);
    if (inputFd < 0)
        return result;
    unlink(inputPath);
    if (!run.input.empty() && write(inputFd, run.input.data(), run.input.size()) != ssize_t(run.input.size()))
        return result;
    // The child shares this file offset, which the write left at the end, so without the rewind it
    // would read an empty input.
    lseek(inputFd, 0, SEEK_SET);

    Channel out, err;
    if (!OpenChannel(out, run.outputTerminal) || !OpenChannel(err, run.errorTerminal))
        return result;

    std::vector<std::string> arguments;
    arguments.push_back(program);
    arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        if (run.outputTerminal || run.errorTerminal)
            setsid();
        dup2(inputFd, STDIN_FILENO);
        dup2(out.childEnd, STDOUT_FILENO);
        dup2(err.childEnd, STDERR_FILENO);
        for (int fd : {inputFd, out.childEnd, out.readEnd, err.childEnd, err.readEnd})
            close(fd);
        // Removals come before settings, so a test can set NO_COLOR or COLORTERM again, and a name
        // in both lists ends up set.
        unsetenv("NO_COLOR");
        unsetenv("COLORTERM");
        for (const std::string &name : run.unsetEnvironment)
            unsetenv(name.c_str());
        for (const auto &setting : run.setEnvironment)
            setenv(setting.first.c_str(), setting.second.c_str(), 1);
        if (chdir(workingDirectory.c_str()) != 0)
            _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // A pipe reports its end only once no process holds the write end, so the parent's copies must
    // be closed or the loop below would never finish.
    close(inputFd);
    close(out.childEnd);
    close(err.childEnd);

    // Read both channels until each ends; a terminal's master reports EIO once the child is gone.
    struct pollfd fds[2] = {{out.readEnd, POLLIN, 0}, {err.readEnd, POLLIN, 0}};
    std::string *sinks[2] = {&result.output, &result.error};
    int open = 2;
    char block[65536];
    // Serving both streams in one loop keeps the child from stalling on a full channel while the
    // parent waits on the other.
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t got = read(fds[i].fd, block, sizeof(block));
            if (got > 0) {
                sinks[i]->append(block, size_t(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll skips negative descriptors, so the ended channel drops out while the other
                // keeps its index and its sink.
                fds[i].fd = -1;
                open--;
            }
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
