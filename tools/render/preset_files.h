// Bank files (.vkb) and preset files (.vek) of VEK 417 Tapestrine for tapestrine-render.
//
// The offline host reaches the plug-in's programs only through its host chunk, so it reads and
// writes the files itself with the plug-in's own save format: the bank comes out of the chunk,
// a loaded file goes into that bank as the plug-in's editor would load it (a bank then starts at
// its first program; a preset replaces the current program), and the bank goes back in through
// the chunk. Files are read read-only and written in one piece (see preset_file_access.h).
//
// Callers: tapestrine-render on its thread. Allocates. Every function answers false, with the
// reason in error, for another plug-in, a file it cannot read or write, or a file it refuses; the
// plug-in is then left as it was.
#pragma once

#include <string>

#include "tools/host/plugin_instance.h"

namespace tapestrine::render {

bool loadBankFile(host::PluginInstance& plugin, const std::string& path, std::string& error);
bool saveBankFile(host::PluginInstance& plugin, const std::string& path, std::string& error);
bool loadPresetFile(host::PluginInstance& plugin, const std::string& path, std::string& error);
bool savePresetFile(host::PluginInstance& plugin, const std::string& path, std::string& error);

}  // namespace tapestrine::render
