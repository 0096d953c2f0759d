/*
 * Turns passwords into storable hashes, checks them, and makes and compares random secrets, with
 * libsodium doing the cryptography. The library is started at the head of each operation, so
 * callers need no set-up order.
 */
#include "server/passwords.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace srv {

void init_crypto() {
  // sodium_init returns 1 when it had already run.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be started");
}

std::string hash_password(std::string_view password) {
  init_crypto();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("not enough memory to hash a password");
  }
  return out;
}

bool password_matches(std::string_view hash, std::string_view password) {
  init_crypto();
  const std::string terminated(hash);  // libsodium reads a C string
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

const std::string& decoy_hash() {
  // Made once, on the first call, from a random password that is not kept; later calls return the
  // same string without hashing again.
  static const std::string hash = hash_password(random_hex(32));
  return hash;
}

std::string random_hex(size_t bytes) {
  init_crypto();
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  // One character more than the digits, for the NUL that sodium_bin2hex writes: 32 bytes take 65,
  // and pop_back() leaves 64.
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
  hex.pop_back();
  return hex;
}

bool same_secret(std::string_view a, std::string_view b) {
  init_crypto();
  // sodium_memcmp takes one length for both, so the sizes are compared first.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace srv
