// Text output of tapestrine-render: the plug-in's identity (--info) and its parameters (--list).
//
// Callers: main() of tapestrine-render, on its only thread. Allocates. The formats are stable and
// meant for scripts: "key: value" lines for --info, tab-separated columns for --list.
#pragma once

#include <cstdio>

#include "tools/host/plugin_instance.h"

namespace tapestrine::render {

void printInfo(FILE* out, const host::PluginInstance& plugin);
// One line per parameter: index, name, label, display text, normalised value (tab-separated).
void printParameters(FILE* out, const host::PluginInstance& plugin);

}  // namespace tapestrine::render
