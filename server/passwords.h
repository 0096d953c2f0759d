// Password hashes and secret tokens, from libsodium: Argon2id hashes in libsodium's own string
// form (which carries its salt and cost), and random tokens from the system's generator.
#pragma once

#include <string>
#include <string_view>

namespace srv {

// Starts libsodium; raises std::runtime_error when it cannot. Every function below calls it.
void init_crypto();

// The Argon2id hash of `password` as libsodium writes it ("$argon2id$v=19$m=...").
// Raises std::runtime_error when the system has not the memory for it.
std::string hash_password(std::string_view password);

// Whether `password` matches `hash` (a string from hash_password). A malformed hash matches
// nothing. Takes the time of a full hash whatever the outcome.
bool password_matches(std::string_view hash, std::string_view password);

// A hash that no password given to hash_password matches in practice: checked against when a
// name is unknown, so that an unknown name costs the time of a wrong password.
const std::string& decoy_hash();

// `bytes` random bytes in lower-case hexadecimal (2 * bytes characters).
std::string random_hex(size_t bytes);

// Whether `a` and `b` are equal, in a time that depends only on their lengths.
bool same_secret(std::string_view a, std::string_view b);

}  // namespace srv
