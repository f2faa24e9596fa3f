-- SPDX-License-Identifier: GPL-3.0-or-later
-- A new session on the running JACK server with a stereo track "Gtr" that
-- holds the preamp in the FORMAT given (vst3, or lxvst for the VST 2.x
-- build), saved for the GUI to open.
local backend = AudioEngine:set_backend("JACK", "", "")
assert(backend ~= nil, "no JACK backend")
assert(create_session(SESSION, "s1", 48000), "no session")
local tracks = Session:new_audio_track(2, 2, nil, 1, "Gtr", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
local formats = {vst3 = {"Grombler", ARDOUR.PluginType.VST3},
                 lxvst = {"Grombler (Guitar Preamp)", ARDOUR.PluginType.LXVST}}
local name, type = table.unpack(formats[FORMAT])
local plugin = ARDOUR.LuaAPI.new_plugin(Session, name, type, "")
assert(not plugin:isnil(), "Ardour does not know the " .. FORMAT .. " Grombler")
tracks:front():add_processor_by_index(plugin, 0, nil, true)
Session:save_state("", false, false, false, false, false)
close_session()
