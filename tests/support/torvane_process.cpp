// The child-process harness for the transcript tests of torvane (and of cfgutil run whole).
#include "support/torvane_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/pty_child.h"

namespace torvane_test {
namespace {

constexpr int kPatienceMs = 5000;

[[noreturn]] void ExecTorvane(const std::string& directory,
                              const std::vector<std::string>& arguments,
                              const ChildOptions& options) {
  if (chdir(directory.c_str()) != 0) _exit(127);
  // The child's home is its scratch directory: a drive letter never reaches the real
  // user's emulator configuration.
  setenv("HOME", directory.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (directory + "/.config").c_str(), 1);
  if (options.fileSizeLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                 static_cast<rlim_t>(options.fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  for (const auto& [name, value] : options.environment) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  std::string program = std::string(QV_BUILD_DIR) + "/" + options.program;
  std::vector<char*> argv;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

ScratchDir::ScratchDir() : dir_("torvane-"), path_(dir_.path().string()) {
  if (path_.empty()) throw std::runtime_error("mkdtemp failed");
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  test_support::WriteText(PathOf(name), bytes);
}

std::string ScratchDir::Read(const std::string& name) const {
  return test_support::ReadText(PathOf(name));
}

std::vector<std::string> ScratchDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TorvaneProcess::TorvaneProcess(const std::string& directory,
                               const std::vector<std::string>& arguments, ChildOptions options)
    : terminal_(options.pseudoTerminal) {
  // A child that ends before reading all its input must not kill the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  if (terminal_) {
    int master = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = options.columns;
    if (openpty(&master, &slave_, nullptr, nullptr, options.columns > 0 ? &size : nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    pid_ = pty_test::ForkOnPty(master, slave_);
    if (pid_ == 0) ExecTorvane(directory, arguments, options);
    input_ = output_fd_ = master;
    return;
  }
  int toChild[2], fromChild[2], errorsFromChild[2] = {-1, -1};
  if (pipe(toChild) != 0 || pipe(fromChild) != 0 ||
      (options.errorsApart && pipe(errorsFromChild) != 0)) {
    throw std::runtime_error("pipe failed");
  }
  if (options.outputHeld) {
    // A pipe of one page, filled through a second opening of its own, so that the child's
    // end stays blocking.
    fcntl(fromChild[1], F_SETPIPE_SZ, 4096);
    std::string self = "/proc/self/fd/" + std::to_string(fromChild[1]);
    int filler = open(self.c_str(), O_WRONLY | O_NONBLOCK);
    const char block[256] = {};
    ssize_t put;
    while (filler >= 0 && (put = write(filler, block, sizeof block)) > 0) {
      heldBytes_ += static_cast<std::size_t>(put);
    }
    if (filler >= 0) close(filler);
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    dup2(options.errorsApart ? errorsFromChild[1] : fromChild[1], 2);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], errorsFromChild[0],
                   errorsFromChild[1]}) {
      if (fd > 2) close(fd);
    }
    ExecTorvane(directory, arguments, options);
  }
  close(toChild[0]);
  input_ = toChild[1];
  output_fd_ = fromChild[0];
  close(fromChild[1]);
  if (options.errorsApart) {
    errors_fd_ = errorsFromChild[0];
    close(errorsFromChild[1]);
  }
}

TorvaneProcess::~TorvaneProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (input_ >= 0 && input_ != output_fd_) close(input_);
  if (output_fd_ >= 0) close(output_fd_);
  if (errors_fd_ >= 0) close(errors_fd_);
  if (slave_ >= 0) close(slave_);
}

void TorvaneProcess::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(input_, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

void TorvaneProcess::SendReadingOutput(const std::string& bytes) {
  std::size_t done = 0;
  fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
  while (done < bytes.size()) {
    pollfd both[2] = {{input_, POLLOUT, 0}, {output_fd_, POLLIN, 0}};
    if (poll(both, 2, kPatienceMs) <= 0) break;
    if (both[1].revents != 0) ReadSome(0);
    if ((both[0].revents & POLLOUT) != 0) {
      ssize_t put = write(input_, bytes.data() + done, bytes.size() - done);
      if (put > 0) done += static_cast<std::size_t>(put);
    } else if (both[0].revents != 0) {
      break;  // the child is gone
    }
  }
  fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) & ~O_NONBLOCK);
}

long TorvaneProcess::PeakMemoryKb() const {
  // The high-water mark of the memory the program itself has used; the exec started it
  // afresh, so the copy of the test's own memory before it does not count.
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

bool TorvaneProcess::WaitUntilInputTaken() {
  // A reading end of the input pipe of our own, opened through the writing end, tells how
  // much the child has not read yet.
  std::string self = "/proc/self/fd/" + std::to_string(input_);
  int unreadEnd = open(self.c_str(), O_RDONLY | O_NONBLOCK);
  if (unreadEnd < 0) return false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  bool taken = false;
  while (!taken && std::chrono::steady_clock::now() < deadline) {
    int unread = 0;
    if (ioctl(unreadEnd, FIONREAD, &unread) != 0) break;
    taken = unread == 0;
    if (!taken) ReadSome(1);
  }
  close(unreadEnd);
  return taken;
}

void TorvaneProcess::CloseInput() {
  if (terminal_ || input_ < 0) return;
  close(input_);
  input_ = -1;
}

void TorvaneProcess::ReadErrors() {
  if (errors_fd_ < 0) return;
  char buffer[4096];
  for (ssize_t got; (got = read(errors_fd_, buffer, sizeof buffer)) > 0;) {
    errors_.append(buffer, static_cast<std::size_t>(got));
  }
  close(errors_fd_);
  errors_fd_ = -1;
}

bool TorvaneProcess::ReadSome(int timeoutMs) {
  pollfd waiting{output_fd_, POLLIN, 0};
  if (poll(&waiting, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  ssize_t got = read(output_fd_, buffer, sizeof buffer);
  if (got <= 0) return false;
  std::size_t skipped = std::min(heldBytes_, static_cast<std::size_t>(got));
  heldBytes_ -= skipped;
  output_.append(buffer + skipped, static_cast<std::size_t>(got) - skipped);
  return true;
}

bool TorvaneProcess::WaitFor(const std::string& needle) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (output_.find(needle) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // A child that has ended writes nothing more: what it wrote is read, and the wait is
    // over. It is left unreaped (WNOWAIT) for Finish.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid_) {
      while (ReadSome(0)) {
      }
      return output_.find(needle) != std::string::npos;
    }
    ReadSome(20);
  }
  return true;
}

bool TorvaneProcess::WaitUntilOpen(const std::string& path) const {
  const std::filesystem::path file = std::filesystem::canonical(path);
  const std::string fds = "/proc/" + std::to_string(pid_) + "/fd";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(fds, ignored)) {
      if (std::filesystem::read_symlink(entry.path(), ignored) == file) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void TorvaneProcess::SetTerminalSettings(const termios& settings) {
  tcsetattr(slave_, TCSANOW, &settings);
}

termios TorvaneProcess::TerminalSettings() const {
  termios settings{};
  tcgetattr(slave_, &settings);
  return settings;
}

int TorvaneProcess::Finish() {
  CloseInput();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  int status = 0;
  bool ended = false;
  while (!ended) {
    // A pipe ends with EOF; a terminal whose slave the harness keeps open never does, so
    // the child's own end is the signal there.
    bool got = ReadSome(20);
    if (!terminal_ && !got && waitpid(pid_, &status, WNOHANG) == pid_) ended = true;
    if (terminal_ && waitpid(pid_, &status, WNOHANG) == pid_) ended = true;
    if (!ended && std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      ended = true;
    }
  }
  pid_ = -1;
  endSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  while (ReadSome(0)) {
  }
  // The child has ended: its standard error holds all it will ever hold.
  ReadErrors();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string RunTorvane(const ScratchDir& dir, const std::vector<std::string>& arguments,
                       const std::string& stdinBytes, ChildOptions options) {
  TorvaneProcess child(dir.path(), arguments, options);
  child.Send(stdinBytes);
  int status = child.Finish();
  if (status != 0) return "exit status " + std::to_string(status) + ": " + child.output();
  return child.output();
}

}  // namespace torvane_test
