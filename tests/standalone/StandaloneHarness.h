// A test of grombler on a JACK server of its own: the server started for the
// test, a scratch directory holding the settings (XDG_CONFIG_HOME), the
// program's log and the audio files, and grombler-render to compare with.
#pragma once

#include "ChildProcess.h"
#include "JackTestServer.h"
#include "ScratchDirectory.h"
#include "TestAudio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class StandaloneTest : public ::testing::Test {
protected:
    void SetUp() override;

    // grombler with args, its stderr into log: with --no-gui, or without it
    // on a display (an empty name: no display at all); more NAME=VALUE
    // settings of its environment in extra.
    std::unique_ptr<BackgroundProcess> StartGrombler(const std::vector<std::string>& args,
                                                     const std::string& log = "grombler.log",
                                                     const std::optional<std::string>& display = std::nullopt,
                                                     const std::vector<std::string>& extra = {});
    // Ends it with SIGTERM and waits until its JACK client (by that name) is
    // gone; its exit status, -1 when it did not end by itself.
    int Stop(BackgroundProcess& grombler, const std::string& client = "grombler");
    std::string Log(const std::string& log = "grombler.log") const;
    // Whether grombler said within seconds that it runs: its ports are
    // active and take connections. The bound is for a machine so loaded
    // that starting takes long; the wait ends as soon as it runs.
    bool WaitUntilRunning(const std::string& log = "grombler.log", double seconds = 30) const;
    // The environment grombler runs in (the server's name, the settings' place).
    std::vector<std::string> Environment() const;
    std::filesystem::path SettingsFile() const { return scratch / "config" / "grombler" / "standalone"; }

    // A preset saved by grombler-render with the -p settings given.
    std::filesystem::path SavePreset(const std::string& name, const std::vector<std::string>& settings);
    // A short decaying response as a cabinet would have, as a float WAV.
    std::filesystem::path WriteCabinet();

    ScratchDirectory scratch;
    std::unique_ptr<JackTestServer> server;
};
