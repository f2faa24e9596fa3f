-- SPDX-License-Identifier: GPL-3.0-or-later
-- Adds an automation lane on Gain (parameter 2) playing 1.0 until frame
-- 48000, down to 0.2 at frame 49000 and 0.2 from there on.
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Silence")
assert(load_session(SESSION, "s1"), "no session")
local track = Session:route_by_name("Gtr"):to_track()
local plugin = track:nth_plugin(0)
assert(not plugin:isnil(), "no plug-in on the track")
local start
for region in track:playlist():region_list():iter() do start = region:position() end
local at = function(samples) return start + Temporal.timecnt_t(samples) end
local list, curve, descriptor = ARDOUR.LuaAPI.plugin_automation(plugin, 2)
curve:add(at(0), 1.0, false, false)
curve:add(at(48000), 1.0, false, false)
curve:add(at(49000), 0.2, false, false)
curve:add(at(136000), 0.2, false, false)
local control = plugin:to_automatable():automation_control(
  Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, 2), false)
control:set_automation_state(ARDOUR.AutoState.Play)
Session:save_state("", false, false, false, false, false)
close_session()
