// Account passwords are kept only as salted, slow hashes (Argon2id strings
// in the libsodium/PHC form, "$argon2id$v=19$m=...,t=...,p=...$salt$hash").
#pragma once

#include <QString>

#include <cstddef>

namespace korvane {

/** The work an Argon2id hash costs: passes and memory in bytes. */
struct TPasswordHashCost
{
    unsigned long long OpsLimit;
    std::size_t MemLimit;
    bool operator==(const TPasswordHashCost &) const = default;
};

/** The cost for a login prompt (libsodium's interactive level); the default. */
TPasswordHashCost InteractivePasswordHashCost();
/** The least cost Argon2id allows; only for tests, which hash many times. */
TPasswordHashCost MinimalPasswordHashCost();
/** The cost new hashes are made with. */
TPasswordHashCost PasswordHashCost();
void SetPasswordHashCost(TPasswordHashCost cost);

/** A new salted hash of @p password. */
QString HashPassword(const QString &password);
/** True when @p stored is a hash, false for a password kept in the clear by older files. */
bool IsPasswordHash(const QString &stored);
/** Checks @p password against a hash in constant time. */
bool VerifyPasswordHash(const QString &hash, const QString &password);
/** Compares two passwords in the clear in time independent of where they differ. */
bool SamePasswordText(const QString &a, const QString &b);
/** True when @p hash was made with another cost than the current one. */
bool PasswordHashNeedsRehash(const QString &hash);

} // namespace korvane
