-- Creates a session with the plug-in on one track, changes some parameters and saves.
-- Prints "D<TAB>index<TAB>default" before and "S<TAB>index<TAB>value" after each change.
-- Environment: TAPESTRINE_SESSION_DIR, TAPESTRINE_PLUGIN_NAME.
-- The shared opening lives beside this script.
local here = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"
local proc = dofile(here .. "new_session_with_plugin.lua")
local insert = proc:to_insert()
local count = insert:plugin(0):parameter_count()
-- Three parameters spread over the table, each pushed to the far end of its range: 0 and 1 are
-- exact for continuous, stepped and switch parameters alike, so quantising cannot blur the result.
local picks = { 1 % count, count // 2, count - 1 }
for _, i in ipairs(picks) do
  local default = ARDOUR.LuaAPI.get_plugin_insert_param(insert, i, false)
  print(string.format("D\t%d\t%.9g", i, default))
  local target = default < 0.5 and 1.0 or 0.0
  ARDOUR.LuaAPI.set_plugin_insert_param(insert, i, target)
  print(string.format("S\t%d\t%.9g", i, ARDOUR.LuaAPI.get_plugin_insert_param(insert, i, false)))
end
Session:save_state("", false, false, false, false, false)
io.stdout:flush()
close_session()
