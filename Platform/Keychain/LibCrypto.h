#pragma once

#include "Libraries/LoadedLibrary.h"

#include <openssl/bn.h>
#include <openssl/core.h>
#include <openssl/crypto.h>
#include <openssl/dh.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>

namespace corvane::platform::keychain {

// The entry points of OpenSSL's libcrypto that the secret transfer calls. The library is opened when
// a first secret crosses the bus, not at the program's start: a start that finds no item (signed
// out) never maps it.
// clang-format off
#define CORVANE_LIBCRYPTO_ENTRY_POINTS(X) \
    X(BN_new) \
    X(BN_set_word) \
    X(BN_bin2bn) \
    X(BN_bn2bin) \
    X(BN_num_bits) \
    X(BN_free) \
    X(BN_clear_free) \
    X(BN_get_rfc2409_prime_1024) \
    X(OSSL_PARAM_BLD_new) \
    X(OSSL_PARAM_BLD_push_BN) \
    X(OSSL_PARAM_BLD_to_param) \
    X(OSSL_PARAM_BLD_free) \
    X(OSSL_PARAM_free) \
    X(OSSL_PARAM_construct_utf8_string) \
    X(OSSL_PARAM_construct_octet_string) \
    X(OSSL_PARAM_construct_end) \
    X(EVP_PKEY_CTX_new_from_name) \
    X(EVP_PKEY_CTX_new_from_pkey) \
    X(EVP_PKEY_CTX_free) \
    X(EVP_PKEY_fromdata_init) \
    X(EVP_PKEY_fromdata) \
    X(EVP_PKEY_keygen_init) \
    X(EVP_PKEY_generate) \
    X(EVP_PKEY_get_bn_param) \
    X(EVP_PKEY_free) \
    X(EVP_PKEY_derive_init) \
    X(EVP_PKEY_CTX_set_dh_pad) \
    X(EVP_PKEY_derive_set_peer) \
    X(EVP_PKEY_derive) \
    X(EVP_KDF_fetch) \
    X(EVP_KDF_free) \
    X(EVP_KDF_CTX_new) \
    X(EVP_KDF_CTX_free) \
    X(EVP_KDF_derive) \
    X(EVP_aes_128_cbc) \
    X(EVP_CIPHER_CTX_new) \
    X(EVP_CIPHER_CTX_free) \
    X(EVP_CipherInit_ex) \
    X(EVP_CipherUpdate) \
    X(EVP_CipherFinal_ex) \
    X(RAND_bytes) \
    X(OPENSSL_cleanse) \
    X(OPENSSL_thread_stop)
// clang-format on

struct LibCrypto {
    CORVANE_LIBCRYPTO_ENTRY_POINTS(CORVANE_ENTRY_POINT)
};

// libcrypto opened on the first call; none when it isn't installed or lacks an entry point.
const LibCrypto* libCrypto();

} // namespace corvane::platform::keychain
