/*
 * Makes, checks and compares Argon2id password strings through libsodium, with one process-wide
 * cost that both new hashes and rehash checks read. Each function that calls into libsodium first
 * runs EnsureSodium, which initialises the library once and throws if that failed. Passwords
 * become UTF-8 bytes held by TSecretBytes, which wipes them when it is destroyed. Stored hashes
 * pass through HashText, which turns anything libsodium could not read as its C string into an
 * empty array. Callers treat that empty array as a failed check or as a needed rehash.
 */
#include "PasswordHash.h"

#include "core/storage/VarConsts.h"

#include <QByteArray>

#include <sodium.h>

namespace korvane {

namespace {

// A function-local static is built on first use, so the cost is the interactive level whatever the
// order of static initialisation. SetPasswordHashCost writes it, and HashPassword and
// PasswordHashNeedsRehash read it.
TPasswordHashCost &Cost()
{
    static TPasswordHashCost cost = InteractivePasswordHashCost();
    return cost;
}

void EnsureSodium()
{
    // sodium_init runs once per process. A failed result is remembered, so every later call throws
    // again rather than retrying.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw EInternalError(QStringLiteral("the password library could not be initialised"));
}

/** The password's UTF-8 bytes, wiped when it goes out of scope. */
class TSecretBytes
{
public:
    explicit TSecretBytes(const QString &text) : m_bytes(text.toUtf8()) {}
    // sodium_memzero clears the bytes before QByteArray releases its buffer.
    ~TSecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    // Copying is deleted so that no second buffer holding the password escapes the wipe.
    TSecretBytes(const TSecretBytes &) = delete;
    TSecretBytes &operator=(const TSecretBytes &) = delete;
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return (unsigned long long)m_bytes.size(); }

private:
    QByteArray m_bytes;
};

/** The stored hash as the C string libsodium reads, or empty when it cannot be one. */
QByteArray HashText(const QString &hash)
{
    // Argon2id strings are ASCII, so Latin-1 keeps them byte for byte. A text of STRBYTES or more
    // leaves no room for the terminating zero, and an embedded zero would cut the string short, so
    // both give empty.
    QByteArray text = hash.toLatin1();
    if (text.size() >= qsizetype(crypto_pwhash_argon2id_STRBYTES) || text.contains('\0'))
        return {};
    return text;
}

} // namespace

TPasswordHashCost InteractivePasswordHashCost()
{
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

TPasswordHashCost MinimalPasswordHashCost()
{
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

TPasswordHashCost PasswordHashCost()
{
    return Cost();
}

void SetPasswordHashCost(TPasswordHashCost cost)
{
    Cost() = cost;
}

QString HashPassword(const QString &password)
{
    EnsureSodium();
    const TSecretBytes secret(password);
    // STRBYTES is enough for the longest string libsodium writes plus its terminating zero.
    char out[crypto_pwhash_argon2id_STRBYTES];
    // A non-zero result throws rather than returning an unusable string.
    if (crypto_pwhash_argon2id_str(out, secret.data(), secret.size(), Cost().OpsLimit, Cost().MemLimit) != 0)
        throw EInternalError(QStringLiteral("a password could not be hashed (out of memory)"));
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString &stored)
{
    // Whatever carries the prefix counts as a hash, so a damaged hash is
    // refused rather than compared as a password in the clear.
    return stored.startsWith(QStringLiteral(crypto_pwhash_argon2id_STRPREFIX));
}

bool VerifyPasswordHash(const QString &hash, const QString &password)
{
    EnsureSodium();
    const QByteArray text = HashText(hash);
    // A hash that cannot be read counts as a mismatch, not as an error.
    if (text.isEmpty())
        return false;
    const TSecretBytes secret(password);
    return crypto_pwhash_argon2id_str_verify(text.constData(), secret.data(), secret.size()) == 0;
}

bool SamePasswordText(const QString &a, const QString &b)
{
    EnsureSodium();
    const TSecretBytes x(a);
    const TSecretBytes y(b);
    // Sizes are compared first because sodium_memcmp needs one length. Texts of different lengths
    // return false at once, so timing can reveal the length but not where equal-length texts
    // differ.
    return x.size() == y.size() && sodium_memcmp(x.data(), y.data(), size_t(x.size())) == 0;
}

bool PasswordHashNeedsRehash(const QString &hash)
{
    EnsureSodium();
    const QByteArray text = HashText(hash);
    // libsodium's check is non-zero both when the string's parameters differ from the current cost
    // and when it cannot parse the string, so any doubt means rehash.
    return text.isEmpty()
           || crypto_pwhash_argon2id_str_needs_rehash(text.constData(), Cost().OpsLimit, Cost().MemLimit) != 0;
}

} // namespace korvane
