-- Lists the plug-in's parameters as Ardour sees them: one "P<TAB>index<TAB>name" line each.
-- Environment: TAPESTRINE_SESSION_DIR (a new, empty folder), TAPESTRINE_PLUGIN_NAME (as scanned).
-- The shared opening lives beside this script.
local here = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"
local proc = dofile(here .. "new_session_with_plugin.lua")
local plug = proc:to_insert():plugin(0)
for i = 0, plug:parameter_count() - 1 do
  print("P\t" .. i .. "\t" .. plug:parameter_label(i))
end
io.stdout:flush()
