// grombler in a Non/New Session Manager session (NSM_URL set): it announces
// itself, takes the session's client id as its JACK name and keeps its
// settings under the path the session gives; a save request writes them at
// once. The session saves it only by asking: the SIGTERM that ends a client
// (after a save on close, without one on abort) is not a save. Messages go
// over OSC (liblo) on the main thread only.
#pragma once

#include <lo/lo.h>

#include <memory>
#include <string>

class NsmClient {
public:
    // Nothing without NSM_URL, or (said on stderr) when the session manager
    // cannot be reached, refuses the announcement or does not open it within
    // 10 s: the program then runs as it would outside a session. Otherwise
    // the client once the session has opened it.
    static std::unique_ptr<NsmClient> Join(const char* executable);
    ~NsmClient();
    NsmClient(const NsmClient&) = delete;
    NsmClient& operator=(const NsmClient&) = delete;

    // The session's path for this client (a folder of grombler's own) and its id.
    const std::string& Path() const { return path; }
    const std::string& ClientId() const { return clientId; }

    // Readable when messages wait.
    int Descriptor() const;
    // Handles waiting messages; how many saves were asked for since the last call.
    int TakeSaveRequests();
    // Answers one save request: done, or why not.
    void AnswerSave(const std::string& failure);
    // Answers the open request once the client runs, or why it cannot.
    void AnswerOpen(const std::string& failure);

private:
    NsmClient() = default;
    static int OnOpen(const char*, const char*, lo_arg** arguments, int, lo_message, void* self);
    static int OnSave(const char*, const char*, lo_arg**, int, lo_message, void* self);
    static int OnError(const char*, const char*, lo_arg** arguments, int, lo_message, void* self);
    void Answer(const char* request, const std::string& failure);

    lo_server server = nullptr;
    lo_address manager = nullptr;
    std::string path;
    std::string clientId;
    bool opened = false;
    int saveRequests = 0;
    std::string refusal;  // the manager's /error answer to the announcement
};
