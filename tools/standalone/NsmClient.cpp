/*
 * Talks to the session manager through one liblo server that is both the sender of every message
 * and the receiver of the answers. Join announces the program and then pumps that server until a
 * handler has recorded an open or a refusal, or time runs out. Later, TakeSaveRequests pumps it
 * again and reports how many saves OnSave counted. The handlers run only inside these receive
 * calls, on the calling thread, so they pass their results on in plain members without locks.
 */
#include "NsmClient.h"

#include "Messages.h"

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// How long the session manager may take to open us after the announcement.
constexpr auto OpenWait = std::chrono::seconds(10);
// The NSM API version spoken.
constexpr int ApiMajor = 1;
constexpr int ApiMinor = 2;
// NSM's error code for a failed operation.
constexpr int GeneralError = -1;

// An OSC string argument (4-byte aligned, less than liblo's union asks):
// read at its argument's address, never through the union.
const char* Text(lo_arg* argument) { return reinterpret_cast<const char*>(argument); }

}  // namespace

std::unique_ptr<NsmClient> NsmClient::Join(const char* executable) {
    const char* url = std::getenv("NSM_URL");
    // An empty variable counts as unset, and neither case is worth a message.
    if (url == nullptr || url[0] == '\0') return nullptr;
    const std::string without = "; running without session management";
    // Owned from the start, so each early return below frees whatever was made by then.
    std::unique_ptr<NsmClient> client(new NsmClient);
    client->manager = lo_address_new_from_url(url);
    if (client->manager != nullptr)
        client->server = lo_server_new_with_proto(nullptr, lo_address_get_protocol(client->manager), nullptr);
    if (client->manager == nullptr || client->server == nullptr) {
        Say(std::string("NSM_URL ") + url + " is not a session manager's address" + without);
        return nullptr;
    }
    // liblo calls a handler only with arguments of the types listed, which is why the handlers
    // index them without checking the count. The raw pointer stays good after Join returns, since
    // only the unique_ptr moves, not the object.
    lo_server_add_method(client->server, "/nsm/client/open", "sss", OnOpen, client.get());
    lo_server_add_method(client->server, "/nsm/client/save", "", OnSave, client.get());
    lo_server_add_method(client->server, "/error", "sis", OnError, client.get());
    // Sent from our own server, so that the manager's answers come back to the port the handlers
    // listen on.
    if (lo_send_from(client->manager, client->server, LO_TT_IMMEDIATE, "/nsm/server/announce", "sssiii", "Grombler", "",
                     executable, ApiMajor, ApiMinor, static_cast<int>(getpid())) < 0) {
        Say(std::string("cannot reach the session manager at ") + url + " (" + lo_address_errstr(client->manager) +
            ")" + without);
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + OpenWait;
    while (!client->opened) {
        if (!client->refusal.empty()) {
            Say(std::string("the session manager at ") + url + " refused grombler (" + client->refusal + ")" + without);
            return nullptr;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            Say(std::string("the session manager at ") + url + " did not open grombler within 10 s" + without);
            return nullptr;
        }
        // Waits up to 100 ms for a message, then the loop looks at the outcome and the deadline
        // again.
        lo_server_recv_noblock(client->server, 100);
    }
    return client;
}

// Either one may be null when Join gives up halfway.
NsmClient::~NsmClient() {
    if (server != nullptr) lo_server_free(server);
    if (manager != nullptr) lo_address_free(manager);
}

int NsmClient::OnOpen(const char*, const char*, lo_arg** arguments, int, lo_message, void* self) {
    auto& client = *static_cast<NsmClient*>(self);
    // An empty path or id would put the settings in the working folder and
    // name the JACK client "": refused, and another open is waited for.
    if (Text(arguments[0])[0] == '\0' || Text(arguments[2])[0] == '\0') {
        // Since opened stays false, Join keeps pumping until a usable open comes or its deadline
        // passes. A usable one is not answered here but left to the caller.
        client.AnswerOpen("the open request gives an empty path or client id");
        return 0;
    }
    client.path = Text(arguments[0]);
    client.clientId = Text(arguments[2]);
    client.opened = true;
    return 0;
}

int NsmClient::OnSave(const char*, const char*, lo_arg**, int, lo_message, void* self) {
    ++static_cast<NsmClient*>(self)->saveRequests;
    return 0;
}

int NsmClient::OnError(const char*, const char*, lo_arg** arguments, int, lo_message, void* self) {
    auto& client = *static_cast<NsmClient*>(self);
    // The first argument names the request that failed; errors about anything but the announcement
    // are ignored.
    if (std::strcmp(Text(arguments[0]), "/nsm/server/announce") == 0) client.refusal = Text(arguments[2]);
    return 0;
}

int NsmClient::Descriptor() const { return lo_server_get_socket_fd(server); }

int NsmClient::TakeSaveRequests() {
    // With no wait, this handles what has already arrived and stops at the first empty read. Three
    // saves waiting make the result 3, and the count starts again from 0.
    while (lo_server_recv_noblock(server, 0) > 0) {
    }
    const int requests = saveRequests;
    saveRequests = 0;
    return requests;
}

// An empty failure means success. The request's own path goes back as the first argument, which
// tells the manager what is being answered.
void NsmClient::Answer(const char* request, const std::string& failure) {
    if (failure.empty()) {
        lo_send_from(manager, server, LO_TT_IMMEDIATE, "/reply", "ss", request, "OK");
    } else {
        lo_send_from(manager, server, LO_TT_IMMEDIATE, "/error", "sis", request, GeneralError, failure.c_str());
    }
}

void NsmClient::AnswerSave(const std::string& failure) { Answer("/nsm/client/save", failure); }
void NsmClient::AnswerOpen(const std::string& failure) { Answer("/nsm/client/open", failure); }
