/*
 * Spawns a program with its output on a pipe and lets the owner read, signal and reap it. Once
 * wait has reaped the child it sets ended_, and both sendSignal and the destructor check that
 * flag, since the system may give a reaped pid to another process.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::string& stderrFile) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers borrow the caller's strings, which outlive the spawn call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or readLine would never see the end of the
    // output.
    close(pipeFds[1]);
    if (spawned != 0) {
        // The destructor does not run when a constructor throws, so the read end is closed here.
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + arguments.front());
    }
    stdoutFd_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    if (!ended_ && pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (stdoutFd_ >= 0) {
        close(stdoutFd_);
    }
}

std::string ChildProcess::readLine() {
    std::string line;
    char c = 0;
    // Reading single bytes takes nothing beyond the line break, so no buffer has to be kept
    // between calls. A last line without a break is still returned.
    while (read(stdoutFd_, &c, 1) == 1) {
        if (c == '\n') {
            return line;
        }
        line.push_back(c);
    }
    return line;
}

void ChildProcess::sendSignal(int number) {
    if (!ended_ && pid_ > 0) {
        kill(pid_, number);
    }
}

int ChildProcess::wait() {
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) {
        return -1;
    }
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
