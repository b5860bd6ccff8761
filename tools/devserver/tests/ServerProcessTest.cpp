// The program as scripts start it: flags, the first line naming the port, a database that keeps
// accounts between runs, and a clean stop on SIGTERM.
#include "DevServerHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

// POSIX leaves this declaration to the program; passing it on gives the server the environment of
// the test.
extern char** environ;

namespace devserver::testing {
namespace {

// The server program on a free port; reads the port from its first line and stops it with SIGTERM.
class ServerProcess {
public:
    // Returns once the child has printed a line or closed its output, so a caller can use port()
    // at once. The child's standard output is the write end of a pipe whose read end stays here.
    explicit ServerProcess(std::vector<std::string> arguments) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        arguments.insert(arguments.begin(), VANTORRA_DEVSERVER_BINARY);
        std::vector<char*> argv;
        // The pointers lead into the strings of `arguments`, so the program path has to be
        // inserted before this loop and the vector left alone until the spawn.
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // With this copy of the write end still open, fgets would wait forever on a child that
        // ends without printing, because the pipe would never report its end.
        close(fds[1]);
        output_ = fdopen(fds[0], "r");
        char line[128] = {};
        if (output_ != nullptr && std::fgets(line, sizeof line, output_) != nullptr) {
            firstLine_ = line;
        }
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            stop();
        }
        if (output_ != nullptr) {
            std::fclose(output_);
        }
    }
    // Gives the exit code, or -1 when a signal ended the child, so 0 means the program handled
    // SIGTERM itself. Clearing `pid_` keeps the destructor from stopping it again; kill with pid 0
    // would signal the test's own process group.
    int stop() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& firstLine() const { return firstLine_; }
    int port() const {
        const auto colon = firstLine_.rfind(':');
        return colon == std::string::npos ? 0 : std::atoi(firstLine_.c_str() + colon + 1);
    }

private:
    pid_t pid_ = 0;
    FILE* output_ = nullptr;
    std::string firstLine_;
};

TEST(ServerProcess, NamesItsPortFirstKeepsAccountsInItsDatabaseAndStopsCleanly) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // file.
    const auto database =
        std::filesystem::temp_directory_path() / ("devserver-" + std::to_string(getpid()) + ".sqlite");
    std::string uid;
    std::string secret;
    {
        ServerProcess process({"--port", "0", "--db", database.string()});
        ASSERT_EQ(process.firstLine().rfind("listening on 127.0.0.1:", 0), 0u) << process.firstLine();
        httplib::Client http("127.0.0.1", process.port());
        const auto login =
            http.Post("/graph/dev/login", "user=10000000000000005", "application/x-www-form-urlencoded");
        ASSERT_TRUE(login);
        EXPECT_EQ(login->status, 200);
        EXPECT_EQ(process.stop(), 0);
    }
    // The same file in a second run: an account made there still answers to its secret.
    const auto options = testOptions();
    // Each pass destroys its server before the next one opens the file, so the second can know the
    // account only from disk.
    for (int run = 0; run < 2; ++run) {
        auto fileOptions = options;
        fileOptions.databasePath = database.string();
        RunningServer server(fileOptions);
        GameClient client(server);
        if (run == 0) {
            client.createGuest("Keeper");
            uid = client.uid;
            secret = client.secret;
        } else {
            client.uid = uid;
            client.secret = secret;
            EXPECT_EQ(errorCode(client.call("LOAD_LOBBY")), 0);
        }
    }
    std::filesystem::remove(database);
    // SQLite keeps these two files beside a database in write-ahead mode; remove just returns
    // false when one is absent.
    std::filesystem::remove(database.string() + "-wal");
    std::filesystem::remove(database.string() + "-shm");
}

TEST(ServerOptions, BadFlagsAndSettingsAreClearErrors) {
    const std::string config = VANTORRA_SOURCE_DIR "/config/dev.json";
    const std::string machines = VANTORRA_SOURCE_DIR "/tools/devserver/machines.json";
    // 70000 is above the highest port, 65535; "12ab" begins as a number but does not end as one;
    // "--seed" lacks its value.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "70000"},
        {"--port", "12ab"},
        {"--seed"},
        {"--bogus"},
        {"--config", "/no/such/file.json"},
        {"--tournament-seconds", "1"},
    };
    for (const auto& arguments : bad) {
        EXPECT_THROW(ServerOptions::fromArguments(arguments, config, machines), std::invalid_argument)
            << arguments[0];
    }
    const auto options = ServerOptions::fromArguments({"--seed", "9"}, config, machines);
    EXPECT_EQ(options.requestSalt, "qk7vbnt");
    EXPECT_EQ(options.replySalt, "mwz4hpqrtsa");
    EXPECT_EQ(options.port, 8787);
    EXPECT_EQ(options.seed, 9u);
    EXPECT_EQ(options.developers.size(), 3u);
}

}  // namespace
}  // namespace devserver::testing
