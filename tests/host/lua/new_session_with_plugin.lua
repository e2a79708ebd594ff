-- Opening shared by the scripts that start from a new session: creates it in TAPESTRINE_SESSION_DIR,
-- adds the stereo track "fx" and inserts TAPESTRINE_PLUGIN_NAME (the name as scanned) first on it.
-- Returns the new processor. A plug-in Ardour cannot find prints an "ERROR" line and ends the run
-- with exit code 3, which the harness reports.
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
return proc
