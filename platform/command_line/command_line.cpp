// getopt_long over a table of options, and the texts that GNU programs write around it.
// getopt_long keeps its place in globals: each reading starts it afresh (optind 0), so
// that a process (a test) may read many command lines.
#include "platform/command_line/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>

#include "platform/text/shown_name.h"

#ifndef QV_PACKAGE_NAME
#error "the build names the package and its version"
#endif

namespace pc {
namespace {

// getopt_long hands a long option back as this value plus its place in the table, so
// that no long option is taken for a short letter.
constexpr int kLongBase = 0x100;

// "+": the options stop at the first name; ":": a missing value is told apart from an
// unknown option.
std::string ShortOptions(std::span<const OptionEntry> options) {
  std::string letters = "+:";
  for (const OptionEntry& option : options) {
    if (option.letter == 0) continue;
    letters += option.letter;
    if (option.takesValue) letters += ':';
  }
  return letters;
}

std::vector<option> LongOptions(std::span<const OptionEntry> options) {
  std::vector<option> longs;
  for (std::size_t i = 0; i < options.size(); ++i)
    longs.push_back({options[i].name, options[i].takesValue ? required_argument : no_argument,
                     nullptr, kLongBase + static_cast<int>(i)});
  longs.push_back({nullptr, 0, nullptr, 0});
  return longs;
}

std::string Spelled(const OptionEntry& option, bool asLetter) {
  return asLetter ? std::string{'-', option.letter} : "--" + std::string(option.name);
}

// The options whose long name starts with what an argument "--text[=value]" gives.
std::vector<std::size_t> LongMatches(std::string_view argument,
                                     std::span<const OptionEntry> options) {
  std::string_view given = argument.substr(2);
  given = given.substr(0, given.find('='));
  std::vector<std::size_t> matches;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const std::string_view name = options[i].name;
    if (name == given) return {i};
    if (!given.empty() && name.starts_with(given)) matches.push_back(i);
  }
  return matches;
}

std::string UnknownOption(std::string_view argument) {
  const std::string shown = ShownName(argument);
  return "unknown option " + shown + " (a file named " + shown + " is given as ./" + shown +
         " or after --)";
}

// What getopt_long refused in argument, told in the program's own words.
std::string Refusal(int code, std::string_view argument, int letter,
                    std::span<const OptionEntry> options) {
  const bool isLong = argument.starts_with("--");
  const std::vector<std::size_t> matches =
      isLong ? LongMatches(argument, options) : std::vector<std::size_t>{};
  if (isLong && matches.size() > 1) {
    std::string names;
    for (std::size_t i : matches) names += (names.empty() ? "" : ", ") + Spelled(options[i], false);
    return "option " + ShownName(argument.substr(0, argument.find('='))) + " is ambiguous (" +
           names + ")";
  }
  const OptionEntry* option = nullptr;
  if (isLong && matches.size() == 1) option = &options[matches[0]];
  for (const OptionEntry& o : options)
    if (!isLong && o.letter != 0 && o.letter == letter) option = &o;
  if (option == nullptr) return UnknownOption(argument);
  const std::string spelled = Spelled(*option, !isLong);
  if (code == ':') return spelled + " needs a value";
  return spelled + " takes no value";
}

// An argument after the first name that the options would have taken: the one mistake
// that "+" mode turns from an option into a name.
const OptionEntry* OptionNamed(std::string_view argument, std::span<const OptionEntry> options) {
  if (argument.starts_with("--")) {
    const std::vector<std::size_t> matches = LongMatches(argument, options);
    return matches.size() == 1 ? &options[matches[0]] : nullptr;
  }
  for (const OptionEntry& option : options)
    if (option.letter != 0 && argument.size() >= 2 && argument[1] == option.letter) return &option;
  return nullptr;
}

// The options of the table given after the first name, and the second of two commands
// or of an option that stands once.
std::string LaterProblem(const ReadCommandLine& line, std::span<const OptionEntry> options) {
  const GivenOption* command = nullptr;
  for (const GivenOption& given : line.given) {
    const OptionEntry& entry = options[given.option];
    for (const GivenOption& before : line.given) {
      if (&before == &given) break;
      if (before.option == given.option && !entry.repeatable)
        return given.spelled + " is given twice";
    }
    if (!entry.command) continue;
    if (command != nullptr && command->option != given.option)
      return command->spelled + " and " + given.spelled + " cannot be given together";
    if (command == nullptr) command = &given;
  }
  if (line.optionsEnded) return {};
  for (std::size_t i = 1; i < line.names.size(); ++i) {
    const std::string_view name = line.names[i];
    if (name.size() < 2 || name.front() != '-') continue;
    const std::string after = ShownName(line.names.front());
    if (OptionNamed(name, options) != nullptr)
      return ShownName(name) + " comes after " + after + "; options come before the names";
    return UnknownOption(name);
  }
  return {};
}

}  // namespace

bool ReadCommandLine::Has(std::size_t option) const {
  return std::any_of(given.begin(), given.end(),
                     [option](const GivenOption& g) { return g.option == option; });
}

ReadCommandLine ReadOptions(int argc, char** argv, std::span<const OptionEntry> options) {
  ReadCommandLine line;
  const std::string letters = ShortOptions(options);
  const std::vector<option> longs = LongOptions(options);
  opterr = 0;
  optind = 0;       // glibc: start afresh, whatever an earlier reading left
  int valueAt = 0;  // the argument that the last option took as its value
  for (;;) {
    const int at = optind == 0 ? 1 : optind;
    const int code = getopt_long(argc, argv, letters.c_str(), longs.data(), nullptr);
    if (code == -1) break;
    if (code == '?' || code == ':') {
      line.problem = Refusal(code, argv[at], optopt, options);
      return line;
    }
    GivenOption given;
    const bool isLong = code >= kLongBase;
    given.option = isLong ? static_cast<std::size_t>(code - kLongBase)
                          : static_cast<std::size_t>(std::find_if(options.begin(), options.end(),
                                                                  [code](const OptionEntry& o) {
                                                                    return o.letter == code;
                                                                  }) -
                                                     options.begin());
    given.spelled = Spelled(options[given.option], !isLong);
    if (optarg != nullptr) {
      given.value = optarg;
      if (optarg == argv[optind - 1]) valueAt = optind - 1;
    }
    line.given.push_back(std::move(given));
  }
  line.optionsEnded =
      optind > 1 && optind - 1 != valueAt && std::strcmp(argv[optind - 1], "--") == 0;
  for (int i = optind; i < argc; ++i) {
    // In "+" mode a "--" after the first name is a name to getopt_long; it still ends the
    // options, as it does everywhere.
    if (!line.optionsEnded && std::strcmp(argv[i], "--") == 0) {
      if (line.problem.empty()) line.problem = LaterProblem(line, options);
      line.optionsEnded = true;
      continue;
    }
    line.names.emplace_back(argv[i]);
  }
  if (line.problem.empty()) line.problem = LaterProblem(line, options);
  return line;
}

std::string UsageErrorText(std::string_view program, std::string_view problem) {
  const std::string name(program);
  return name + ": " + std::string(problem) + "\nTry '" + name + " --help' for more information.\n";
}

std::string VersionText(std::string_view program, std::string_view about) {
  return std::string(program) + " (" QV_PACKAGE_NAME ") " QV_PACKAGE_VERSION "\n" +
         std::string(about) +
         "\n"
         "Copyright (C) 2026 The Quorvel companion tools maintainers.\n"
         "License MIT (Expat): <https://spdx.org/licenses/MIT.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace pc
