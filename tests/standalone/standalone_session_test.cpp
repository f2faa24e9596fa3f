// grombler in a Non/New Session Manager session: it announces itself to the
// manager NSM_URL names, runs under the client id it is opened with, keeps
// its settings in the session's path and saves them when asked, answering
// every request; the SIGTERM that ends a client saves nothing (the session
// saved first, or is aborted); a manager that cannot be reached, refuses it
// or never opens it leaves it running without a session; an open it cannot
// follow (no JACK server, empty strings) is answered with an error.
#include "StandaloneHarness.h"

#include "Settings.h"

#include <lo/lo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

namespace {

// The session manager's side, on one OSC server of the test's own.
class SessionManager {
public:
    // The null port lets liblo pick a free one, which Url() passes on. The handlers get this
    // object as their user data, and a null type string accepts any arguments.
    SessionManager() : server(lo_server_new_with_proto(nullptr, LO_UDP, nullptr)) {
        lo_server_add_method(server, "/nsm/server/announce", "sssiii", OnAnnounce, this);
        lo_server_add_method(server, "/reply", nullptr, OnAnswer, this);
        lo_server_add_method(server, "/error", nullptr, OnAnswer, this);
    }
    ~SessionManager() {
        if (client != nullptr) lo_address_free(client);
        lo_server_free(server);
    }
    // liblo keeps this object's address for its callbacks, and the destructor frees both handles,
    // so a copy would free them twice.
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    // liblo allocates the string for the caller, hence the copy and the free.
    std::string Url() const {
        char* url = lo_server_get_url(server);
        std::string text(url);
        std::free(url);
        return text;
    }
    // The server has no thread of its own: the handlers run inside lo_server_recv_noblock here, so
    // the fields they fill need no lock and change only while something waits. The condition is
    // tested before the deadline, so one that already holds succeeds at once; a timeout can come
    // up to about 50 ms late.
    bool WaitFor(const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            lo_server_recv_noblock(server, 50);
        }
        return true;
    }
    // Needs the address OnAnnounce stores, so wait for the announcement first. Sending from the
    // server's own socket makes the answers come back to OnAnswer.
    void Open(const std::string& path, const std::string& id) {
        lo_send_from(client, server, LO_TT_IMMEDIATE, "/nsm/client/open", "sss", path.c_str(), "Grombler", id.c_str());
    }
    void Save() { lo_send_from(client, server, LO_TT_IMMEDIATE, "/nsm/client/save", ""); }

    std::string application;
    int apiMajor = 0;
    // Answers the announcement with an error instead of opening it.
    bool refuse = false;
    std::vector<std::string> answers;  // "path: OK" or "path: error"

private:
    static int OnAnnounce(const char*, const char*, lo_arg** arguments, int, lo_message message, void* self) {
        auto& manager = *static_cast<SessionManager*>(self);
        // OSC arguments are 4-byte aligned, less than liblo's union asks:
        // read at the argument's address, never through the union.
        manager.application = reinterpret_cast<const char*>(arguments[0]);
        std::memcpy(&manager.apiMajor, arguments[3], sizeof(std::int32_t));
        char* url = lo_address_get_url(lo_message_get_source(message));
        manager.client = lo_address_new_from_url(url);
        std::free(url);
        if (manager.refuse)
            lo_send_from(manager.client, manager.server, LO_TT_IMMEDIATE, "/error", "sis", "/nsm/server/announce", -4,
                         "Incompatible API version");
        return 0;
    }
    static int OnAnswer(const char* path, const char* types, lo_arg** arguments, int count, lo_message, void* self) {
        auto& manager = *static_cast<SessionManager*>(self);
        const std::string request = count > 0 && types[0] == 's' ? reinterpret_cast<const char*>(arguments[0]) : "?";
        manager.answers.push_back(request + ": " + (std::string(path) == "/reply" ? "OK" : "error"));
        return 0;
    }

    lo_server server;
    lo_address client = nullptr;
};

TEST_F(StandaloneTest, ASessionOpensNamesAndSavesIt) {
    SessionManager manager;
    const auto grombler = StartGrombler({"--no-connect"}, "grombler.log", std::nullopt, {"NSM_URL=" + manager.Url()});
    ASSERT_TRUE(manager.WaitFor([&] { return !manager.application.empty(); }, 10)) << "no announcement\n" << Log();
    EXPECT_EQ(manager.application, "Grombler");
    EXPECT_EQ(manager.apiMajor, 1);

    const std::filesystem::path path = scratch / "session" / "Grombler.nABCD";
    manager.Open(path.string(), "grombler_nABCD");
    ASSERT_TRUE(manager.WaitFor([&] { return !manager.answers.empty(); }, 15)) << Log();
    EXPECT_EQ(manager.answers[0], "/nsm/client/open: OK");
    jack_client_t* tester = server->Open("tester");
    ASSERT_NE(tester, nullptr);
    EXPECT_TRUE(WaitForPort(tester, "grombler_nABCD:in", 10)) << "the client id is the JACK name\n" << Log();
    jack_client_close(tester);

    manager.Save();
    ASSERT_TRUE(manager.WaitFor([&] { return manager.answers.size() > 1; }, 10)) << Log();
    EXPECT_EQ(manager.answers[1], "/nsm/client/save: OK");
    EXPECT_TRUE(ReadSettings(path / "standalone")) << "the settings live in the session";
    EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "and nowhere else";
    EXPECT_EQ(Stop(*grombler, "grombler_nABCD"), 0) << Log();
}

