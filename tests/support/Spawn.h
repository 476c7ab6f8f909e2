// Running programs from a test: `Spawn` for any program (looked up in PATH when the name has no
// slash), and `GameRun` for the game binary in a scratch folder of its own, the way every
// end-to-end test runs it.
//
//   GameRun run("candy");
//   ASSERT_EQ(run.Play({"--quit-after", "30", "--tap", "4.2=@Accept"}), 0);
//   const TraceReader trace = run.Trace();
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TraceReader.h"

extern char** environ;

namespace vz::test {

// Runs `args` with the test's environment and waits for it: its exit code, or -1 when it could
// not start or did not exit normally. `output`, when given, is a file that its standard output
// and error are appended to ("/dev/null" to keep a test's console quiet); otherwise they are
// the test's own, which CTest shows when the test fails.
inline int Spawn(const std::vector<std::string>& args, const std::filesystem::path& output = {}) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One run of the game binary, headless, with its settings, pictures and trace in a fresh
// folder (temp/vz-NAME-PID). The folder goes when the test has passed and stays to look at
// when it has failed.
class GameRun {
  public:
    explicit GameRun(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               ("vz-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "settings");
    }
    ~GameRun() {
        if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir_);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Another build of the game (an installed one) instead of this build's.
    GameRun& Binary(std::string binary) {
        binary_ = std::move(binary);
        return *this;
    }
    // A run not over after `seconds` is ended by `timeout` and fails with exit code 124.
    GameRun& Timeout(int seconds) {
        timeoutSeconds_ = seconds;
        return *this;
    }
    // Where its output goes, as for Spawn.
    GameRun& Output(std::filesystem::path output) {
        output_ = std::move(output);
        return *this;
    }

    // The game with `args` after its own folders; its exit code.
    int Play(const std::vector<std::string>& args) const {
        std::vector<std::string> all;
        if (timeoutSeconds_ > 0) all = {"/usr/bin/timeout", std::to_string(timeoutSeconds_)};
        all.insert(all.end(), {binary_, "--headless", "--settings-dir",
                               (dir_ / "settings").string(), "--pictures-dir", Pictures().string(),
                               "--data-dir", Data().string(), "--trace", TracePath().string()});
        all.insert(all.end(), args.begin(), args.end());
        return Spawn(all, output_);
    }

    const std::filesystem::path& dir() const { return dir_; }
    // A file of this run's folder, for a screenshot or a log.
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path Pictures() const { return dir_ / "pictures"; }
    // Its data folder (the album's cards).
    std::filesystem::path Data() const { return dir_ / "data"; }
    std::filesystem::path TracePath() const { return dir_ / "trace.jsonl"; }
    TraceReader Trace() const { return TraceReader(TracePath()); }

  private:
    std::filesystem::path dir_;
    std::string binary_ = VZ_GAME_BINARY;
    int timeoutSeconds_ = 0;
    std::filesystem::path output_;
};

}  // namespace vz::test
