-- Loads the session save_session.lua wrote and prints "L<TAB>index<TAB>value" for every parameter.
-- Environment: TAPESTRINE_SESSION_DIR.
local dir = os.getenv("TAPESTRINE_SESSION_DIR")
load_session(dir, "sess")
local track = Session:route_by_name("fx")
local proc = track:nth_plugin(0)
if proc:isnil() then
  print("ERROR\tthe loaded session has no plug-in on track fx")
  io.stdout:flush()
  os.exit(3)
end
local insert = proc:to_insert()
for i = 0, insert:plugin(0):parameter_count() - 1 do
  print(string.format("L\t%d\t%.9g", i, ARDOUR.LuaAPI.get_plugin_insert_param(insert, i, false)))
end
io.stdout:flush()
close_session()
