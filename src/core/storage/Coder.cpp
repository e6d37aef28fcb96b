/*
 * Provides a CRC-32 over buffers of any size and a byte-wise stream cipher built on zlib's CRC
 * table. The cipher's three 32-bit key words are seeded from a password and then updated with each
 * plaintext byte. A TPkCipher keeps this key state between calls, so consecutive Encipher or
 * Decipher calls continue one stream and must see the bytes in their original order. Deciphering
 * must start from the same key state that enciphering started from.
 */
#include "Coder.h"

#include "AnsiCodePage.h"

#include <zlib.h>

namespace korvane {

namespace {
const z_crc_t *Table()
{
    // The table is fetched once, when the static is first initialized.
    static const z_crc_t *table = get_crc_table();
    return table;
}
} // namespace

uint32_t Crc32(uint32_t crc, const void *data, size_t size)
{
    const auto *p = static_cast<const Bytef *>(data);
    // zlib takes 32-bit lengths; feed large buffers in slices.
    while (size > 0) {
        // Each slice is at most 2^30 bytes, so it fits uInt; a 3 GiB buffer goes in as three
        // slices, each continuing the running crc.
        const uInt slice = size > (1u << 30) ? (1u << 30) : uInt(size);
        crc = uint32_t(crc32(crc, p, slice));
        p += slice;
        size -= slice;
    }
    return crc;
}

inline void TPkCipher::UpdateKeys(unsigned char plain)
{
    const z_crc_t *t = Table();
    m_key0 = uint32_t(t[(m_key0 ^ plain) & 0xFF]) ^ (m_key0 >> 8);
    m_key1 = (m_key1 + (m_key0 & 0xFF)) * 134775813u + 1u;
    m_key2 = uint32_t(t[(m_key2 ^ (m_key1 >> 24)) & 0xFF]) ^ (m_key2 >> 8);
}

TPkCipher::TPkCipher(const QString &password)
{
    // A character without a Windows-1252 byte enters the keys as '?', so passwords that differ
    // only in such characters give the same keys.
    const QByteArray bytes = StringToAnsiLossy(password);
    for (const char c : bytes)
        UpdateKeys(static_cast<unsigned char>(c));
}

// The key words live in locals for the loop; every byte depends on the
// previous one, so this is as fast as the scheme allows.
#define KORVANE_PK_UPDATE(plain)                                                                                       \
    k0 = uint32_t(t[(k0 ^ (plain)) & 0xFF]) ^ (k0 >> 8);                                                               \
    k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1u;                                                                         \
    k2 = uint32_t(t[(k2 ^ (k1 >> 24)) & 0xFF]) ^ (k2 >> 8);

// Takes the low 16 bits of key 2 with bit 1 set, multiplies that value by itself with bit 0
// flipped, and keeps bits 8..15 of the product.
#define KORVANE_PK_KEYBYTE() static_cast<unsigned char>((((k2 & 0xFFFF) | 2) * (((k2 & 0xFFFF) | 2) ^ 1)) >> 8)

void TPkCipher::Encipher(unsigned char *data, size_t size)
{
    const z_crc_t *t = Table();
    uint32_t k0 = m_key0, k1 = m_key1, k2 = m_key2;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char plain = data[i];
        data[i] = plain ^ KORVANE_PK_KEYBYTE();
        // The keys advance with the plaintext byte in both directions, which keeps Decipher in
        // step with Encipher.
        KORVANE_PK_UPDATE(plain)
    }
    // The keys are written back so that the next call resumes the stream where this one stopped.
    m_key0 = k0;
    m_key1 = k1;
    m_key2 = k2;
}

void TPkCipher::Decipher(unsigned char *data, size_t size)
{
    const z_crc_t *t = Table();
    uint32_t k0 = m_key0, k1 = m_key1, k2 = m_key2;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char plain = data[i] ^ KORVANE_PK_KEYBYTE();
        data[i] = plain;
        KORVANE_PK_UPDATE(plain)
    }
    m_key0 = k0;
    m_key1 = k1;
    m_key2 = k2;
}

#undef KORVANE_PK_UPDATE
#undef KORVANE_PK_KEYBYTE

} // namespace korvane
