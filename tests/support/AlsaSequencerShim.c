// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the ALSA sequencer, preloaded (LD_PRELOAD) into a host that
// refuses to start without one, as Qtractor does, on a machine with no
// /dev/snd/seq (a container, CI). It answers every libasound call that takes
// a sequencer handle: opening gives a handle of its own, the sequencer has
// this client only, ports and queues are made and forgotten, no event ever
// comes in (its descriptor is a pipe nobody writes to) and every event sent
// out is taken and dropped. Calls on info
// records (sizes, getters, setters) stay libasound's, whose records a
// query here clears. For checking a plug-in in such a host; never shipped.
//
// libasound's headers are not needed: its handles and records are opaque,
// passed here as pointers.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <poll.h>
#include <stddef.h>
#include <string.h>
#include <unistd.h>

#define EXPORTED __attribute__((visibility("default")))

// The one handle: nothing is read through it.
static char sequencer;
static int nextPort;
// What a host polls for incoming events: never readable.
static int quiet[2] = {-1, -1};

// Clears a libasound record of the type whose size function is named.
static void clearRecord(void* record, const char* sizeFunction) {
    size_t (*size)(void) = (size_t(*)(void))dlsym(RTLD_NEXT, sizeFunction);
    if (record != NULL && size != NULL) memset(record, 0, size());
}

EXPORTED int snd_seq_open(void** handle, const char* name, int streams, int mode) {
    (void)name, (void)streams, (void)mode;
    if (quiet[0] < 0 && pipe(quiet) != 0) return -errno;
    *handle = &sequencer;
    return 0;
}
EXPORTED int snd_seq_close(void* handle) {
    if (handle != &sequencer) return -EINVAL;
    close(quiet[0]);
    close(quiet[1]);
    quiet[0] = quiet[1] = -1;
    return 0;
}
EXPORTED int snd_seq_client_id(void* handle) { return handle == &sequencer ? 128 : -EINVAL; }
EXPORTED int snd_seq_set_client_name(void* handle, const char* name) { return (void)handle, (void)name, 0; }

EXPORTED int snd_seq_create_simple_port(void* handle, const char* name, unsigned int caps, unsigned int type) {
    (void)handle, (void)name, (void)caps, (void)type;
    return nextPort++;
}
EXPORTED int snd_seq_delete_simple_port(void* handle, int port) { return (void)handle, (void)port, 0; }
EXPORTED int snd_seq_get_port_info(void* handle, int port, void* info) {
    (void)handle, (void)port;
    clearRecord(info, "snd_seq_port_info_sizeof");
    return 0;
}
EXPORTED int snd_seq_set_port_info(void* handle, int port, void* info) {
    return (void)handle, (void)port, (void)info, 0;
}

// No other client, port or subscriber to find.
EXPORTED int snd_seq_get_any_client_info(void* handle, int client, void* info) {
    return (void)handle, (void)client, (void)info, -ENOENT;
}
EXPORTED int snd_seq_get_any_port_info(void* handle, int client, int port, void* info) {
    return (void)handle, (void)client, (void)port, (void)info, -ENOENT;
}
EXPORTED int snd_seq_query_next_client(void* handle, void* info) { return (void)handle, (void)info, -ENOENT; }
EXPORTED int snd_seq_query_next_port(void* handle, void* info) { return (void)handle, (void)info, -ENOENT; }
EXPORTED int snd_seq_query_port_subscribers(void* handle, void* query) { return (void)handle, (void)query, -ENOENT; }
EXPORTED int snd_seq_subscribe_port(void* handle, void* subscription) { return (void)handle, (void)subscription, 0; }
EXPORTED int snd_seq_unsubscribe_port(void* handle, void* subscription) { return (void)handle, (void)subscription, 0; }

EXPORTED int snd_seq_alloc_queue(void* handle) { return (void)handle, 0; }
EXPORTED int snd_seq_free_queue(void* handle, int queue) { return (void)handle, (void)queue, 0; }
EXPORTED int snd_seq_control_queue(void* handle, int queue, int type, int value, void* event) {
    return (void)handle, (void)queue, (void)type, (void)value, (void)event, 0;
}
EXPORTED int snd_seq_get_queue_status(void* handle, int queue, void* status) {
    (void)handle, (void)queue;
    clearRecord(status, "snd_seq_queue_status_sizeof");
    return 0;
}
EXPORTED int snd_seq_get_queue_tempo(void* handle, int queue, void* tempo) {
    (void)handle, (void)queue;
    clearRecord(tempo, "snd_seq_queue_tempo_sizeof");
    return 0;
}
EXPORTED int snd_seq_set_queue_tempo(void* handle, int queue, void* tempo) {
    return (void)handle, (void)queue, (void)tempo, 0;
}
EXPORTED int snd_seq_set_queue_timer(void* handle, int queue, void* timer) {
    return (void)handle, (void)queue, (void)timer, 0;
}

EXPORTED int snd_seq_poll_descriptors_count(void* handle, short events) { return (void)handle, (void)events, 1; }
EXPORTED int snd_seq_poll_descriptors(void* handle, struct pollfd* descriptors, unsigned int space, short events) {
    (void)handle;
    if (space < 1) return 0;
    descriptors[0].fd = quiet[0];
    descriptors[0].events = events;
    descriptors[0].revents = 0;
    return 1;
}
EXPORTED int snd_seq_event_input(void* handle, void** event) {
    (void)handle;
    *event = NULL;
    return -EAGAIN;
}
EXPORTED int snd_seq_event_input_pending(void* handle, int fetch) { return (void)handle, (void)fetch, 0; }
EXPORTED int snd_seq_event_output(void* handle, void* event) { return (void)handle, (void)event, 0; }
EXPORTED int snd_seq_event_output_direct(void* handle, void* event) { return (void)handle, (void)event, 0; }
EXPORTED int snd_seq_drain_output(void* handle) { return (void)handle, 0; }
EXPORTED int snd_seq_drop_input(void* handle) { return (void)handle, 0; }
EXPORTED int snd_seq_drop_output(void* handle) { return (void)handle, 0; }
EXPORTED int snd_seq_remove_events(void* handle, void* criteria) { return (void)handle, (void)criteria, 0; }
