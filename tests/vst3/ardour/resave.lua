-- SPDX-License-Identifier: GPL-3.0-or-later
-- Loads the session (the plug-in takes the state the session file holds) and
-- saves it again, so that the session holds the state Ardour got back from
-- the plug-in.
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Silence")
assert(load_session(SESSION, "s1"), "no session")
local plugin = Session:route_by_name("Gtr"):to_track():nth_plugin(0)
assert(not plugin:isnil(), "no plug-in after loading the session")
Session:save_state("", false, false, false, false, false)
close_session()