TEST_F(StandaloneTest, EverySaveRequestIsAnsweredAndTheEndingSigtermSavesNothing) {
    SessionManager manager;
    const auto grombler = StartGrombler({"--no-connect"}, "grombler.log", std::nullopt, {"NSM_URL=" + manager.Url()});
    ASSERT_TRUE(manager.WaitFor([&] { return !manager.application.empty(); }, 30)) << "no announcement\n" << Log();
    const std::filesystem::path path = scratch / "session" / "Grombler.nEFGH";
    // An open it cannot follow is answered so; the next one is taken.
    manager.Open("", "");
    manager.Open(path.string(), "grombler_nEFGH");
    ASSERT_TRUE(manager.WaitFor([&] { return manager.answers.size() >= 2; }, 30)) << Log();
    EXPECT_EQ(manager.answers[0], "/nsm/client/open: error");
    EXPECT_EQ(manager.answers[1], "/nsm/client/open: OK");
    constexpr int Saves = 50;
    for (int save = 0; save < Saves; ++save) manager.Save();
    EXPECT_TRUE(manager.WaitFor([&] { return manager.answers.size() >= 2 + Saves; }, 30))
        << manager.answers.size() - 2 << " answers to " << Saves << " saves\n"
        << Log();
    EXPECT_EQ(std::count(manager.answers.begin(), manager.answers.end(), "/nsm/client/save: OK"), Saves);
    const std::string saved = [&] {
        std::ifstream file(path / "standalone", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    std::filesystem::remove(path / "standalone");
    // A session aborted ends its clients with SIGTERM and no save.
    EXPECT_EQ(Stop(*grombler, "grombler_nEFGH"), 0) << Log();
    EXPECT_FALSE(std::filesystem::exists(path / "standalone")) << "the ending SIGTERM saved\n" << Log();
    EXPECT_FALSE(saved.empty());
}

// Without a session it can join, it runs as it would outside one, saying why.
struct WithoutSessionCase {
    const char* name;
    const char* url;  // null: the test's manager, which never opens it (or refuses it)
    bool refuse;
    const char* report;
};

const WithoutSessionCase WithoutSessionCases[] = {
    {"NotAnAddress", "not a url", false, "is not a session manager's address"},
    {"NeverOpened", nullptr, false, "did not open grombler within 10 s; running without session management"},
    {"Refused", nullptr, true, "refused grombler (Incompatible API version); running without session management"},
};

class WithoutSession : public StandaloneTest, public ::testing::WithParamInterface<WithoutSessionCase> {};

TEST_P(WithoutSession, ItRunsWithItsOwnSettings) {
    SessionManager manager;
    manager.refuse = GetParam().refuse;
    const std::string url = GetParam().url != nullptr ? GetParam().url : manager.Url();
    const auto grombler = StartGrombler({"--no-connect"}, "grombler.log", std::nullopt, {"NSM_URL=" + url});
    // The manager answers the announcement as it comes; grombler runs after
    // the open it waits for (10 s) at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(45);
    while (Log().find("grombler: running as") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        manager.WaitFor([] { return false; }, 0.05);
    ASSERT_NE(Log().find("grombler: running as grombler "), std::string::npos) << Log();
    EXPECT_NE(Log().find(GetParam().report), std::string::npos) << Log();
    EXPECT_EQ(Stop(*grombler), 0) << Log();
    EXPECT_TRUE(ReadSettings(SettingsFile())) << "its own settings, saved on the way out";
}

INSTANTIATE_TEST_SUITE_P(Managers, WithoutSession, ::testing::ValuesIn(WithoutSessionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandaloneTest, AnOpenWithoutAJackServerIsAnsweredWithAnError) {
    SessionManager manager;
    std::vector<std::string> environment = Environment();  // the server's name first
    environment.front() = "JACK_DEFAULT_SERVER=grombler-test-absent-" + std::to_string(getpid());
    environment.push_back("NSM_URL=" + manager.Url());
    BackgroundProcess grombler({GROMBLER_BINARY, "--no-gui"}, -1, -1, environment);
    ASSERT_TRUE(manager.WaitFor([&] { return !manager.application.empty(); }, 30)) << "no announcement";
    manager.Open((scratch / "session" / "Grombler.nIJKL").string(), "grombler_nIJKL");
    ASSERT_TRUE(manager.WaitFor([&] { return !manager.answers.empty(); }, 30));
    EXPECT_EQ(manager.answers[0], "/nsm/client/open: error");
    const int status = grombler.wait(30);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
