#pragma once

#include "Libraries/LoadedLibrary.h"

#include <fido.h>

namespace corvane::platform::passkeys {

// The entry points of libfido2 this layer calls. The library is opened with the first look for a
// key, not at the program's start: it brings OpenSSL's library with it, which no first window needs.
// clang-format off
#define CORVANE_FIDO2_ENTRY_POINTS(X) \
    X(fido_init) \
    X(fido_dev_info_new) \
    X(fido_dev_info_manifest) \
    X(fido_dev_info_ptr) \
    X(fido_dev_info_path) \
    X(fido_dev_info_free) \
    X(fido_dev_new) \
    X(fido_dev_open) \
    X(fido_dev_set_timeout) \
    X(fido_dev_cancel) \
    X(fido_dev_get_retry_count) \
    X(fido_dev_close) \
    X(fido_dev_free) \
    X(fido_dev_get_assert) \
    X(fido_dev_make_cred) \
    X(fido_dev_get_cbor_info) \
    X(fido_assert_new) \
    X(fido_assert_set_clientdata_hash) \
    X(fido_assert_set_rp) \
    X(fido_assert_allow_cred) \
    X(fido_assert_count) \
    X(fido_assert_id_ptr) \
    X(fido_assert_id_len) \
    X(fido_assert_authdata_ptr) \
    X(fido_assert_authdata_len) \
    X(fido_assert_sig_ptr) \
    X(fido_assert_sig_len) \
    X(fido_assert_user_id_ptr) \
    X(fido_assert_user_id_len) \
    X(fido_assert_free) \
    X(fido_cbor_info_new) \
    X(fido_cbor_info_transports_ptr) \
    X(fido_cbor_info_transports_len) \
    X(fido_cbor_info_free) \
    X(fido_cred_new) \
    X(fido_cred_set_type) \
    X(fido_cred_set_clientdata_hash) \
    X(fido_cred_set_rp) \
    X(fido_cred_set_user) \
    X(fido_cred_set_rk) \
    X(fido_cred_id_ptr) \
    X(fido_cred_id_len) \
    X(fido_cred_authdata_raw_ptr) \
    X(fido_cred_authdata_raw_len) \
    X(fido_cred_free)
// clang-format on

struct Fido2Library {
    CORVANE_FIDO2_ENTRY_POINTS(CORVANE_ENTRY_POINT)
};

// libfido2 opened and initialised, on the first call; none when it isn't installed or lacks an
// entry point: then no key is attached.
const Fido2Library* fido2Library();

} // namespace corvane::platform::passkeys
