-- SPDX-License-Identifier: GPL-3.0-or-later
-- Puts the VST3 preamp on the track, lists the presets Ardour finds in its
-- program list (by their index in Ardour's preset URI), loads the one named
-- in SETTINGS ({label = "..."}) and saves the session, so that reloading it
-- shows what the plug-in's own state holds.
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Silence")
assert(load_session(SESSION, "s1"), "no session")
local track = Session:route_by_name("Gtr"):to_track()
local processor = ARDOUR.LuaAPI.new_plugin(Session, "Grombler", ARDOUR.PluginType.VST3, "")
assert(not processor:isnil(), "Ardour does not know the VST3 Grombler")
track:add_processor_by_index(processor, 0, nil, true)
local plugin = processor:to_insert():plugin(0)
for index = 0, 999 do
  local preset = plugin:preset_by_uri(string.format("VST3-P:%s:%04d", plugin:unique_id(), index))
  if not preset or preset.label == "" then break end
  print("preset", index, preset.label)
end
local wanted = SETTINGS
local preset = plugin:preset_by_label(wanted.label)
assert(preset and preset.label == wanted.label, "no preset " .. wanted.label)
print("loaded", preset.label, plugin:load_preset(preset))
ARDOUR.LuaAPI.usleep(500000)
Session:save_state("", false, false, false, false, false)
close_session()
