// The zestrel program itself, run as a player's system runs it: signals that ask it to end, two
// programs on one data folder, scripts that are not scripts, and what its command line accepts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.hpp"

namespace zestrel::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kRecord = "com.orvalin.zestrel.json";

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The program running in a child process, its standard streams on pipes (standard input on
/// stdinFrom when given).
class Program {
 public:
  explicit Program(const std::vector<std::string>& args, const char* stdinFrom = nullptr) {
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT's default action writes none
      if (stdinFrom != nullptr) {
        const int fd = ::open(stdinFrom, O_RDONLY);
        ::dup2(fd, 0);
      } else {
        ::dup2(in[0], 0);
      }
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
      std::vector<char*> argv{const_cast<char*>(ZESTREL_PROGRAM)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(ZESTREL_PROGRAM, argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }
  ~Program() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);  // our own child, by its pid
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_})
      if (fd >= 0) ::close(fd);
  }
  pid_t pid() const { return pid_; }

  void send(const std::string& text) {
    const ssize_t n = ::write(in_, text.data(), text.size());
    EXPECT_EQ(n, static_cast<ssize_t>(text.size()));
  }
  void closeInput() {
    ::close(in_);
    in_ = -1;
  }
  /// Standard output until it holds part (within the time given); what was read.
  std::string outputUntil(const std::string& part, int seconds = 60) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (out.find(part) == std::string::npos && Clock::now() < end)
      if (!readSome(out_, out, 100)) break;
    return out;
  }
  /// Waits for the end (killing the program after the time given); its wait status.
  int wait(int seconds = 60) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      readSome(out_, out, 0);
      readSome(err_, err, 0);
      if (Clock::now() > end) {
        ADD_FAILURE() << "the program did not end within " << seconds << " s";
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    while (readSome(out_, out, 0) || readSome(err_, err, 0)) {
    }
    status_ = status;
    return status;
  }

  std::string out, err;

 private:
  static bool readSome(int fd, std::string& into, int waitMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return waitMs > 0;
    char buf[65536];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  std::optional<int> status_;
};

std::string describe(int status) {
  if (WIFSIGNALED(status)) return std::string("killed by ") + ::strsignal(WTERMSIG(status));
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  return "status " + std::to_string(status);
}

bool waitForFile(const fs::path& p, int seconds) {
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while (!fs::exists(p)) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// SIGTERM, SIGINT, SIGHUP and SIGQUIT end a program that holds a game as the platform ends an
// app (the game saves and flushes), then end the program by that signal, so its parent sees
// which. One program per signal, all running at once.
void expectEachStopSignalSavesTheGame(bool window) {
  const int signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
  std::vector<std::unique_ptr<TempDir>> data;
  std::vector<std::unique_ptr<Program>> programs;
  for (std::size_t i = 0; i < std::size(signals); ++i) {
    data.push_back(std::make_unique<TempDir>());
    std::vector<std::string> args = {"--data-dir", data.back()->path().string()};
    if (!window) args.insert(args.end(), {"--headless", "--seed", "3", "--script", "-"});
    programs.push_back(std::make_unique<Program>(args));
  }
  for (std::size_t i = 0; i < std::size(signals); ++i) {
    const int sig = signals[i];
    SCOPED_TRACE(::strsignal(sig));
    Program& p = *programs[i];
    const fs::path record = data[i]->path() / kRecord;
    if (window) {
      // The first start writes the record at once; everything else is saved at the end.
      ASSERT_TRUE(waitForFile(record, 120)) << "no first save";
    } else {
      // A credit value chosen just before the signal.
      p.send("press creditBtn\nshow creditBtn\n");
      const std::string shown = p.outputUntil("creditBtn");
      ASSERT_NE(shown.find("\"2\xC2\xA2\""), std::string::npos) << shown;
    }
    ASSERT_EQ(::kill(p.pid(), sig), 0);
    const int status = p.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << describe(status) << "\n"
                                                                << p.err;
    const json saved = json::parse(fileText(record), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << fileText(record);
    EXPECT_EQ(saved.value("cash", -1.0), 50.0) << "saved at the end";
    if (!window) {
      EXPECT_EQ(saved.value("creditValue", -1.0), 0.02);
    }
    EXPECT_FALSE(fs::exists(data[i]->path() / (std::string(kRecord) + ".damaged-1")));
  }
}

TEST(Program, EachStopSignalSavesTheRunnersGameAndEndsItByThatSignal) {
  expectEachStopSignalSavesTheGame(false);
}

TEST(Program, EachStopSignalSavesTheWindowGameAndEndsItByThatSignal) {
  expectEachStopSignalSavesTheGame(true);
}

// One program per data folder: a second one on it says so and ends with a failure, whichever
// kind it is; once the first has ended, the folder is free again.
TEST(Program, ASecondProgramOnTheSameDataFolderIsTurnedAway) {
  TempDir data;
  const std::string dir = data.path().string();
  Program first({"--headless", "--data-dir", dir, "--script", "-"});
  first.send("show cashBox\n");
  ASSERT_NE(first.outputUntil("cashBox").find("cashBox"), std::string::npos);
  const std::string says =
      dir + " is in use by another Zestrel program (pid " + std::to_string(first.pid()) + ")";
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--headless", "--data-dir", dir, "--script", "-"},
           {"--data-dir", dir},
           {"--data-dir", dir, "--screenshot", dir + "/shot.png", "--after", "0"}}) {
    SCOPED_TRACE(args.size() == 2 ? "the window game" : args[0]);
    Program second(args, "/dev/null");
    const int status = second.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << describe(status);
    EXPECT_NE(second.err.find(says), std::string::npos) << second.err;
  }
  first.closeInput();
  EXPECT_EQ(describe(first.wait()), "exit 0");
  Program after({"--headless", "--data-dir", dir, "--script", "-"}, "/dev/null");
  EXPECT_EQ(describe(after.wait()), "exit 0") << after.err;
}

