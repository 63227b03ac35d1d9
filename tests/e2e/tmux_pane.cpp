// TmuxPane: a program in a pane of a private tmux server (see tmux_pane.h).
#include "tmux_pane.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

// The whole of a pane's life: long enough for a loaded machine, short enough that a hung
// program fails its test instead of the suite.
constexpr auto kPaneTime = std::chrono::seconds(20);
constexpr auto kPollStep = std::chrono::milliseconds(20);
constexpr auto kAfterEsc = std::chrono::milliseconds(150);

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Single quotes for the shell: every ' becomes '\''.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Slurp(const std::string& path) {
  return test_support::ReadText(path);
}

}  // namespace

bool TmuxPresent() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

std::string BuildPath(const std::string& program) {
  return std::string(QV_BUILD_DIR) + "/" + program;
}

TmuxPane::TmuxPane() : dir_(temp_.path().string()) {
  // The folder's own name makes the server name unique among tests running side by side.
  server_ = "qv_e2e_" + std::filesystem::path(dir_).filename().string();
  deadline_ = std::chrono::steady_clock::now() + kPaneTime;
}

TmuxPane::~TmuxPane() {
  // The server's socket lives in the scratch folder (TMUX_TMPDIR), which goes with temp_.
  Tmux("kill-server");
}

std::string TmuxPane::Tmux(const std::string& arguments) const {
  return Output("TMUX= TMUX_TMPDIR=" + Quoted(dir_) + " tmux -u -L " + server_ + " -f /dev/null " +
                arguments + " 2>/dev/null");
}

void TmuxPane::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
  test_support::WriteBytes(PathOf(name), bytes);
}

std::vector<uint8_t> TmuxPane::ReadFile(const std::string& name) const {
  return test_support::ReadBytes(PathOf(name));
}

void TmuxPane::Start(const std::string& program, const std::vector<std::string>& arguments,
                     int rows, int columns, const std::vector<std::string>& environment) {
  // The pane runs a script, so that no quoting stands between the test and the program.
  // The inner sh writes its process id and becomes the program, so the test can signal it.
  std::ofstream script(PathOf("run.sh"));
  script << "cd " << Quoted(dir_) << " || exit 1\n"
         << "stty -g > before\n"
         << "sh -c 'echo $$ > pid.tmp && mv pid.tmp pid && exec \"$0\" \"$@\"' " << Quoted(program);
  for (const std::string& argument : arguments) script << " " << Quoted(argument);
  script << "\necho $? > rc.tmp\n"
         << "stty -g > after\n"
         << "mv rc.tmp rc\n"
         << "sleep 60\n";
  script.close();
  std::string settings;
  for (const std::string& setting : environment) settings += " -e " + Quoted(setting);
  Tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
       " -s pane -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8" + settings + " " +
       Quoted("sh " + PathOf("run.sh")));
}

void TmuxPane::Resize(int columns, int rows) {
  Tmux("resize-window -t pane -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxPane::RunTmux(const std::string& arguments, const std::string& session,
                       const std::string& bin) {
  target_ = session;
  const std::string path = bin.empty() ? "" : "PATH=" + Quoted(bin) + ":\"$PATH\" ";
  Output("cd " + Quoted(dir_) + " && " + path + "LANG=C.UTF-8 LC_ALL=C.UTF-8 TMUX= TMUX_TMPDIR=" +
         Quoted(dir_) + " tmux -u -L " + server_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

void TmuxPane::Keys(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    Tmux("send-keys -t " + target_ + " " + Quoted(key));
    // The terminal frontend takes an Esc followed within 40 ms by another key as Alt with
    // that key, as terminals send Alt; a person's next key comes later than that.
    if (key == "Escape") std::this_thread::sleep_for(kAfterEsc);
  }
}

void TmuxPane::Type(const std::string& text) {
  Tmux("send-keys -t " + target_ + " -l " + Quoted(text));
}

void TmuxPane::Paste(const std::string& text) {
  Tmux("set-buffer -b paste " + Quoted(text));
  Tmux("paste-buffer -p -d -b paste -t " + target_);
}

std::string TmuxPane::Size() { return Display("#{pane_width}x#{pane_height}"); }

std::string TmuxPane::Display(const std::string& format) {
  std::string text = Tmux("display-message -p -t " + target_ + " " + Quoted(format));
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::string TmuxPane::Screen() {
  return Tmux("capture-pane -p -t " + target_);
}

std::vector<std::string> TmuxPane::Lines() {
  std::vector<std::string> lines;
  std::stringstream in(Screen());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool TmuxPane::WaitUntil(const std::function<bool()>& done) {
  while (std::chrono::steady_clock::now() < deadline_) {
    if (done()) return true;
    std::this_thread::sleep_for(kPollStep);
  }
  return done();
}

bool TmuxPane::WaitFor(const std::string& text) {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
}

bool TmuxPane::WaitGone(const std::string& text) {
  return WaitUntil([&] { return Screen().find(text) == std::string::npos; });
}

bool TmuxPane::Ended() const {
  return std::filesystem::exists(PathOf("rc"));
}

int TmuxPane::WaitExit() {
  if (!WaitUntil([&] { return Ended(); })) return -1;
  return std::atoi(Slurp(PathOf("rc")).c_str());
}

int TmuxPane::ProgramPid() {
  if (!WaitUntil([&] { return std::filesystem::exists(PathOf("pid")); })) return -1;
  return std::atoi(Slurp(PathOf("pid")).c_str());
}

bool TmuxPane::Signal(int signal) {
  const int pid = ProgramPid();
  return pid > 0 && kill(pid, signal) == 0;
}

std::string TmuxPane::SettingsBefore() const {
  return Slurp(PathOf("before"));
}
std::string TmuxPane::SettingsAfter() const {
  return Slurp(PathOf("after"));
}

std::vector<uint8_t> BytesAt(const std::vector<uint8_t>& file, std::size_t offset,
                             std::size_t count) {
  if (offset >= file.size()) return {};
  const std::size_t end = std::min(file.size(), offset + count);
  return {file.begin() + static_cast<std::ptrdiff_t>(offset),
          file.begin() + static_cast<std::ptrdiff_t>(end)};
}

void Checked(const std::string& what) {
  std::cout << "checked: " << what << std::endl;
}

}  // namespace e2e
