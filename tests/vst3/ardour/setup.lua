-- SPDX-License-Identifier: GPL-3.0-or-later
-- Puts the VST3 preamp on the track, gives it the settings (parameter index
-- = plain value) and saves the session.
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Silence")
assert(load_session(SESSION, "s1"), "no session")
local track = Session:route_by_name("Gtr"):to_track()
local plugin = ARDOUR.LuaAPI.new_plugin(Session, "Grombler", ARDOUR.PluginType.VST3, "")
assert(not plugin:isnil(), "Ardour does not know the VST3 Grombler")
track:add_processor_by_index(plugin, 0, nil, true)
for index, value in pairs(SETTINGS) do
  assert(ARDOUR.LuaAPI.set_processor_param(plugin, index, value), "parameter " .. index)
end
ARDOUR.LuaAPI.usleep(500000)
Session:save_state("", false, false, false, false, false)
close_session()
