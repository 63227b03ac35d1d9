# Makes the user guide installed with the programs out of README.md: the README's sections
# for users, without the sections about building, testing and the project's own tools,
# without the pictures (they stay in the sources), and with the programs called by the
# names they have once installed (the tmux recipe started where they are, not in the demo
# folder). A paragraph that speaks of tools/run-demo is about the sources and goes too.
# Paragraphs are the blocks between empty lines.
#   awk -v version=1.0.0 -f tools/user-guide.awk README.md > README.md.installed
BEGIN {
  developerSection["Set up and run"]
  developerSection["Pictures"]
  developerSection["Benchmarks"]
  developerSection["Layout"]
}

function Flush() {
  if (paragraph != "" && !dropping && paragraph !~ /^!\[/ && paragraph !~ /\(#pictures\)/ &&
      paragraph !~ /tools\/run-demo/)
    printf "%s%s", (printed++ ? "\n" : ""), paragraph
  paragraph = ""
}

/^## / {
  Flush()
  dropping = substr($0, 4) in developerSection
}

/^$/ { Flush(); next }

{
  line = $0
  gsub(/ -c work\/demo/, "", line)
  gsub(/\.\.\/\.\.\/build\/cfgutil/, "cfgutil", line)
  gsub(/build\/cfgutil/, "cfgutil", line)
  gsub(/build\/torvane/, "torvane", line)
  gsub(/work\/demo\//, "", line)
  gsub(/ \(`platform\/`\)/, "", line)
  paragraph = paragraph line "\n"
}

# The title, then what this copy of the guide is.
FNR == 1 {
  Flush()
  paragraph = "This guide comes with the installed programs of quorvel-tools " version \
              ". Their\nmanual pages, `man cfgutil` and `man torvane`, hold every option, " \
              "message and exit\nstatus; the changelog and the licence are in the folder of " \
              "this guide.\n"
  Flush()
}

END { Flush() }
