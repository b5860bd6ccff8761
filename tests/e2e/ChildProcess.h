#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A program started by a test, with its standard output read through a pipe and its standard
// error sent to a file. It is killed when the object goes, unless it has ended by then.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::string& stderrFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output, without its line break; empty at the end.
    std::string readLine();
    // Waits for the program to end and gives its exit code (-1 when a signal ended it).
    int wait();
    // Sends the signal unless the program has been waited for already.
    void sendSignal(int number);

private:
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    bool ended_ = false;
};
