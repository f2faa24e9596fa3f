/*
 * Talks to a session manager over OSC: Join announces the program and receives until the open
 * message has filled in the path and id. The handlers run inside the receive calls, on the thread
 * that makes them, so they store plain fields without a lock. The open request is not answered by
 * Join; AnswerOpen does that later, while saves are picked up by TakeSaveRequest and answered by
 * AnswerSave.
 */
#include "NsmClient.h"

#include "ToolError.h"

#include <unistd.h>
#include <chrono>
#include <cstdlib>

namespace {

// How long the session manager may take to open us after the announcement.
constexpr auto OpenWait = std::chrono::seconds(10);
// The NSM API version spoken.
constexpr int ApiMajor = 1;
constexpr int ApiMinor = 2;
// NSM's error code for a failed operation.
constexpr int GeneralError = -1;

}  // namespace

std::unique_ptr<NsmClient> NsmClient::Join(const char* executable) {
    const char* url = std::getenv("NSM_URL");
    if (url == nullptr || url[0] == '\0') return nullptr;
    std::unique_ptr<NsmClient> client(new NsmClient);
    client->manager = lo_address_new_from_url(url);
    // Our server speaks the protocol of the manager's URL, so that both can exchange messages.
    client->server = lo_server_new_with_proto(nullptr, lo_address_get_protocol(client->manager), nullptr);
    if (client->manager == nullptr || client->server == nullptr)
        throw ToolError(std::string("cannot reach the session manager at NSM_URL ") + url);
    // The handlers keep the raw pointer, which stays valid when the unique_ptr is returned, as the
    // object itself does not move.
    lo_server_add_method(client->server, "/nsm/client/open", "sss", OnOpen, client.get());
    lo_server_add_method(client->server, "/nsm/client/save", "", OnSave, client.get());
    // Sent from our server, so that the manager's replies come back to the socket we receive on.
    lo_send_from(client->manager, client->server, LO_TT_IMMEDIATE, "/nsm/server/announce", "sssiii", "Grombler", "",
                 executable, ApiMajor, ApiMinor, static_cast<int>(getpid()));
    const auto deadline = std::chrono::steady_clock::now() + OpenWait;
    while (!client->opened) {
        if (std::chrono::steady_clock::now() > deadline)
            throw ToolError(std::string("the session manager at ") + url + " did not open grombler within 10 s");
        // Waits up to 100 ms for a message, so the deadline is looked at about ten times a second.
        lo_server_recv_noblock(client->server, 100);
    }
    return client;
}

NsmClient::~NsmClient() {
    if (server != nullptr) lo_server_free(server);
    if (manager != nullptr) lo_address_free(manager);
}

int NsmClient::OnOpen(const char*, const char*, lo_arg** arguments, int, lo_message, void* self) {
    auto& client = *static_cast<NsmClient*>(self);
    // OSC arguments are 4-byte aligned, less than liblo's union asks: each
    // string is read at its argument's address, never through the union.
    client.path = reinterpret_cast<const char*>(arguments[0]);
    // Copied, as the arguments belong to the message. The second string is not used.
    client.clientId = reinterpret_cast<const char*>(arguments[2]);
    client.opened = true;
    return 0;
}

int NsmClient::OnSave(const char*, const char*, lo_arg**, int, lo_message, void* self) {
    static_cast<NsmClient*>(self)->saveRequested = true;
    return 0;
}

int NsmClient::Descriptor() const { return lo_server_get_socket_fd(server); }

bool NsmClient::TakeSaveRequest() {
    // Takes all that waits without blocking; several save requests in one go end as a single true.
    while (lo_server_recv_noblock(server, 0) > 0) {
    }
    const bool requested = saveRequested;
    saveRequested = false;
    return requested;
}

void NsmClient::Answer(const char* request, const std::string& failure) {
    if (failure.empty()) {
        // Both forms name the request they answer, so the manager can match them.
        lo_send_from(manager, server, LO_TT_IMMEDIATE, "/reply", "ss", request, "OK");
    } else {
        lo_send_from(manager, server, LO_TT_IMMEDIATE, "/error", "sis", request, GeneralError, failure.c_str());
    }
}

void NsmClient::AnswerSave(const std::string& failure) { Answer("/nsm/client/save", failure); }
void NsmClient::AnswerOpen(const std::string& failure) { Answer("/nsm/client/open", failure); }
