-- Creates a session with the plug-in on one track, changes some parameters and saves.
-- Prints "D<TAB>index<TAB>default" before and "S<TAB>index<TAB>value" after each change.
-- Environment: TAPESTRINE_SESSION_DIR, TAPESTRINE_PLUGIN_NAME.
local dir = os.getenv("TAPESTRINE_SESSION_DIR")
local name = os.getenv("TAPESTRINE_PLUGIN_NAME")
create_session(dir, "sess", 48000)
local track = Session:new_audio_track(2, 2, nil, 1, "fx", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
local proc = ARDOUR.LuaAPI.new_plugin(Session, name, ARDOUR.PluginType.LXVST, "")
if proc:isnil() then
  print("ERROR\tplug-in not found: " .. name)
  io.stdout:flush()
  os.exit(3)
end
track:add_processor_by_index(proc, 0, nil, true)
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