// A script is a regular file or standard input, of lines of at most 1 MiB: anything else is a
// clear error and a failure, never an endless read or an empty success. The game a script
// already played is saved as at any end.
TEST(Program, WhatIsNotAScriptIsRefused) {
  TempDir tmp;
  const fs::path fifo = tmp.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const fs::path longLine = tmp.path() / "long.txt";
  std::ofstream(longLine) << "press creditBtn\nshow creditBtn\n"
                          << std::string((std::size_t{1} << 20) + 1, 'x') << "\nshow cashBox\n";
  struct Case {
    std::string script;
    std::string says;
  };
  const Case cases[] = {
      {"/dev/zero",
       "the script /dev/zero is a device: a script is a regular file, or - for "
       "standard input"},
      {tmp.path().string(), " is a folder: a script is a regular file"},
      {fifo.string(), " is a FIFO: a script is a regular file"},
      {(tmp.path() / "none.txt").string(), "cannot read script "},
      {longLine.string(), "line 3 is longer than 1 MiB (1048576 bytes); the script stops there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TempDir data;
    Program p({"--headless", "--data-dir", data.path().string(), "--script", c.script});
    const int status = p.wait(30);
    EXPECT_EQ(describe(status), "exit 2");
    EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    if (c.script == longLine.string()) {
      EXPECT_NE(p.out.find("creditBtn"), std::string::npos) << "the lines before it ran";
      EXPECT_EQ(p.out.find("cashBox"), std::string::npos) << "none after it";
      EXPECT_EQ(json::parse(fileText(data.path() / kRecord)).value("creditValue", 0.0), 0.02);
    } else {
      EXPECT_EQ(p.out, "");
    }
  }
}

// Values out of what an option takes are refused with what it takes.
TEST(Program, OptionsSayWhatTheyAccept) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--after", "5.5"}, "--after takes a whole number of ms from 0 to 86400000 (got \"5.5\")"},
      {{"--after", "-1"}, "--after takes a whole number of ms from 0 to 86400000 (got \"-1\")"},
      {{"--after", "86400001"}, "(got \"86400001\")"},
      {{"--after", "soon"}, "(got \"soon\")"},
      {{"--seed", "1.5"}, "--seed takes a whole number from 0 to 18446744073709551615"},
      {{"--size", "100x100"}, "--size takes WxH with W from 160 to 16384 and H from 90 to 16384"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--headless", "--script", "-"});
    Program p(args, "/dev/null");
    EXPECT_EQ(describe(p.wait()), "exit 2");
    EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
  }
}

}  // namespace
}  // namespace zestrel::testing
