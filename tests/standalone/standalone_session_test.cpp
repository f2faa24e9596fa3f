// grombler in a Non/New Session Manager session: it announces itself to the
// manager NSM_URL names, runs under the client id it is opened with, keeps
// its settings in the session's path and saves them when asked.
#include "StandaloneHarness.h"

#include "Settings.h"

#include <lo/lo.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    std::vector<std::string> answers;  // "path: OK" or "path: error"

private:
    static int OnAnnounce(const char*, const char*, lo_arg** arguments, int, lo_message message, void* self) {
        auto& manager = *static_cast<SessionManager*>(self);
        // OSC arguments are 4-byte aligned, less than liblo's union asks:
        // read at the argument's address, never through the union.
        manager.application = reinterpret_cast<const char*>(arguments[0]);
        // Index 3 is the first of the three integers, after the three strings.
        std::memcpy(&manager.apiMajor, arguments[3], sizeof(std::int32_t));
        char* url = lo_address_get_url(lo_message_get_source(message));
        // The sender's address is where Open and Save send later; the destructor frees it.
        manager.client = lo_address_new_from_url(url);
        std::free(url);
        return 0;
    }
    static int OnAnswer(const char* path, const char* types, lo_arg** arguments, int count, lo_message, void* self) {
        auto& manager = *static_cast<SessionManager*>(self);
        // The first argument names the request being answered, so a /reply that starts with
        // "/nsm/client/open" is stored as "/nsm/client/open: OK". Without a leading string the
        // request becomes "?".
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
    // OnAnnounce fills the name, the version and the client address in one call, so a name that is
    // no longer empty means Open has somewhere to send.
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
    // Answers are appended and never cleared: the first belongs to the open request, so the save
    // has been answered once there are two.
    ASSERT_TRUE(manager.WaitFor([&] { return manager.answers.size() > 1; }, 10)) << Log();
    EXPECT_EQ(manager.answers[1], "/nsm/client/save: OK");
    EXPECT_TRUE(ReadSettings(path / "standalone")) << "the settings live in the session";
    EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "and nowhere else";
    EXPECT_EQ(Stop(*grombler), 0) << Log();
}

TEST_F(StandaloneTest, ASessionManagerThatNeverOpensItIsReported) {
    // Nothing calls WaitFor on it, so the announcement stays unread in the socket and grombler has
    // to give up by itself.
    SessionManager silent;  // takes the announcement and never answers
    const ProgramResult run = runProgram({GROMBLER_BINARY, "--no-gui"}, [&] {
        std::vector<std::string> environment = Environment();
        environment.push_back("NSM_URL=" + silent.Url());
        return environment;
    }());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("did not open grombler"), std::string::npos) << run.err;
}

}  // namespace
