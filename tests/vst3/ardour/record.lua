-- SPDX-License-Identifier: GPL-3.0-or-later
-- Records 3 s of the dummy backend's swelling sine sweep onto a stereo track
-- of a new session, with no fades on the region it leaves.
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Sine Sweep Swell")
backend:set_sample_rate(48000)
assert(create_session(SESSION, "s1", 48000), "no session")
local tracks = Session:new_audio_track(2, 2, nil, 1, "Gtr", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
local track = tracks:front()
track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
Session:maybe_enable_record(false)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(3000000)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(1000000)
Session:disable_record(false, false)
track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
for region in track:playlist():region_list():iter() do
  local audio = region:to_audioregion()
  audio:set_fade_in_active(false)
  audio:set_fade_out_active(false)
  print("recorded", region:length():samples())
end
Session:save_state("", false, false, false, false, false)
close_session()
