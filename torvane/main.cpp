// torvane's entry point.
#include "torvane/converter.h"

int main(int argc, char** argv) { return torvane::TorvaneMain(argc, argv); }
