/*
 * Stands in for libmpv's client, render and stream-callback functions. Each one is defined here
 * under the library's own name and signature, so the rest of the program links against these
 * instead of libmpv. A call goes through SONOLUX_FORWARD, which asks the single OnDemandLibrary
 * returned by Mpv() for the real function on that forwarder's first call; the first such request
 * in the process opens the library. When the library cannot be opened, each forwarder returns a
 * fixed fallback and the void ones do nothing. MpvLoaded reports whether the open has succeeded.
 */
#include "media/libraries/MpvOnDemand.h"

#include "media/libraries/OnDemandLibrary.h"

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

namespace sonolux {
namespace {

// A single soname fixed by the build. The count of 1 passed to the constructor below matches this
// array's length; adding a soname here means raising that count too.
const char* const kMpvLibraries[] = {SONOLUX_MPV_SONAME};

// A function-local static, so the object is built on first use with thread-safe initialisation and
// nothing is touched during static start-up. Building it opens no library; only the first symbol()
// call does.
OnDemandLibrary& Mpv()
{
    // "video" is the feature named in the one stderr line written when libmpv cannot be opened,
    // followed by dlerror's text.
    static OnDemandLibrary library(kMpvLibraries, 1, "video");
    return library;
}

} // namespace

// This only reads the flag and never triggers the load. It stays false until some mpv function has
// been called and the library opened successfully.
bool MpvLoaded()
{
    return Mpv().loaded();
}

} // namespace sonolux

// Binds the generic forwarder to Mpv(). params is the parameter list with types and args is the
// same names in call form, for example (int error) and (error). fallback is what the forwarder
// returns when libmpv is missing.
#define SONOLUX_MPV_CALL(ret, name, params, args, fallback)                                        \
    SONOLUX_FORWARD(sonolux::Mpv(), ret, name, params, args, fallback)
// For functions returning void. With the library missing the call is simply dropped, so frees,
// wakeups and callback registrations do nothing.
#define SONOLUX_MPV_CALL_VOID(name, params, args)                                                  \
    SONOLUX_FORWARD_VOID(sonolux::Mpv(), name, params, args)

