-- SPDX-License-Identifier: GPL-3.0-or-later
-- Loads the saved session, prints the plug-in's restored parameters and its
-- latency, and bounces the recorded region through it (Ardour compensates
-- the latency) into files named "bounced".
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Silence")
assert(load_session(SESSION, "s1"), "no session")
local track = Session:route_by_name("Gtr"):to_track()
local plugin = track:nth_plugin(0)
assert(not plugin:isnil(), "no plug-in after loading the session")
local insert = plugin:to_insert():plugin(0)
-- Parameter numbers count the plug-in's control inputs and outputs (an LV2's
-- ports, audio ones too, have numbers of their own).
for index = 0, insert:parameter_count() - 1 do
  local port, found = insert:nth_parameter(index, false)
  if found[2] and insert:parameter_is_input(port) then
    local value = ARDOUR.LuaAPI.get_processor_param(plugin, index)
    print("restored", index, insert:parameter_label(port), value)
  end
end
print("latency", plugin:signal_latency())
for region in track:playlist():region_list():iter() do
  local bounced = track:bounce_range(region:position():samples(), (region:position() + region:length()):samples(),
                                     ARDOUR.InterThreadInfo(), plugin, true, "bounced")
  print("bounced", bounced:length():samples())
end
close_session()
