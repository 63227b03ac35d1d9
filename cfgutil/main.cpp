// cfgutil's entry point: runs the configuration utility on the terminal.
#include "cfgutil/core/cfgutil_main.h"
#include "platform/terminal/terminal.h"

int main() { return pc::RunInTerminal(cfg::CfgutilMain); }