extern "C" {

// Fallbacks follow the return type so that callers see an ordinary failure: int calls give
// MPV_ERROR_UNINITIALIZED, mpv_create and the pointer getters give nullptr, the API version and
// times give 0, the wakeup pipe gives -1, the client name gives an empty string and
// mpv_error_string gives a fixed message. Each forwarder keeps its looked-up pointer in its own
// static, so a failed lookup is not retried. The lookup goes through the library's handle, so it
// finds libmpv's function rather than this forwarder of the same name.
SONOLUX_MPV_CALL(unsigned long, mpv_client_api_version, (void), (), 0)
SONOLUX_MPV_CALL(const char*, mpv_error_string, (int error), (error), "libmpv is not available")
SONOLUX_MPV_CALL_VOID(mpv_free, (void* data), (data))
SONOLUX_MPV_CALL(const char*, mpv_client_name, (mpv_handle * ctx), (ctx), "")
SONOLUX_MPV_CALL(int64_t, mpv_client_id, (mpv_handle * ctx), (ctx), 0)
SONOLUX_MPV_CALL(mpv_handle*, mpv_create, (void), (), nullptr)
SONOLUX_MPV_CALL(int, mpv_initialize, (mpv_handle * ctx), (ctx), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL_VOID(mpv_destroy, (mpv_handle * ctx), (ctx))
SONOLUX_MPV_CALL_VOID(mpv_terminate_destroy, (mpv_handle * ctx), (ctx))
SONOLUX_MPV_CALL(mpv_handle*, mpv_create_client, (mpv_handle * ctx, const char* name), (ctx, name),
                 nullptr)
SONOLUX_MPV_CALL(mpv_handle*, mpv_create_weak_client, (mpv_handle * ctx, const char* name),
                 (ctx, name), nullptr)
SONOLUX_MPV_CALL(int, mpv_load_config_file, (mpv_handle * ctx, const char* filename),
                 (ctx, filename), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int64_t, mpv_get_time_us, (mpv_handle * ctx), (ctx), 0)
SONOLUX_MPV_CALL_VOID(mpv_free_node_contents, (mpv_node * node), (node))
SONOLUX_MPV_CALL(int, mpv_set_option,
                 (mpv_handle * ctx, const char* name, mpv_format format, void* data),
                 (ctx, name, format, data), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_set_option_string, (mpv_handle * ctx, const char* name, const char* data),
                 (ctx, name, data), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_command, (mpv_handle * ctx, const char** args), (ctx, args),
                 MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_command_node, (mpv_handle * ctx, mpv_node* args, mpv_node* result),
                 (ctx, args, result), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_command_ret, (mpv_handle * ctx, const char** args, mpv_node* result),
                 (ctx, args, result), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_command_string, (mpv_handle * ctx, const char* args), (ctx, args),
                 MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_command_async,
                 (mpv_handle * ctx, uint64_t reply_userdata, const char** args),
                 (ctx, reply_userdata, args), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_command_node_async,
                 (mpv_handle * ctx, uint64_t reply_userdata, mpv_node* args),
                 (ctx, reply_userdata, args), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL_VOID(mpv_abort_async_command, (mpv_handle * ctx, uint64_t reply_userdata),
                      (ctx, reply_userdata))
SONOLUX_MPV_CALL(int, mpv_set_property,
                 (mpv_handle * ctx, const char* name, mpv_format format, void* data),
                 (ctx, name, format, data), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_set_property_string,
                 (mpv_handle * ctx, const char* name, const char* data), (ctx, name, data),
                 MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_set_property_async,
                 (mpv_handle * ctx, uint64_t reply_userdata, const char* name, mpv_format format,
                  void* data),
                 (ctx, reply_userdata, name, format, data), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_get_property,
                 (mpv_handle * ctx, const char* name, mpv_format format, void* data),
                 (ctx, name, format, data), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(char*, mpv_get_property_string, (mpv_handle * ctx, const char* name), (ctx, name),
                 nullptr)
SONOLUX_MPV_CALL(char*, mpv_get_property_osd_string, (mpv_handle * ctx, const char* name),
                 (ctx, name), nullptr)
SONOLUX_MPV_CALL(int, mpv_get_property_async,
                 (mpv_handle * ctx, uint64_t reply_userdata, const char* name, mpv_format format),
                 (ctx, reply_userdata, name, format), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_observe_property,
                 (mpv_handle * mpv, uint64_t reply_userdata, const char* name, mpv_format format),
                 (mpv, reply_userdata, name, format), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_unobserve_property,
                 (mpv_handle * mpv, uint64_t registered_reply_userdata),
                 (mpv, registered_reply_userdata), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(const char*, mpv_event_name, (mpv_event_id event), (event), nullptr)
SONOLUX_MPV_CALL(int, mpv_event_to_node, (mpv_node * dst, mpv_event* src), (dst, src),
                 MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_request_event, (mpv_handle * ctx, mpv_event_id event, int enable),
                 (ctx, event, enable), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_request_log_messages, (mpv_handle * ctx, const char* min_level),
                 (ctx, min_level), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(mpv_event*, mpv_wait_event, (mpv_handle * ctx, double timeout), (ctx, timeout),
                 nullptr)
SONOLUX_MPV_CALL_VOID(mpv_wakeup, (mpv_handle * ctx), (ctx))
SONOLUX_MPV_CALL_VOID(mpv_set_wakeup_callback, (mpv_handle * ctx, void (*cb)(void* d), void* d),
                      (ctx, cb, d))
SONOLUX_MPV_CALL_VOID(mpv_wait_async_requests, (mpv_handle * ctx), (ctx))
SONOLUX_MPV_CALL(int, mpv_hook_add,
                 (mpv_handle * ctx, uint64_t reply_userdata, const char* name, int priority),
                 (ctx, reply_userdata, name, priority), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_hook_continue, (mpv_handle * ctx, uint64_t id), (ctx, id),
                 MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_get_wakeup_pipe, (mpv_handle * ctx), (ctx), -1)

SONOLUX_MPV_CALL(int, mpv_render_context_create,
                 (mpv_render_context * *res, mpv_handle* mpv, mpv_render_param* params),
                 (res, mpv, params), MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_render_context_set_parameter,
                 (mpv_render_context * ctx, mpv_render_param param), (ctx, param),
                 MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL(int, mpv_render_context_get_info,
                 (mpv_render_context * ctx, mpv_render_param param), (ctx, param),
                 MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL_VOID(mpv_render_context_set_update_callback,
                      (mpv_render_context * ctx, mpv_render_update_fn callback, void* callback_ctx),
                      (ctx, callback, callback_ctx))
SONOLUX_MPV_CALL(uint64_t, mpv_render_context_update, (mpv_render_context * ctx), (ctx), 0)
SONOLUX_MPV_CALL(int, mpv_render_context_render,
                 (mpv_render_context * ctx, mpv_render_param* params), (ctx, params),
                 MPV_ERROR_UNINITIALIZED)
SONOLUX_MPV_CALL_VOID(mpv_render_context_report_swap, (mpv_render_context * ctx), (ctx))
SONOLUX_MPV_CALL_VOID(mpv_render_context_free, (mpv_render_context * ctx), (ctx))

SONOLUX_MPV_CALL(int, mpv_stream_cb_add_ro,
                 (mpv_handle * ctx, const char* protocol, void* user_data,
                  mpv_stream_cb_open_ro_fn open_fn),
                 (ctx, protocol, user_data, open_fn), MPV_ERROR_UNINITIALIZED)

} // extern "C"
