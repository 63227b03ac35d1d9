// cfgutil's entry point: runs the configuration utility on the terminal.
#include "platform/terminal/terminal.h"

namespace cfg {
int CfgutilMain();
}

int main() { return pc::RunInTerminal(cfg::CfgutilMain); }
