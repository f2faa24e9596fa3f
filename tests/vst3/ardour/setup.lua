-- SPDX-License-Identifier: GPL-3.0-or-later
-- Puts the preamp on the track in the FORMAT given (vst3, lv2, or lxvst for
-- the VST 2.x build), gives it the settings (parameter index = the value Ardour
-- shows: plain for the VST3 and LV2, 0 to 1 for the VST 2.x build; the LV2's
-- indices count its latency output too) and saves the session.
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Silence")
assert(load_session(SESSION, "s1"), "no session")
local track = Session:route_by_name("Gtr"):to_track()
local formats = {vst3 = {"Grombler", ARDOUR.PluginType.VST3},
                 lxvst = {"Grombler (Guitar Preamp)", ARDOUR.PluginType.LXVST},
                 lv2 = {"Grombler (Guitar Preamp)", ARDOUR.PluginType.LV2}}
local name, type = table.unpack(formats[FORMAT])
local plugin = ARDOUR.LuaAPI.new_plugin(Session, name, type, "")
assert(not plugin:isnil(), "Ardour does not know the " .. FORMAT .. " Grombler")
track:add_processor_by_index(plugin, 0, nil, true)
for index, value in pairs(SETTINGS) do
  assert(ARDOUR.LuaAPI.set_processor_param(plugin, index, value), "parameter " .. index)
end
ARDOUR.LuaAPI.usleep(500000)
Session:save_state("", false, false, false, false, false)
close_session()
