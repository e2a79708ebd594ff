-- Lists the plug-in's parameters as Ardour sees them: one "P<TAB>index<TAB>name" line each.
-- Environment: TAPESTRINE_SESSION_DIR (a new, empty folder), TAPESTRINE_PLUGIN_NAME (as scanned).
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
local plug = proc:to_insert():plugin(0)
for i = 0, plug:parameter_count() - 1 do
  print("P\t" .. i .. "\t" .. plug:parameter_label(i))
end
io.stdout:flush()
