// The tmux recipes of the README and of cfgutil's manual page, run as they are written (on
// a tmux server of the test's own, and without the attach, as no terminal is there to
// attach): cfgutil starts where the editor file is, and once it ends, its last message and
// its exit status stay in the pane.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pane_script.h"
#include "support/temp_dir.h"
#include "tmux_pane.h"

namespace e2e {
namespace {

// The manual page's text as the shell reads it: roff's escapes for "'", "-" and "\" undone.
std::string FromRoff(std::string text) {
  struct Escape {
    std::string roff, plain;
  };
  for (const Escape& e : {Escape{"\\(aq", "'"}, Escape{"\\-", "-"}, Escape{"\\e", "\\"}}) {
    for (std::size_t at = 0; (at = text.find(e.roff, at)) != std::string::npos;
         at += e.plain.size())
      text.replace(at, e.roff.size(), e.plain);
  }
  return text;
}

// The command line after "tmux " in the text from *from on, its continued lines joined,
// without the attach that ends it; empty when there is none. *from is moved past it.
std::string RecipeIn(const std::string& text, std::size_t* from) {
  constexpr std::string_view kAttach = "\\; attach -t qv";
  std::size_t at = text.find("tmux new-session", *from);
  if (at == std::string::npos) return {};
  *from = at + 1;
  at += 5;
  std::string command;
  for (;;) {
    const std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    const bool continued = !line.empty() && line.back() == '\\';
    if (continued) line.pop_back();
    command += line;
    if (!continued || end == std::string::npos) break;
    at = end + 1;
  }
  const std::size_t attach = command.rfind(kAttach);
  if (attach == std::string::npos) return {};
  return command.substr(0, attach);
}

struct Recipe {
  const char* where;
  const char* file;    // in the source tree
  bool roff;           // the manual page's
  const char* folder;  // where the editor file is looked for, in the folder it is run from
};
const Recipe kRecipes[] = {
    {"README", "README.md", false, "work/demo"},
    {"cfgutil.1", "docs/cfgutil.1", true, "."},
};

TEST(TmuxRecipe, StartsWhereTheEditorFileIsAndKeepsTheLastMessage) {
  if (!TmuxPresent()) GTEST_SKIP() << kNoTmux;
  for (const Recipe& recipe : kRecipes) {
    SCOPED_TRACE(recipe.where);
    std::string text = test_support::ReadText(std::string(QV_SOURCE_DIR) + "/" + recipe.file);
    if (recipe.roff) text = FromRoff(text);
    // Every recipe of the text: the one the text explains and those of its examples.
    std::size_t from = 0;
    std::string command = RecipeIn(text, &from);
    ASSERT_FALSE(command.empty()) << "no tmux recipe in " << recipe.file;
    for (; !command.empty(); command = RecipeIn(text, &from)) {
      SCOPED_TRACE(command);
      for (const bool present : {false, true}) {
        TmuxPane pane;
        // Laid out as the project root: the build's cfgutil in build/, the demo folder.
        std::filesystem::create_directories(pane.PathOf(recipe.folder));
        std::filesystem::create_directories(pane.PathOf("build"));
        std::filesystem::create_symlink(BuildPath("cfgutil"), pane.PathOf("build/cfgutil"));
        if (present) {
          const std::string make = BuildPath("make_demo_exe") + " --long " +
                                   pane.PathOf(std::string(recipe.folder) + "/QUORVEL.EXE") +
                                   " >/dev/null";
          ASSERT_EQ(std::system(make.c_str()), 0);
        }
        pane.RunTmux(command, "qv", recipe.roff ? QV_BUILD_DIR : "");
        // In an outer terminal of 80 x 25 tmux's status line would stand over row 25.
        EXPECT_EQ(pane.Display("#{status}"), "off");
        EXPECT_EQ(pane.Size(), "80x25");
        const PaneScript keys =
            present ? PaneScript{"?Modify file [QUORVEL]:", "<Enter>", "?Quit/Save", "q",
                                 "?cfgutil ended, status 0; press Enter"}
                    : PaneScript{"?Modify file [QUORVEL]:", "<Enter>", "?File not found.",
                                 "?cfgutil ended, status 1; press Enter"};
        ASSERT_EQ(RunScript(pane, keys), "");
        if (!present) {
          EXPECT_NE(pane.Screen().find("File not found."), std::string::npos);
        }
        pane.Keys({"Enter"});
        Checked(std::string(recipe.where) + "'s tmux recipe: " +
                (present ? "the editor file opened where it is, status 0 shown"
                         : "\"File not found.\" and status 1 stay in the pane"));
      }
    }
  }
}

}  // namespace
}  // namespace e2e
